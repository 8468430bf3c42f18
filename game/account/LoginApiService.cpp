// LoginApiService's frame options and its endpoint.
#include "game/account/LoginApiService.h"

namespace agente {

// Posts the credentials as a form and delivers the parsed login record through onDone. The options
// are built once and ask for redaction of the URL and the answer, since the answer carries the
// session token.
const ApiClientOptions& LoginApiService::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::PlacedTopLevelOnly,
                                          .outcome = OutcomeStyle::GatedWithRecord,
                                          .redactUrl = true,
                                          .redactAnswer = true};
    return options;
}

// The credentials travel as form fields and not inside loginUrl, because the URL is written to the
// log.
engine::Routine LoginApiService::Login(const std::string& email, const std::string& password,
                                       ApiDone<LoginResponse> onDone) const {
    return Request<LoginResponse>(ApiRequest::Post(loginUrl)
                                      .Field("email", email)
                                      .Field("password", password)
                                      .LogUrl("URL login.php -> ")
                                      .LogAnswerLength("Resposta login.php -> "),
                                  std::move(onDone));
}

}  // namespace agente
