// The server's announced additions.
#include "engine/net/ServerFeatures.h"

#include <algorithm>

namespace engine {

// Keeps the announced names as one list that each announcement replaces whole, and looks them up
// by exact, case-sensitive comparison.
void ServerFeatures::Announce(std::vector<std::string> names) {
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) {
                                   // An empty name also gives npos, so it is dropped too.
                                   return n.find_first_not_of(" \t\r\n") == std::string::npos;
                               }),
                names.end());
    names_ = std::move(names);
}

bool ServerFeatures::Has(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

}  // namespace engine
