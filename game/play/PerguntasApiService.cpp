// PerguntasApiService's frame options and the bank request.
#include "game/play/PerguntasApiService.h"

#include "game/play/PerguntasApiResponse.h"

namespace agente {

// Fetches the question bank with one GET and turns its decoded answer into a plain list for the
// caller. GetPerguntas hands the request to the frame's Request, whose outcome comes back through
// the lambda.
const ApiClientOptions& PerguntasApiService::Options() {
    // The bank's answer carries every right answer: its log line masks them.
    static const ApiClientOptions options{.instance = InstanceKind::PlacedTopLevelOnly,
                                          .outcome = OutcomeStyle::Gated,
                                          .redactAnswer = true};
    return options;
}

engine::Routine PerguntasApiService::GetPerguntas(ApiDone<std::vector<PerguntaDTO>> onDone) const {
    ApiRequest request = ApiRequest::Get(perguntasUrl);
    request.LogUrl("URL get_perguntas final -> ").LogAnswer("Resposta get_perguntas.php -> ");
    return Request<PerguntasApiResponse>(
        std::move(request),
        [onDone = std::move(onDone)](bool ok, std::optional<PerguntasApiResponse> r,
                                     const std::string& msg) {
            if (!onDone) return;
            // A success without a decoded answer is reported as a failure too, so the callback
            // gets a list whenever it is told true.
            if (!ok || !r) {
                onDone(false, std::nullopt, msg);
                return;
            }
            std::vector<PerguntaDTO> lista;
            lista.reserve(r->perguntas.size());
            for (auto& p : r->perguntas)
                if (p) lista.push_back(std::move(*p));
            // A bank of null entries only still succeeds, with an empty list.
            onDone(true, std::move(lista), msg);
        });
}

}  // namespace agente
