// RegisterApi's frame options and its one endpoint.
#include "game/account/RegisterApi.h"

namespace agente {

// Turns the registration data into a form POST and passes the parsed answer to onDone through the
// client frame. The values are sent as given, with no checks here, so validation belongs before
// the call. The options are built once, on first use.
const ApiClientOptions& RegisterApi::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::Placed,
                                          .outcome = OutcomeStyle::PassedThrough};
    return options;
}

// The eleven values are all strings, so two swapped arguments still compile: pais comes before
// cidade, and exchanging them would send the city as the country. The birth date is text too, and
// DataNascimentoListas::FormatarData gives the form the server takes.
engine::Routine RegisterApi::Register(const std::string& nome, const std::string& nickname,
                                      const std::string& email, const std::string& password,
                                      const std::string& numeroContacto,
                                      const std::string& dataNascimento, const std::string& sexo,
                                      const std::string& morada, const std::string& codigoPostal,
                                      const std::string& pais, const std::string& cidade,
                                      ApiDone<RegisterResponse> onDone) const {
    // No URL line; the answer carries no secret, so it is logged as it came.
    ApiRequest request = ApiRequest::Post(registerUrl)
                             .Field("nome", nome)
                             .Field("nickname", nickname)
                             .Field("email", email)
                             .Field("password", password)
                             .Field("numero_contacto", numeroContacto)
                             .Field("data_nascimento", dataNascimento)
                             .Field("sexo", sexo)
                             .Field("morada", morada)
                             .Field("codigo_postal", codigoPostal)
                             .Field("pais", pais)
                             .Field("cidade", cidade)
                             .LogAnswerLength("[RegisterApi] Resposta register.php -> ");
    // The request is built for this one call, so it is moved into the frame and not used
    // afterwards.
    return Request<RegisterResponse>(std::move(request), std::move(onDone));
}

}  // namespace agente
