// The terms and conditions shown before registration: a fixed text whose title carries the
// product's name (the "product_name" setting).
#pragma once
#include <string>

namespace agente {

class TermosTexto {
public:
    static constexpr const char* kProductNameSetting = "product_name";

    // Declares the product-name setting (idempotent; also done at start-up, before a settings
    // file is read).
    static void DeclareSettings();
    // The whole text: the title line, twelve numbered sections and the closing note.
    static std::string Get();
};

}  // namespace agente
