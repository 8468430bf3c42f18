// The decode worker: one short-lived thread per picture, holding the job until it is done.
#include "engine/image/ImageDecodeJob.h"

#include <span>
#include <thread>

namespace engine {

std::shared_ptr<ImageDecodeJob> ImageDecodeJob::Start(std::string bytes, std::string name,
                                                      ImageLimits limits) {
    auto job = std::make_shared<ImageDecodeJob>();
    try {
        std::thread([job, bytes = std::move(bytes), name = std::move(name), limits]() mutable {
            auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
            job->outcome_ = ImageDecoder::Decode(std::span<const uint8_t>(data, bytes.size()),
                                                 std::move(name), limits);
            job->done_.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error& e) {  // no thread to be had: report, never stall
        job->outcome_ =
            Result<std::shared_ptr<const Picture>>::Fail(std::string("cannot decode: ") + e.what());
        job->done_.store(true, std::memory_order_release);
    }
    return job;
}

}  // namespace engine
