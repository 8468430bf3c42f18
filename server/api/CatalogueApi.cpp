// Version, configuration, prizes and questions.
#include "server/api/CatalogueApi.h"

#include "server/api/Capacidades.h"
#include "server/core/DateTime.h"
#include "server/domain/PrizeRules.h"
#include "server/domain/QuestionBank.h"
#include "server/domain/Settings.h"

namespace agente::server {

namespace {

Json DoGetVersao(ApiRequest& req) {
    std::string version = Settings::PublishedVersion(req.Db(), req.Ctx().buildVersion);
    Json j = Reply::Envelope(true, "Versão atual do jogo.");
    j["success"] = true;
    j["message"] = "Versão atual do jogo.";
    j["numero_versao"] = version;
    Json capacidades = Json::array();
    for (std::string_view c : kCapacidades) capacidades.push_back(c);
    if (req.Ctx().fairPlay) capacidades.push_back(kJogoJusto);
    j["capacidades"] = std::move(capacidades);
    // Prize dates are the server's local time without a zone: its offset tells a client how to
    // read them, and the instant how far the device's own clock is off.
    j["hora_servidor"] = DateTime::IsoWithOffset(req.Ctx().clock.NowMillis());
    return j;
}

Json DoGetConfiguracao(ApiRequest& req) {
    Connection& db = req.Db();
    // Maintenance is reported here rather than refused, unlike in register and login, so the game
    // can still read the notice while the server is closed to players.
    Json j = Reply::Envelope(true, "Configuração carregada.");
    j["mensagem_publica"] = Settings::Get(db, "mensagem_publica");
    j["manutencao"] = Settings::Get(db, "manutencao");
    j["preco_token"] = Settings::Get(db, "preco_token");
    j["updated_at"] = Settings::UpdatedAt(db);
    return j;
}

Json DoGerarPremioGratis(ApiRequest& req) {
    // A GET that may write: it makes sure of the day's prize first, then loads that row by its id
    // for the dates.
    int64_t id = PrizeRules::EnsureDailyFreePrize(req.Db(), req.Now());
    auto p = PrizeRules::Load(req.Db(), id);
    if (!p) return Reply::Envelope(false, "Não foi possível preparar o treino diário.");
    Json j = Reply::Envelope(true, "Treino diário pronto.");
    j["id_premio"] = p->id;
    j["data_inicio"] = p->dataInicio;
    j["data_termino"] = p->dataTermino;
    return j;
}

// The same for every player, so its body is kept until the prizes or the second change.
RouteOutcome DoGetPremios(ApiRequest& req) {
    Connection& db = req.Db();
    // The route settles due prizes itself (it is registered as not settling), with the check
    // folded into the stamp's statement.
    auto stamp = PrizeRules::StampOf(db, req.Now());
    if (stamp.settlementDue || !stamp.todaysFreePrize) {
        if (stamp.settlementDue) PrizeRules::SettleDuePrizes(db, req.Now());
        PrizeRules::EnsureDailyFreePrize(db, req.Now());
        stamp = PrizeRules::StampOf(db, req.Now());
    }
    std::string key = stamp.text + "@" + req.Now();
    if (auto kept = req.Ctx().catalogue.Find(key)) {
        Reply r;
        r.body = std::move(*kept);
        return RouteOutcome::Answer(std::move(r));
    }
    Json list = Json::array();
    for (const PrizeRow& p : PrizeRules::Catalogue(db, req.Now()))
        list.push_back(PrizeRules::ModelJson(p, req.Now()));
    Json j = Reply::Envelope(true, "Prémios carregados.");
    j["premios"] = std::move(list);
    Reply r = Reply::FromJson(j);
    if (!db.HasError()) req.Ctx().catalogue.Keep(std::move(key), r.body);
    return RouteOutcome::Answer(std::move(r));
}

Json DoGetPremioDetalhe(ApiRequest& req) {
    // A missing or unusable id is refused before the database is asked; an id that matches no
    // prize gets a message of its own.
    auto id = req.PositiveId("id_premio");
    if (!id) return Reply::Envelope(false, "Identificador de prémio inválido.");
    auto p = PrizeRules::Load(req.Db(), *id);
    if (!p) return Reply::Envelope(false, "Prémio não encontrado.");
    Json j = Reply::Envelope(true, "Prémio carregado.");
    j["premio"] = PrizeRules::DetailJson(*p);
    return j;
}

Json DoGetPerguntas(ApiRequest& req) {
    Json list = Json::array();
    for (const Question& q : QuestionBank::All(req.Db())) {
        Json item;
        item["id_pergunta"] = q.id;
        item["localizacao"] = q.localizacao;
        item["pergunta"] = q.pergunta;
        item["hipotese1"] = q.hipotese1;
        item["hipotese2"] = q.hipotese2;
        item["hipotese3"] = q.hipotese3;
        // In fair mode the key reaches a device only in the answer to its question.
        if (!req.Ctx().fairPlay) item["resposta_certa"] = std::to_string(q.certa);
        list.push_back(std::move(item));
    }
    Json j = Reply::Envelope(true, "Perguntas carregadas.");
    j["perguntas"] = std::move(list);
    return j;
}

}  // namespace

void CatalogueApi::Register(Router& router) {
    router.AddJson(Method::Get, "/api/get_versao.php", DoGetVersao, false);
    router.AddJson(Method::Get, "/api/get_configuracao_app.php", DoGetConfiguracao, false);
    router.AddJson(Method::Get, "/api/gerar_premio_gratis_diario.php", DoGerarPremioGratis);
    router.AddJsonReply(Method::Get, "/api/get_premios.php", DoGetPremios, false);
    router.AddJson(Method::Get, "/api/get_premio_detalhe.php", DoGetPremioDetalhe);
    router.AddJson(Method::Get, "/api/get_perguntas.php", DoGetPerguntas, false);
}

}  // namespace agente::server
