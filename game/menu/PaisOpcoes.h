// The country options of the profile form, in European Portuguese: Portugal first, then the
// Portuguese-speaking countries, the European Union and the countries most players come from,
// in alphabetical order, and "Outro" last. The server keeps the chosen text.
#pragma once
#include <string>
#include <vector>

namespace agente {

class PaisOpcoes {
public:
    static std::vector<std::string> Todas() {
        return {"Portugal",
                "África do Sul",
                "Alemanha",
                "Andorra",
                "Angola",
                "Austrália",
                "Áustria",
                "Bélgica",
                "Brasil",
                "Bulgária",
                "Cabo Verde",
                "Canadá",
                "Chéquia",
                "Chipre",
                "Croácia",
                "Dinamarca",
                "Eslováquia",
                "Eslovénia",
                "Espanha",
                "Estados Unidos",
                "Estónia",
                "Finlândia",
                "França",
                "Grécia",
                "Guiné-Bissau",
                "Guiné Equatorial",
                "Hungria",
                "Irlanda",
                "Islândia",
                "Itália",
                "Letónia",
                "Liechtenstein",
                "Lituânia",
                "Luxemburgo",
                "Malta",
                "Moçambique",
                "Mónaco",
                "Noruega",
                "Países Baixos",
                "Polónia",
                "Reino Unido",
                "Roménia",
                "São Tomé e Príncipe",
                "Suécia",
                "Suíça",
                "Timor-Leste",
                "Venezuela",
                "Outro"};
    }
};

}  // namespace agente
