// One picture decoded away from the frame loop: a worker thread decodes the bytes while the
// routine that asked waits for Done() (WaitDone), then takes the result on the main thread.
// Abandoning the job (its routine went away) lets the worker finish and drop the result.
#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/image/ImageDecoder.h"

namespace engine {

class ImageDecodeJob {
public:
    // Starts decoding `bytes` (moved to the worker) under the caps.
    static std::shared_ptr<ImageDecodeJob> Start(std::string bytes, std::string name,
                                                 ImageLimits limits);

    bool Done() const { return done_.load(std::memory_order_acquire); }
    // Meaningful once Done().
    const Result<std::shared_ptr<const Picture>>& Outcome() const { return outcome_; }

private:
    std::atomic<bool> done_{false};
    Result<std::shared_ptr<const Picture>> outcome_;
};

}  // namespace engine
