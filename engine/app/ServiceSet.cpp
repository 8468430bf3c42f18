// The run's engine services.
#include "engine/app/ServiceSet.h"

#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"

namespace engine {

ServiceSet::ServiceSet()
    : services_{Preferences::Instance(), CredentialStore::Instance(), HttpClient::Instance(),
                Input::Current(), Settings::Global(), WallClock::Current()} {}

}  // namespace engine
