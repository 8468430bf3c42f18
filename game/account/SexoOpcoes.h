// The sex options of the registration form and the profile: one list for both, sent to the
// server exactly as shown (the server keeps the chosen text).
#pragma once
#include <string>
#include <vector>

namespace agente {

class SexoOpcoes {
public:
    static std::vector<std::string> Todas() {
        return {"Masculino", "Feminino", "Outro", "Prefiro não dizer"};
    }
};

}  // namespace agente
