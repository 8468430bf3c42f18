// The terms and conditions shown before registration: a fixed text whose title carries the
// product's name (the "product_name" setting).
#pragma once
#include <string>

namespace engine {
class Settings;
}

namespace agente {

class TermosTexto {
public:
    static constexpr const char* kProductNameSetting = "product_name";

    // Declares the product-name setting in `settings` (idempotent; also done at start-up,
    // before a settings file is read).
    static void DeclareSettings(engine::Settings& settings);
    // The whole text with the product name of `settings`: the title line, twelve numbered
    // sections and the closing note.
    static std::string Get(engine::Settings& settings);
};

}  // namespace agente
