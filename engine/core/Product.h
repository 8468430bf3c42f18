// What the running program calls itself where the engine needs a name: the window title, the
// data directory's folder, the HTTP user agent, the keyring's schema and labels. The program sets
// it once at start-up, before any of those is used; the engine itself names no product.
#pragma once
#include <string>

namespace engine {

class Product {
public:
    struct Names {
        std::string title = "Game";        // window title, keyring labels
        std::string dataFolder = "game";   // $XDG_DATA_HOME/<dataFolder>
        std::string userAgent = "engine";  // HTTP User-Agent
        std::string keyringSchema = "engine.Credential";
    };

    static void Set(Names names);
    static const Names& Get();
};

}  // namespace engine
