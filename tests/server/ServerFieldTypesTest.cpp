// Every answer of every endpoint carries each field of the client's record with the JSON type
// the client's mapper expects (it refuses a value of another type): booleans as true/false,
// integers and integer flags as whole numbers, floats as numbers, texts as strings.
#include <map>
#include <set>

#include "server/seed/DemoSeed.h"
#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

// A field's type: "b" bool, "i" integer, "f" number, "s" string, "o:R" record R, "a:R" array
// of records R.
using Record = std::vector<std::pair<std::string, std::string>>;

// Builds the table once and hands out the same map on every call. The keys are the names
// ExpectRecord looks up with at(), so a name written after "o:" or "a:" must itself be a key here;
// a misspelt one throws std::out_of_range when the walk reaches that field. To cover a new field,
// add it to the record here, and the check picks it up wherever that record appears.
const std::map<std::string, Record>& Records() {
    // Kept apart from the map because two records are made from it: PremioModelDTO is a plain
    // copy, and ResultadoPremioListaItem is a copy with the winners added. A change here reaches
    // both.
    static const Record prize = {{"id_premio", "i"},
                                 {"nome_premio", "s"},
                                 {"descricao", "s"},
                                 {"numero_inscricoes", "i"},
                                 {"contador_inscricoes", "i"},
                                 {"valor_premio", "f"},
                                 {"custo_tokens", "i"},
                                 {"ativo", "i"},
                                 {"imagem1", "s"},
                                 {"imagem2", "s"},
                                 {"imagem3", "s"},
                                 {"imagem4", "s"},
                                 {"imagem5", "s"},
                                 {"imagem6", "s"},
                                 {"data_inicio", "s"},
                                 {"data_termino", "s"},
                                 {"tem_resultados", "i"},
                                 {"tem_inscricoes", "i"},
                                 {"cancelada_sem_inscritos", "i"},
                                 {"tipo_lista", "s"},
                                 {"mensagem_lista", "s"},
                                 {"pode_abrir_resultados2", "i"}};
    // Filled by a lambda called on the spot, so the static is complete before its first use and
    // later calls only return it.
    static std::map<std::string, Record> records = [&] {
        std::map<std::string, Record> r;
        // The least an answer may carry. It serves for calls whose answer has no data of its own,
        // and for the refusal at the end of the walk.
        r["Envelope"] = {{"ok", "b"}, {"msg", "s"}};
        // Both spellings of the same pair are listed, ok with success and msg with message, so an
        // answer with only one of each fails.
        r["VersaoResponse"] = {
            {"ok", "b"}, {"success", "b"}, {"msg", "s"}, {"message", "s"}, {"numero_versao", "s"}};
        r["LoginResponse"] = {{"ok", "b"},
                              {"msg", "s"},
                              {"id_usuario", "i"},
                              {"nome", "s"},
                              {"nickname", "s"},
                              {"email", "s"},
                              {"numero_tokens", "i"},
                              {"auth_token", "s"},
                              {"sessao_expira_em", "s"}};
        r["LogoutResponse"] = {{"ok", "b"}, {"msg", "s"}, {"id_sessao", "i"}, {"id_usuario", "i"}};
        // Unlike LoginResponse, no auth_token is listed here; the walk gets its token from a
        // login, not from registering.
        r["RegisterResponse"] = {{"ok", "b"},           {"msg", "s"},      {"id_usuario", "i"},
                                 {"nome", "s"},         {"nickname", "s"}, {"email", "s"},
                                 {"numero_tokens", "i"}};
        // preco_token and manutencao are texts here, so a bare number or a true/false in either
        // place fails the check.
        r["ConfiguracaoAppResponse"] = {
            {"ok", "b"},         {"msg", "s"},         {"mensagem_publica", "s"},
            {"manutencao", "s"}, {"preco_token", "s"}, {"updated_at", "s"}};
        r["PerfilDTO"] = {{"id_usuario", "i"},
                          {"nome", "s"},
                          {"nickname", "s"},
                          {"email", "s"},
                          {"numero_contacto", "s"},
                          {"numero_tokens", "i"},
                          {"data_nascimento", "s"},
                          {"sexo", "s"},
                          {"morada", "s"},
                          {"codigo_postal", "s"},
                          {"pais", "s"},
                          {"cidade", "s"},
                          {"subscrito", "s"}};
        r["PerfilResponse"] = {{"ok", "b"}, {"msg", "s"}, {"perfil", "o:PerfilDTO"}};
        // Amounts of money go as texts (valor_eur, preco_por_token) while the token count is a
        // whole number. In the prize records valor_premio is a number instead, so the two
        // conventions must not be mixed.
        r["PaypalCreateOrderResponse"] = {
            {"ok", "b"},        {"msg", "s"},           {"paypal_order_id", "s"},
            {"valor_eur", "s"}, {"numero_tokens", "i"}, {"preco_por_token", "s"},
            {"moeda", "s"}};
        r["PaypalCaptureOrderResponse"] = {
            {"ok", "b"}, {"msg", "s"}, {"paypal_capture_id", "s"}, {"numero_tokens", "i"}};
        r["PremioModelDTO"] = prize;
        r["PremiosApiResponse"] = {{"ok", "b"}, {"msg", "s"}, {"premios", "a:PremioModelDTO"}};
        r["InscreverMissaoResponse"] = {{"ok", "b"},
                                        {"msg", "s"},
                                        {"id_usuario", "i"},
                                        {"id_premio", "i"},
                                        {"numero_tokens", "i"}};
        r["MissaoEstadoResponse"] = {{"ok", "b"},
                                     {"msg", "s"},
                                     {"id_usuario", "i"},
                                     {"id_premio", "i"},
                                     {"inscrito", "b"},
                                     {"ja_jogou", "b"},
                                     {"numero_tokens", "i"},
                                     {"eh_treino_gratis", "b"},
                                     {"limite_tentativas_diarias", "i"},
                                     {"tentativas_usadas", "i"},
                                     {"tentativas_restantes", "i"}};
        // erro is listed like any other field, so a successful answer must carry it too, and as a
        // string: a missing key or a JSON null fails.
        r["TentativasGratisResponse"] = {{"ok", "b"},
                                         {"msg", "s"},
                                         {"id_premio", "i"},
                                         {"id_usuario", "i"},
                                         {"tentativas_usadas", "i"},
                                         {"tentativas_restantes", "i"},
                                         {"limite_tentativas_diarias", "i"},
                                         {"data_ref", "s"},
                                         {"erro", "s"}};
        // Written out rather than copied from the shared prize record, because the detail answer
        // is held to fewer fields: the tem_ and cancelada flags, tipo_lista, mensagem_lista and
        // pode_abrir_resultados2 are not required here.
        r["PremioDetalheDTO"] = {{"id_premio", "i"},
                                 {"nome_premio", "s"},
                                 {"descricao", "s"},
                                 {"numero_inscricoes", "i"},
                                 {"contador_inscricoes", "i"},
                                 {"valor_premio", "f"},
                                 {"custo_tokens", "i"},
                                 {"data_inicio", "s"},
                                 {"data_termino", "s"},
                                 {"ativo", "i"},
                                 {"imagem1", "s"},
                                 {"imagem2", "s"},
                                 {"imagem3", "s"},
                                 {"imagem4", "s"},
                                 {"imagem5", "s"},
                                 {"imagem6", "s"}};
        r["PremioDetalheResponse"] = {{"ok", "b"}, {"msg", "s"}, {"premio", "o:PremioDetalheDTO"}};
        r["IniciarMissaoResponse"] = {{"ok", "b"},
                                      {"msg", "s"},
                                      {"id_sessao", "i"},
                                      {"token_sessao", "s"},
                                      {"id_premio", "i"},
                                      {"id_usuario", "i"},
                                      {"reutilizada", "b"},
                                      {"sessao_antiga_cancelada", "b"},
                                      {"data_inicio_servidor", "s"}};
        r["CancelarMissaoResponse"] = {{"ok", "b"},        {"msg", "s"},         {"id_sessao", "i"},
                                       {"id_premio", "i"}, {"missao_paga", "b"}, {"erro", "s"}};
        // resposta_certa is the field fair mode withholds. PerguntaDetalheDTO lists it under the
        // same name, so a single entry in the withheld set covers both records.
        r["PerguntaDTO"] = {{"id_pergunta", "i"},   {"localizacao", "s"}, {"pergunta", "s"},
                            {"hipotese1", "s"},     {"hipotese2", "s"},   {"hipotese3", "s"},
                            {"resposta_certa", "s"}};
        r["PerguntasApiResponse"] = {{"ok", "b"}, {"msg", "s"}, {"perguntas", "a:PerguntaDTO"}};
        r["FinalizarMissaoResponse"] = {{"ok", "b"},
                                        {"msg", "s"},
                                        {"id_resultado", "i"},
                                        {"id_sessao", "i"},
                                        {"numero_respostas_certas", "i"},
                                        {"numero_pontos_total", "i"},
                                        {"tempo_total", "i"},
                                        {"tentativa_numero", "i"}};
        r["ResultadoLinhaApi"] = {{"id_resultado", "i"},
                                  {"id_usuario", "i"},
                                  {"nickname", "s"},
                                  {"numero_respostas_certas", "i"},
                                  {"numero_pontos_total", "i"},
                                  {"tempo_total", "i"},
                                  {"tempo_total_centisegundos", "i"},
                                  {"data_resultado", "s"},
                                  {"data_reivindicacao", "s"}};
        r["ResultadoInscritoApi"] = {{"id_resultado", "i"},      {"id_usuario", "i"},
                                     {"nickname", "s"},          {"jogou", "s"},
                                     {"tokens_devolvidos", "i"}, {"data_inscricao", "s"},
                                     {"data_resultado", "s"}};
        // A copy is extended, not the shared static, so PremioModelDTO stays without vencedores.
        Record item = prize;
        item.push_back({"vencedores", "a:ResultadoLinhaApi"});
        r["ResultadoPremioListaItem"] = item;
        r["ResultadoPremiosListaResponse"] = {
            {"ok", "b"}, {"msg", "s"}, {"premios", "a:ResultadoPremioListaItem"}};
        // The flags such as tem_resultados have type "i", so they must arrive as 0 or another
        // whole number; a JSON true does not count as an integer and fails. valor_por_vencedor is
        // "f" and may arrive as 25 or as 12.5.
        r["ResultadoPremioResumoApi"] = {{"ok", "b"},
                                         {"msg", "s"},
                                         {"premio", "o:PremioModelDTO"},
                                         {"tipo_resultado", "s"},
                                         {"mensagem", "s"},
                                         {"cancelada_sem_inscritos", "i"},
                                         {"tem_resultados", "i"},
                                         {"tem_inscritos", "i"},
                                         {"pode_abrir_detalhe_resultado", "i"},
                                         {"valor_por_vencedor", "f"},
                                         {"vencedores", "a:ResultadoLinhaApi"},
                                         {"ranking", "a:ResultadoLinhaApi"},
                                         {"inscritos", "a:ResultadoInscritoApi"}};
        r["ReivindicarPremioResponse"] = {{"ok", "b"},
                                          {"msg", "s"},
                                          {"id_resultado", "i"},
                                          {"id_premio", "i"},
                                          {"data_reivindicacao", "s"},
                                          {"email_admin_ok", "i"},
                                          {"email_premiado_ok", "i"}};
        r["PerguntaDetalheDTO"] = {{"indice", "i"},         {"id_pergunta", "i"},
                                   {"pergunta", "s"},       {"hipotese1", "s"},
                                   {"hipotese2", "s"},      {"hipotese3", "s"},
                                   {"resposta_certa", "s"}, {"resposta_dada", "s"}};
        r["ResultadoDetalheDTO"] = {{"id_resultado", "i"},
                                    {"id_usuario", "i"},
                                    {"id_premio", "i"},
                                    {"nickname", "s"},
                                    {"numero_respostas_certas", "i"},
                                    {"numero_pontos_total", "i"},
                                    {"tempo_total_centisegundos", "i"},
                                    {"data_resultado", "s"},
                                    {"nome_premio", "s"},
                                    {"perguntas", "a:PerguntaDetalheDTO"}};
        // The questions are required twice, inside resultado and again beside it. Both lists are
        // walked, so in fair mode the key has to be gone from both.
        r["ResultadoDetalheResponse"] = {{"ok", "b"},
                                         {"msg", "s"},
                                         {"resultado", "o:ResultadoDetalheDTO"},
                                         {"perguntas", "a:PerguntaDetalheDTO"}};
        return r;
    }();
    return records;
}

// Every field of the record present with its type; records nested inside checked too. A field
// named in `withheld` must be absent instead (fair play keeps the key off the device).
void ExpectRecord(const nlohmann::json& j, const std::string& name, const std::string& where,
                  const std::set<std::string>& withheld = {}) {
    ASSERT_TRUE(j.is_object()) << where << " is not an object";
    const Record& rec = Records().at(name);
    for (const auto& [field, type] : rec) {
        // The path grows with the nesting so a failure names the exact spot, for example
        // get_premios.premios[2].valor_premio.
        std::string at = where + "." + field;
        // Tested before the presence check, which would otherwise report the withheld field as
        // missing. Only fields the record lists are looked at, so passing the same set for records
        // without such a field has no effect.
        if (withheld.count(field)) {
            EXPECT_FALSE(j.contains(field)) << at << " should be withheld";
            continue;
        }
        // Has to be fatal and come before the lookup: j is const, and operator[] on a const object
        // with an absent key is undefined behaviour in nlohmann::json.
        ASSERT_TRUE(j.contains(field)) << at << " missing";
        const auto& v = j[field];
        // Starts as true so that "o:" and "a:" types, which match none of the four letters, pass
        // this step and are judged by the recursion below.
        bool fits = true;
        if (type == "b") fits = v.is_boolean();
        // Holds for signed and unsigned integers but not for floats, so 3 fits while 3.0 does not.
        // The "f" test below accepts both.
        if (type == "i") fits = v.is_number_integer();
        if (type == "f") fits = v.is_number();
        if (type == "s") fits = v.is_string();
        EXPECT_TRUE(fits) << at << " should be " << type << " but is " << v;
        // rfind with position 0 is a starts-with test, and substr(2) drops the prefix:
        // "o:PerfilDTO" leads to the record PerfilDTO. The withheld set travels along, so it
        // applies at every depth.
        if (type.rfind("o:", 0) == 0) ExpectRecord(v, type.substr(2), at, withheld);
        if (type.rfind("a:", 0) == 0) {
            // Without this check a value of another kind would go into the loop below. An empty
            // array is accepted, and its element record is then not consulted.
            ASSERT_TRUE(v.is_array()) << at;
            for (size_t i = 0; i < v.size(); ++i)
                ExpectRecord(v[i], type.substr(2), at + "[" + std::to_string(i) + "]", withheld);
        }
    }
}

// Every record of the game's own protocol, the key of the bank included, under --client-scoring;
// in fair mode the same records with the key withheld (the bank's, and a result detail asked
// for without the owner's login).
class ServerFieldTypes : public ServerFixture {
protected:
    // The server's scoring mode and the expectation in Expect both come from Fair(), so they
    // cannot drift apart. The demo seed supplies the account the walk logs in with and the prizes
    // it visits.
    void Configure(ServerOptions& o) override {
        o.seed = "demo";
        o.autoConfirm = true;
        o.clientScoring = !Fair();
    }
    virtual bool Fair() const { return false; }
    // Checks one successful answer: HTTP status, the ok outcome, then the shape. The first two do
    // not abort, so a refused call still shows its body and the walk continues. `record` must be a
    // key of Records(); `call` is only the label that starts the path in failure messages.
    void Expect(const HttpAnswer& a, const std::string& record, const std::string& call) {
        EXPECT_EQ(a.status, 200) << call;
        EXPECT_TRUE(a.Ok()) << call << ": " << a.body;
        std::set<std::string> withheld;
        if (Fair()) withheld.insert("resposta_certa");
        ExpectRecord(a.json, record, call, withheld);
    }
    void EveryAnswer();
};

// A separate class because GoogleTest ties a parameterised suite to its fixture. Overriding Fair()
// is the whole difference; the walk itself is inherited.
class ServerFieldTypesFair : public ServerFieldTypes {
protected:
    bool Fair() const override { return true; }
};

TEST_P(ServerFieldTypes, EveryAnswerCarriesTheClientsFieldsWithTheirTypes) {
    EveryAnswer();
}

TEST_P(ServerFieldTypesFair, EveryAnswerCarriesTheClientsFieldsWithTheKeyWithheld) {
    EveryAnswer();
}

// One long walk in which later calls use what earlier ones returned: the login gives the token,
// the order its id, the catalogue the prize ids, a started mission its session, the final results
// a winner. Moving a call means checking who feeds it and who depends on it.
void ServerFieldTypes::EveryAnswer() {
    Expect(Get("/api/get_versao.php"), "VersaoResponse", "get_versao");
    Expect(Get("/api/gerar_premio_gratis_diario.php"), "Envelope", "gerar_premio_gratis_diario");
    Expect(Get("/api/get_configuracao_app.php"), "ConfiguracaoAppResponse", "get_configuracao_app");
    Expect(Post("/api/register.php", {{"nome", "Nova"},
                                      {"nickname", "Nova"},
                                      {"email", "nova@t.pt"},
                                      {"password", "password1"},
                                      {"numero_contacto", ""},
                                      {"data_nascimento", "1990-01-01"},
                                      {"sexo", ""},
                                      {"morada", ""},
                                      {"codigo_postal", ""},
                                      {"pais", "Portugal"},
                                      {"cidade", ""}}),
           "RegisterResponse", "register");
    // Uses the address registered just above, so the request names an existing account.
    Expect(Post("/api/forgot_password_request.php", {{"email", "nova@t.pt"}}), "Envelope",
           "forgot_password_request");
    HttpAnswer login = Post("/api/login.php", {{"email", DemoSeed::kDefaultEmail},
                                               {"password", DemoSeed::kDefaultPassword}});
    Expect(login, "LoginResponse", "login");
    // The values are converted from JSON on the spot. If the login had failed and left them out,
    // the conversion would throw and end the test here, since nothing later can run without the
    // token.
    Player demo{login.json["id_usuario"], "AgenteDemo", DemoSeed::kDefaultEmail,
                login.json["auth_token"]};
    const std::string& t = demo.token;

    Expect(Get("/api/get_perfil.php", t), "PerfilResponse", "get_perfil");
    // The nickname and email are sent unchanged on purpose of the steps below: demo.email is used
    // for the second login near the end.
    Expect(Post("/api/update_perfil.php", {{"auth_token", t},
                                           {"nome", "Agente"},
                                           {"nickname", "AgenteDemo"},
                                           {"email", demo.email},
                                           {"numero_contacto", ""},
                                           {"data_nascimento", "1990-05-17"},
                                           {"sexo", ""},
                                           {"morada", ""},
                                           {"codigo_postal", ""},
                                           {"pais", "Portugal"},
                                           {"cidade", ""},
                                           {"subscrito", "S"}}),
           "Envelope", "update_perfil");
    // Forms carry numbers as text, so "3" is sent, yet numero_tokens must come back as a whole
    // number.
    HttpAnswer order =
        Post("/api/paypal_create_order.php", {{"auth_token", t}, {"numero_tokens", "3"}});
    Expect(order, "PaypalCreateOrderResponse", "paypal_create_order");
    std::string orderId = order.json["paypal_order_id"];
    // Stands between creating and capturing the order. Only the status is checked, since no record
    // is listed for this answer. The id goes under order_id here but under paypal_order_id in the
    // capture.
    EXPECT_EQ(Post("/api/paypal_checkout.php", {{"order_id", orderId}}).status, 200);
    Expect(Post("/api/paypal_capture_order.php", {{"auth_token", t}, {"paypal_order_id", orderId}}),
           "PaypalCaptureOrderResponse", "paypal_capture_order");

    HttpAnswer catalogue = Get("/api/get_premios.php");
    Expect(catalogue, "PremiosApiResponse", "get_premios");
    // Maps each tipo_lista to a prize id. Later entries overwrite earlier ones, so with two
    // "treino" prizes numbered 4 and 9 the walk uses 9.
    std::map<std::string, int64_t> byType;
    for (const auto& p : catalogue.json["premios"])
        byType[p["tipo_lista"].get<std::string>()] = p["id_premio"];
    // operator[] yields 0 for a type the catalogue lacks, and the calls below would then ask for
    // prize "0". The walk therefore relies on the seed offering all five types.
    std::string open = std::to_string(byType["inscricoes"]),
                running = std::to_string(byType["a_decorrer"]),
                ended = std::to_string(byType["terminada"]),
                cancelled = std::to_string(byType["cancelada"]),
                free = std::to_string(byType["treino"]);

    Expect(Post("/api/inscrever_missao.php", {{"auth_token", t}, {"id_premio", open}}),
           "InscreverMissaoResponse", "inscrever_missao");
    Expect(Get("/api/get_estado_missao_utilizador.php?id_premio=" + running, t),
           "MissaoEstadoResponse", "get_estado_missao_utilizador");
    // The token travels here as a separate argument instead of the auth_token form field used by
    // most other posts.
    Expect(Post("/api/get_tentativas_gratis.php", {{"id_premio", free}}, t),
           "TentativasGratisResponse", "get_tentativas_gratis");
    Expect(Get("/api/get_premio_detalhe.php?id_premio=" + running), "PremioDetalheResponse",
           "get_premio_detalhe");
    // Asked without a token. With client scoring each question must include resposta_certa; in
    // fair mode it must not.
    Expect(Get("/api/get_perguntas.php"), "PerguntasApiResponse", "get_perguntas");

    HttpAnswer start;
    // StartMission returns the session token and, given a pointer, also hands back the raw answer,
    // which is what the next check needs. The later training start leaves the pointer out because
    // this record has been checked by then.
    std::string session = StartMission(demo, std::stoll(running), &start);
    Expect(start, "IniciarMissaoResponse", "iniciar_missao");
    Expect(Finish(demo, std::stoll(running), session, {{1, "1"}}, "1", "150000", "100.00"),
           "FinalizarMissaoResponse", "finalizar_missao");
    // Cancelling gets a session of its own, as the one started above has already been finished.
    std::string training = StartMission(demo, std::stoll(free));
    Expect(Post("/api/cancelar_missao.php",
                {{"auth_token", t}, {"token_sessao", training}, {"motivo", "Sessão abandonada."}}),
           "CancelarMissaoResponse", "cancelar_missao");

    // One record serves every state of a prize, so the ranking, winner and enrolled lists must be
    // present as arrays even where there is nothing to put in them. The prize id in the label
    // tells which state failed.
    for (const std::string& prize : {running, ended, cancelled, free, open})
        Expect(Get("/api/get_resultados.php?id_premio=" + prize), "ResultadoPremioResumoApi",
               "get_resultados " + prize);
    HttpAnswer list =
        Get("/api/get_premios_resultados.php?id_usuario=" + std::to_string(demo.id), t);
    Expect(list, "ResultadoPremiosListaResponse", "get_premios_resultados");
    HttpAnswer final = Get("/api/get_resultados.php?id_premio=" + ended);
    // Needs at least one winner in the ended prize; with an empty list the conversion to a number
    // would throw and end the test.
    std::string winner = std::to_string(final.json["vencedores"][0]["id_resultado"].get<int64_t>());
    // Sent without a token, which matters in fair mode: the key is expected to be absent for a
    // request that lacks the owner's login.
    Expect(Get("/api/get_resultado_detalhe.php?id_resultado=" + winner), "ResultadoDetalheResponse",
           "get_resultado_detalhe");
    // Sent with the demo account's token and expected to succeed, so the seed's first winner must
    // be a result this account can claim.
    Expect(Post("/api/reivindicar_premio.php", {{"auth_token", t}, {"id_resultado", winner}}),
           "ReivindicarPremioResponse", "reivindicar_premio");
    // Kept near the end because it makes DemoSeed::kDefaultPassword stale for this account.
    Expect(Post("/api/update_password.php", {{"auth_token", t},
                                             {"password_atual", DemoSeed::kDefaultPassword},
                                             {"nova_password", "nova-password"}}),
           "Envelope", "update_password");
    // Logging in with the new password shows that the change took effect, and gives the logout a
    // fresh token.
    HttpAnswer again =
        Post("/api/login.php", {{"email", demo.email}, {"password", "nova-password"}});
    Expect(Post("/api/logout.php", {}, again.json["auth_token"]), "LogoutResponse", "logout");

    // Refusals are records too.
    HttpAnswer refused = Get("/api/get_perfil.php", "nope");
    EXPECT_FALSE(refused.Ok());
    // Calls ExpectRecord directly because Expect insists on status 200 and a positive ok. A
    // refusal still owes a boolean ok and a text msg.
    ExpectRecord(refused.json, "Envelope", "refusal");
}

// Each suite needs its own instantiation, or its test would not run. The prefix can be the same
// for both because the suite name is part of the full test name; BackendName supplies the ending
// for each backend.
INSTANTIATE_TEST_SUITE_P(Storage, ServerFieldTypes, kBackends, BackendName);
INSTANTIATE_TEST_SUITE_P(Storage, ServerFieldTypesFair, kBackends, BackendName);

}  // namespace
}  // namespace agente::server::test
