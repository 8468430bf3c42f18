// The results list's prize card and the claim rules.
#include "game/results/ResultadoPremioCardUI.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/image/ImageDecodeJob.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransfer.h"
#include "engine/scene/GameObject.h"
#include "engine/util/DateText.h"
#include "engine/util/Text.h"
#include "game/net/ApiResultHolder.h"
#include "game/net/ServerConfig.h"
#include "game/results/ReivindicacaoDialogo.h"
#include "game/results/ResultadoTexto.h"
#include "game/results/ResultadosApiService.h"

namespace agente {

// Fills a prize card from one list item, loads its picture and runs a winner's claim. Setup stores
// the prize, the player and the callback, and the text, picture and buttons are derived from that
// state. The claim rules are static functions over the winners, which ConfigurarBotaoAcao turns
// into the action button's label, style and click. ReivindicarPremio changes the in-progress flag
// and the stored winner line, then calls ConfigurarBotaoAcao again so that the button follows.
void ResultadoPremioCardUI::Awake() {
    if (baseImagensUrl.empty()) baseImagensUrl = ServerConfig::BaseUrl(Services().settings);
}

// Returns a pointer into the caller's vector, so that a claim can write its date through it;
// replacing the winners makes it invalid. Absent entries are skipped, the first line of the player
// is taken, and an id of 0 or less matches nobody, which covers the card's initial -1.
ResultadoLinhaApi* ResultadoPremioCardUI::ObterMeuResultadoVencedor(Vencedores* vencedores, int u) {
    if (u <= 0 || !vencedores) return nullptr;
    for (auto& v : *vencedores)
        if (v && v->id_usuario == u) return &*v;
    return nullptr;
}

bool ResultadoPremioCardUI::PremioPago(const PremioModelDTO* premio) {
    return premio && premio->custo_tokens > 0;
}

// For a winner of a paid prize exactly one of this and PodeReivindicar holds, decided by whether
// the claim date is blank. For a free prize or a player who did not win both are false, which
// leaves the button on "Detalhes".
bool ResultadoPremioCardUI::JaReivindicadoPorMim(const PremioModelDTO* premio,
                                                 Vencedores* vencedores, int u) {
    const ResultadoLinhaApi* meu = ObterMeuResultadoVencedor(vencedores, u);
    return PremioPago(premio) && meu && !engine::IsBlank(meu->data_reivindicacao);
}

bool ResultadoPremioCardUI::PodeReivindicar(const PremioModelDTO* premio, Vencedores* vencedores,
                                            int u) {
    const ResultadoLinhaApi* meu = ObterMeuResultadoVencedor(vencedores, u);
    return PremioPago(premio) && meu && engine::IsBlank(meu->data_reivindicacao);
}

std::string ResultadoPremioCardUI::TextoCard(const ResultadoPremioListaItem& p, int meuUserId) {
    std::string texto =
        "Prémio: " + (engine::IsBlank(p.nome_premio) ? std::string("(Sem nome)") : p.nome_premio) +
        "\nData final: " + engine::FormatDateTimeTextPt(p.data_termino) + "\n";
    // Tested before tem_resultados, so a cancelled mission that also has no results shows the lack
    // of sign-ups as the reason.
    if (p.cancelada_sem_inscritos == 1)
        return texto + "<color=#00FF00>Não houve inscrições suficientes.</color>";
    if (p.tem_resultados == 0)
        return texto + "<color=#00FF00>Não houve resultados nesta missão.</color>";
    std::string vencedores;
    for (const auto& v : p.vencedores) {
        if (!v) continue;
        // The id must be above 0, or a player id of 0 would match a line whose id_usuario kept its
        // default of 0.
        bool meu = meuUserId > 0 && v->id_usuario == meuUserId;
        if (!vencedores.empty()) vencedores += " / ";
        // The colour tags go around a name that Nickname has already escaped, so markup inside a
        // nickname cannot break them. With winners Ana, the player, and Rui, the text is Ana in
        // #00FF00, " / ", then Rui in #FFD400.
        vencedores += std::string("<color=") + (meu ? kCorMeu : kCorOutro) + ">" +
                      ResultadoTexto::Nickname(v->nickname, true) + "</color>";
    }
    return texto + "Vencedor: " + (vencedores.empty() ? std::string("Sem vencedor") : vencedores);
}

std::string ResultadoPremioCardUI::UrlImagemPremio(const PremioModelDTO& p, std::string_view base) {
    for (const std::string* imagem :
         {&p.imagem1, &p.imagem2, &p.imagem3, &p.imagem4, &p.imagem5, &p.imagem6})
        if (!engine::IsBlank(*imagem)) return ResultadoTexto::UrlImagem(base, *imagem);
    return "";
}

void ResultadoPremioCardUI::Setup(std::optional<ResultadoPremioListaItem> premio, int meuUserId,
                                  std::function<void(int)> onAbrirResultados2) {
    if (!premio) return;
    premioAtual = std::move(premio);
    meuUserIdAtual = meuUserId;
    onAbrirResultados2Atual = std::move(onAbrirResultados2);
    AtualizarTexto();
    if (auto* b = btnPrincipal.Get()) {
        int id = premioAtual->id_premio;
        // Replacing keeps a repeated Setup from stacking listeners that would open the ranking
        // several times per click. The id is fixed here, while the callback is read at the click.
        b->onClick.ReplaceListeners([this, id] {
            if (onAbrirResultados2Atual) onAbrirResultados2Atual(id);
        });
    }
    if (auto* img = imgPremio.Get()) {
        // Set before the download, so the placeholder is what stays when there is no address or
        // the load fails.
        img->picture = placeholderPremio;
        img->preserveAspect = true;
        std::string url = UrlImagemPremio(*premioAtual, baseImagensUrl);
        if (!url.empty()) {
            if (rotinaImagem) StopRoutine(rotinaImagem);
            rotinaImagem = StartRoutine(CarregarImagem(std::move(url)));
        }
    }
    ConfigurarBotaoAcao();
}

void ResultadoPremioCardUI::AtualizarTexto() {
    if (auto* t = txtInfo.Get(); t && premioAtual)
        t->SetText(TextoCard(*premioAtual, meuUserIdAtual));
}

void ResultadoPremioCardUI::DefinirRotulo(const std::string& texto) {
    if (!txtBtnDetalhes && btnDetalhes) txtBtnDetalhes = btnDetalhes->Label();
    if (auto* t = txtBtnDetalhes.Get()) t->SetText(texto);
}

void ResultadoPremioCardUI::ConfigurarBotaoAcao() {
    engine::Button* b = btnDetalhes.Get();
    if (!b || !premioAtual) return;
    // This runs on Setup and around a claim, so it starts from no listeners; otherwise a click
    // would also carry out the action of an earlier state.
    b->onClick.RemoveAllListeners();
    Vencedores* vencedores = &premioAtual->vencedores;
    bool reivindicado = JaReivindicadoPorMim(&*premioAtual, vencedores, meuUserIdAtual);
    estiloBotao.Aplicar(*b, reivindicado);
    if (reivindicado) {
        DefinirRotulo("Reivindicado");
        b->interactable = false;
    } else if (PodeReivindicar(&*premioAtual, vencedores, meuUserIdAtual)) {
        DefinirRotulo(reivindicacaoEmCurso ? "A Reivindicar..." : "Reivindicar");
        b->interactable = !reivindicacaoEmCurso;
        // The confirmation can be answered after the card is gone, so its callback goes through a
        // handle and does nothing once that is empty.
        engine::Handle<ResultadoPremioCardUI> self(this);
        b->onClick.AddListener([this, self] {
            ReivindicacaoDialogo::Confirmar(GetWorld(), premioAtual->nome_premio,
                                            premioAtual->valor_premio, [self] {
                                                if (auto* c = self.Get())
                                                    c->StartRoutine(c->ReivindicarPremio());
                                            });
        });
    } else {
        DefinirRotulo("Detalhes");
        b->interactable = true;
        int id = premioAtual->id_premio;
        b->onClick.AddListener([this, id] {
            if (onAbrirResultados2Atual) onAbrirResultados2Atual(id);
        });
    }
}

engine::Routine ResultadoPremioCardUI::CarregarImagem(std::string url) {
    engine::HttpRequest request;
    // Copied rather than moved, because the warnings below still name the address.
    request.url = url;
    request.timeoutSeconds = kTimeoutImagem;
    // The transfer and the decoding belong to this routine: a card that goes away releases both.
    std::unique_ptr<engine::HttpTransfer> transfer = Services().http.Send(std::move(request));
    co_await engine::WaitDone(*transfer);
    const engine::HttpResponse& response = transfer->Response();
    if (!response.ok) {
        engine::Log::Warning("[ResultadoPremioCardUI] Falha a carregar imagem: " + url + " | " +
                             response.error);
        co_return;
    }
    std::shared_ptr<engine::ImageDecodeJob> job = engine::ImageDecodeJob::Start(
        response.body, url, engine::ImageDecoder::LimitsFromSettings(Services().settings));
    // The response reference points into the transfer, so it must not be read after this.
    transfer.reset();
    co_await engine::WaitDone(*job);
    const auto& decoded = job->Outcome();
    if (!decoded) {
        engine::Log::Warning("[ResultadoPremioCardUI] Imagem inválida: " + url + " | " +
                             decoded.message);
        co_return;
    }
    // The handle is resolved only after both waits, as the image may have gone meanwhile.
    if (auto* img = imgPremio.Get()) img->picture = *decoded.value;
}

engine::Routine ResultadoPremioCardUI::ReivindicarPremio() {
    // Checked again because time passes between the click and the confirmation; the flag keeps a
    // second confirmation from sending a second claim.
    if (reivindicacaoEmCurso || !premioAtual) co_return;
    ResultadoLinhaApi* meu = ObterMeuResultadoVencedor(&premioAtual->vencedores, meuUserIdAtual);
    if (!meu) co_return;
    const ResultadosApiService* api = ResultadosApiService::Instance(GetWorld());
    if (!api) {
        engine::Log::Warning(
            "[ResultadoPremioCardUI] ResultadosApiService.Instance não encontrado.");
        co_return;
    }
    // Copied before the wait, since meu points into winners that a Setup could replace during the
    // request.
    int idResultado = meu->id_resultado;
    // Set before ConfigurarBotaoAcao, which reads it to show "A Reivindicar..." and disable the
    // button. It has to be cleared before the last call below, or the button would stay disabled.
    reivindicacaoEmCurso = true;
    ConfigurarBotaoAcao();
    ApiResultHolder<ReivindicarPremioResponse> holder;
    engine::Routine pedido = api->ReivindicarPremio(idResultado, holder.Callback());
    co_await pedido;
    reivindicacaoEmCurso = false;
    // A request that ended without running its callback is only logged; the player just sees the
    // button change back.
    if (!holder.finished) {
        engine::Log::Warning("[ResultadoPremioCardUI] A reivindicação não terminou corretamente.");
    } else if (holder.ok && holder.answer && holder.answer->ok) {
        // The server's date is preferred, with local time in place of a blank one: the rules read
        // a blank date as unclaimed and would offer the claim again.
        std::string data = holder.answer->data_reivindicacao;
        if (engine::IsBlank(data)) data = Services().clock.LocalNow().Format();
        // The winners may have changed while the claim was under way: look the line up again.
        if (auto* linha = ObterMeuResultadoVencedor(&premioAtual->vencedores, meuUserIdAtual))
            linha->data_reivindicacao = data;
        AtualizarTexto();
        if (onReivindicado) onReivindicado(idResultado, data);
        ReivindicacaoDialogo::Resultado(GetWorld(), true, premioAtual->nome_premio,
                                        premioAtual->valor_premio,
                                        holder.answer->email_premiado_ok != 0, holder.message);
    } else {
        engine::Log::Warning("[ResultadoPremioCardUI] Falha ao reivindicar prémio: " +
                             holder.message);
        if (holder.finished)
            ReivindicacaoDialogo::Resultado(GetWorld(), false, "", 0, false, holder.message);
    }
    // Reached by all the outcomes after the request: a stored date gives "Reivindicado", while a
    // failed claim can be tried again.
    ConfigurarBotaoAcao();
}

}  // namespace agente
