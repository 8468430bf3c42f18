// One run's set of engine services, built by the app's run or by a test fixture and handed to its
// world with `world.SetServices(&set.Services())`.
#pragma once
#include "engine/scene/EngineServices.h"

namespace engine {

class ServiceSet {
public:
    ServiceSet();
    ServiceSet(const ServiceSet&) = delete;
    ServiceSet& operator=(const ServiceSet&) = delete;

    EngineServices& Services() { return services_; }

private:
    EngineServices services_;
};

}  // namespace engine
