// PerguntasApiService: Loads the question bank. A server client of the request frame.
#pragma once
#include <string>
#include <vector>

#include "game/net/ApiClient.h"
#include "game/play/PerguntaDTO.h"

namespace agente {

class PerguntasApiService : public ApiClient<PerguntasApiService> {
public:
    static constexpr const char* kName = "PerguntasApiService";
    static const ApiClientOptions& Options();

    std::string perguntasUrl = Url("/api/get_perguntas.php");

    // GET the whole bank (no parameters, no credentials): (true, the questions in the bank's
    // order, msg); a missing list is an empty one. Absent (null) entries are left out.
    engine::Routine GetPerguntas(ApiDone<std::vector<PerguntaDTO>> onDone) const;
};

}  // namespace agente
