// PerguntasApiService: Loads the question bank. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class PerguntasApiService : public ApiClient<PerguntasApiService> {
public:
    static constexpr const char* kName = "PerguntasApiService";
    static const ApiClientOptions& Options();

    std::string perguntasUrl = Url("/api/get_perguntas.php");
};

}  // namespace agente
