// The mission card: its state, lines, message table, action button and panel, sign-up,
// provisional results, detail, and pictures.
#include "game/missions/MissionCardUI.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/util/DateParse.h"
#include "engine/util/DateText.h"
#include "engine/util/Text.h"
#include "game/missions/ImageViewerPopup.h"
#include "game/missions/InscreverMissaoApi.h"
#include "game/missions/JogarSceneManager.h"
#include "game/missions/MissaoEstadoApi.h"
#include "game/missions/PedidoInicio.h"
#include "game/missions/PremioAtualRuntime.h"
#include "game/missions/PremioDetalheContext.h"
#include "game/missions/RemoteImageCache.h"
#include "game/missions/TextoAjustado.h"
#include "game/nav/SceneNames.h"
#include "game/net/ApiResultHolder.h"
#include "game/net/NetworkFailureText.h"
#include "game/net/ServerConfig.h"

namespace agente {
namespace {

// Two digits at least ("07", "123").
void AppendNumero(std::string& out, int64_t n) {
    if (n < 10) out += '0';
    char digits[24];
    int len = 0;
    do {
        digits[len++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (len > 0) out += digits[--len];
}

// "2 dias 03:04:05", "1 dia 00:00:09", "03:04:05" under a day.
void AppendContagem(std::string& out, engine::LocalDateTime t, engine::LocalDateTime alvo) {
    int64_t ms = alvo.ToMillis() - t.ToMillis();
    int64_t s = ms > 0 ? ms / 1000 : 0;
    if (int64_t dias = s / 86400; dias > 0) {
        AppendNumero(out, dias);
        if (dias < 10) out.erase(out.size() - 2, 1);
        out += dias == 1 ? " dia " : " dias ";
    }
    AppendNumero(out, s / 3600 % 24);
    out += ':';
    AppendNumero(out, s / 60 % 60);
    out += ':';
    AppendNumero(out, s % 60);
}

}  // namespace

MissionCardUI::Estado MissionCardUI::DerivarEstado(const PremioModelDTO& p,
                                                   engine::LocalDateTime t) {
    Estado e;
    engine::LocalDateTime inicio = p.GetDataInicio();
    engine::LocalDateTime fim = p.GetDataTermino();
    e.antesInicio = t < inicio;
    e.aDecorrer = !e.antesInicio && t < fim;
    e.terminada = !(t < fim);
    e.gratis = p.EhTreinoGratis();
    bool datasLidas = engine::ParseLocalDateTime(p.data_inicio).has_value() &&
                      engine::ParseLocalDateTime(p.data_termino).has_value();
    // The server's flag says it outright. Without it, a paid mission short of its minimum whose
    // start and end fall on one day was cancelled (the server moves its end to its start), but
    // only once its start has passed: before it, a one-day mission is still filling up.
    e.cancelada = !e.gratis && (p.CanceladaSemInscritos() ||
                                (p.contador_inscricoes < p.numero_inscricoes && datasLidas &&
                                 !e.antesInicio && inicio.SameDay(fim)));
    return e;
}

std::string MissionCardUI::Contagem(engine::LocalDateTime t, engine::LocalDateTime alvo) {
    std::string out;
    AppendContagem(out, t, alvo);
    return out;
}

void MissionCardUI::Definir(engine::Text* label, const std::string& texto) {
    if (label && label->GetText() != texto) label->SetText(texto);
}

std::string MissionCardUI::ResolverUrlImagem(const std::string& caminho) const {
    return RemoteImageCache::ResolverUrlImagem(caminho, ServerConfig::BaseUrl(Services().settings));
}

void MissionCardUI::Setup(PremioModelDTO* p, JogarSceneManager* manager) {
    premio = p;
    jogarSceneManager = manager;
    if (!premio) return;
    dataInicio = premio->GetDataInicio();
    dataTermino = premio->GetDataTermino();
    hexVermelho_ = corVermelha.ToHexRgb();
    hexAmarelo_ = corAmarela.ToHexRgb();
    hexVerde_ = corVerde.ToHexRgb();
    buf_.reserve(96);
    GarantirPopupViewer();

    if (!construirConteudo) AplicarControlos();
    if (ConteudoVisivel()) StartRoutine(PrecarregarImagensEmParalelo());
    // A card of a list with a queue asks for its state when the list gives it its turn.
    if (!manager || !manager->FilaEstados()) PedirEstado({});
    // A card of the list is ticked by the list, which ticks only the cards in view: a routine per
    // card would cost every frame in proportion to the whole list.
    if (tickRoutine_) StopRoutine(tickRoutine_);
    tickRoutine_ = manager ? 0 : StartRoutine(Ticking());
}

void MissionCardUI::AplicarControlos() {
    if (!premio) return;
    bool gratis = premio->EhTreinoGratis();
    if (auto* t = txtNomePremio.Get()) {
        TextoAjustado::Definir(t, premio->nome_premio);
        t->color = gratis ? corTreinoTitulo : corMissaoRealTitulo;
    }
    if (auto* t = txtCusto.Get())
        t->SetText(gratis
                       ? "Custo: <color=#6EE7FF>Grátis</color>"
                       : "Custo: <color=#FFD700>" + TextoTokens(premio->custo_tokens) + "</color>");
    // A training has no sign-ups and no minimum.
    if (auto* t = txtInscritos.Get()) t->GetGameObject().SetActive(!gratis);

    Ligar(btnDetalhes.Get(), &MissionCardUI::OnClickDetalhes);
    Ligar(btnResultados.Get(), &MissionCardUI::OnClickResultados);
    Ligar(btnAcao.Get(), &MissionCardUI::OnClickAcao);

    LigarPainel();
    EsconderConfirmacaoAcao();
    ConfigurarCliqueImagem();
    MostrarImagemPrincipalOMaisRapidoPossivel();
    // Built after its pictures arrived: the first one there is its picture.
    std::vector<Sprite> validos = ObterSpritesValidos();
    if (!validos.empty()) MostrarImagem(spritesPremio[0] ? spritesPremio[0] : validos.front());
}

void MissionCardUI::MostrarConteudo(bool visivel) {
    bool chega = visivel && !ConteudoVisivel();
    if (visivel && !conteudo.Get() && construirConteudo) {
        construirConteudo(*this);
        AplicarControlos();
    }
    bool sai = !visivel && ConteudoVisivel();
    if (auto* c = conteudo.Get(); c && c->ActiveSelf() != visivel) c->SetActive(visivel);
    // Out of view the card stood still: it catches up with the clock as it comes back.
    if (chega) {
        AtualizarUI();
        MostrarImagemPrincipalOMaisRapidoPossivel();
        if (!spritesPremio[0]) StartRoutine(PrecarregarImagensEmParalelo());
    }
    if (sai) SoltarImagens();
}

void MissionCardUI::SoltarImagens() {
    spritesPremio = {};
    if (auto* img = imgPremio.Get()) img->picture = placeholderImagem;
}

bool MissionCardUI::ConteudoVisivel() const {
    if (auto* c = conteudo.Get()) return c->ActiveSelf();
    return !construirConteudo;  // drawn from the start, or not built yet
}

engine::Routine MissionCardUI::Ticking() {
    while (true) {
        if (ConteudoVisivel()) AtualizarUI();
        co_await engine::WaitSeconds(1);
    }
}

void MissionCardUI::GuardarTokens(int numeroTokens) {
    engine::Preferences& prefs = Services().preferences;
    prefs.SetInt("numero_tokens", numeroTokens);
    prefs.SetInt("tokens", numeroTokens);
    if (engine::Status saved = prefs.Save(); !saved)
        engine::Log::Warning("[MissionCardUI] " + saved.message);
}

void MissionCardUI::PedirEstado(RequestSlots::Ticket vez) {
    StartRoutine(RotinaEstado(std::move(vez)));
}

engine::Routine MissionCardUI::RotinaEstado(RequestSlots::Ticket vez) {
    int idUsuario = Services().preferences.GetInt("id_usuario", 0);
    const MissaoEstadoApi* api = MissaoEstadoApi::Instance(GetWorld());
    if (idUsuario > 0 && premio && api) {
        int versao = jogarSceneManager.Get() ? jogarSceneManager->VersaoSaldo() : 0;
        ApiResultHolder<MissaoEstadoResponse> r;
        engine::Routine pedido = api->GetEstado(idUsuario, premio->id_premio, r.Callback());
        co_await pedido;
        vez.Release();
        if (r.finished && r.ok && r.answer && r.answer->ok) {
            inscrito = r.answer->inscrito;
            // A start of this device still waiting for its answer is no play: the server
            // counts its open session as played, and the kept id gets that session back.
            jaJogou = r.answer->ja_jogou &&
                      !PedidoInicio::Pendente(Services().preferences, idUsuario, premio->id_premio);
            if (premio->EhTreinoGratis() && r.answer->eh_treino_gratis) {
                tentativasTreinoCarregadas = true;
                tentativasTreinoRestantes = std::max(0, r.answer->tentativas_restantes);
            }
            // Only a balance newer than the last sign-up of any card on the list.
            JogarSceneManager* lista = jogarSceneManager.Get();
            if (!lista || lista->VersaoSaldo() == versao) GuardarTokens(r.answer->numero_tokens);
        }
    }
    estadoCarregado = true;
    AtualizarUI();  // at once rather than at the next tick
}

void MissionCardUI::AtualizarUI() {
    if (!premio) return;
    dataInicio = premio->GetDataInicio();
    dataTermino = premio->GetDataTermino();
    engine::LocalDateTime t = Services().clock.LocalNow();
    Estado e = DerivarEstado(*premio, t);

    // The start line says when it starts, then what state it is in; the end line gives the end's
    // date, or the time left while it runs.
    if (auto* label = txtInicio.Get()) {
        if (e.antesInicio && !e.cancelada) {
            buf_.assign("Começa dentro de: <color=#");
            buf_ += hexAmarelo_;
            buf_ += '>';
            AppendContagem(buf_, t, dataInicio);
        } else {
            buf_.assign("Estado: <color=#");
            buf_ += e.aDecorrer && !e.cancelada ? hexVerde_ : hexVermelho_;
            buf_ += e.cancelada   ? ">Missão cancelada."
                    : e.aDecorrer ? ">Missão a decorrer."
                                  : ">Missão terminada.";
        }
        buf_ += "</color>";
        Definir(label, buf_);
    }
    if (auto* label = txtFim.Get()) {
        if (e.aDecorrer && !e.cancelada) {
            buf_.assign("Termina dentro de: <color=#");
            buf_ += hexAmarelo_;
            buf_ += '>';
            AppendContagem(buf_, t, dataTermino);
        } else {
            buf_.assign(e.terminada && !e.cancelada ? "Terminou a: <color=#"
                                                    : "Termina a: <color=#");
            buf_ += e.antesInicio && !e.cancelada ? hexAmarelo_ : hexVermelho_;
            buf_ += '>';
            if (dataTermino == engine::MinLocalDateTime())
                buf_ += "data desconhecida";
            else
                engine::AppendDateTimePt(buf_, dataTermino);
        }
        buf_ += "</color>";
        Definir(label, buf_);
    }
    if (auto* label = txtInscritos.Get()) {
        buf_.assign("Inscritos: <color=#");
        buf_ += premio->contador_inscricoes < premio->numero_inscricoes ? hexVermelho_ : hexVerde_;
        buf_ += '>';
        std::string_view sinal = premio->contador_inscricoes < 0 ? "-" : "";
        buf_ += sinal;
        AppendNumero(buf_, std::llabs(premio->contador_inscricoes));
        if (std::llabs(premio->contador_inscricoes) < 10) buf_.erase(buf_.size() - 2, 1);
        buf_ += "</color> / <color=#";
        buf_ += hexVerde_;
        buf_ += '>';
        buf_ += premio->numero_inscricoes < 0 ? "-" : "";
        AppendNumero(buf_, std::llabs(premio->numero_inscricoes));
        if (std::llabs(premio->numero_inscricoes) < 10) buf_.erase(buf_.size() - 2, 1);
        buf_ += "</color> mínimo";
        Definir(label, buf_);
    }
    AtualizarMensagem(e);
    AtualizarBotaoAcao(e);
    AtualizarBotaoResultados(e);
}

void MissionCardUI::AtualizarMensagem(const Estado& e) {
    engine::Text* label = txtMensagem.Get();
    if (!label) return;
    auto show = [&](std::string_view texto, const engine::Color& cor) {
        if (label->GetText() != texto) label->SetText(std::string(texto));
        label->color = cor;
    };
    if (!engine::IsBlank(mensagemPersistente)) return show(mensagemPersistente, corVermelha);
    if (!estadoCarregado) return show("A carregar estado da missão...", corVermelha);
    if (e.cancelada) return show(kMsgCancelada, corVermelha);
    if (e.gratis) {
        if (e.terminada) return show("Treino diário terminado.", corVermelha);
        if (!tentativasTreinoCarregadas)
            return show("A carregar tentativas de hoje...", corTreinoMensagem);
        buf_.assign("Tentativas restantes hoje: ");
        buf_ += tentativasTreinoRestantes < 0 ? "-" : "";
        AppendNumero(buf_, std::abs(tentativasTreinoRestantes));
        if (std::abs(tentativasTreinoRestantes) < 10) buf_.erase(buf_.size() - 2, 1);
        return show(buf_, corTreinoMensagem);
    }
    if (e.aDecorrer && !inscrito) return show(kMsgNaoInscrito, corVermelha);
    if (e.aDecorrer && jaJogou) return show("Já realizou a missão.", corVermelha);
    if (!e.terminada) {
        if (inscrito) return show("*** Inscrito ***", corVermelha);
        if (!label->GetText().empty()) label->SetText("");
        return;
    }
    if (inscrito)
        return show(jaJogou ? "Já realizou a missão." : "Inscrito mas não realizou a missão!",
                    corVermelha);
    show("Missão terminada.", corVermelha);
}

void MissionCardUI::AtualizarBotaoAcao(const Estado& e) {
    engine::Button* botao = btnAcao.Get();
    engine::Text* rotulo = btnAcaoText.Get();
    if (!botao || !rotulo) return;
    // A running paid mission the player cannot enter (not signed up, or played already) offers
    // no button that would only lead to a refusal: the message line says why.
    bool semEntrada = !e.gratis && e.aDecorrer && estadoCarregado && (!inscrito || jaJogou);
    if (e.terminada || e.cancelada || semEntrada) {
        if (confirmacaoAberta) {
            confirmacaoPendente = TipoConfirmacaoAcao::Nenhuma;
            confirmacaoAberta = false;
            if (auto* p = painelConfirmacaoAcao.Get()) p->SetActive(false);
        }
        if (botao->GetGameObject().ActiveSelf()) botao->GetGameObject().SetActive(false);
        return;
    }
    if (!botao->GetGameObject().ActiveSelf()) botao->GetGameObject().SetActive(true);
    bool pagoAntesInscrito = !e.gratis && e.antesInicio && inscrito;
    botao->interactable =
        !pedidoEntrarEmCurso && estadoCarregado && !confirmacaoAberta && !pagoAntesInscrito;
    const char* texto;
    if (e.gratis)
        texto = pedidoEntrarEmCurso ? "A entrar..." : "Treinar";
    else if (e.antesInicio)
        texto = inscrito ? "Inscrito" : "Inscrever";
    else
        texto = pedidoEntrarEmCurso ? "A entrar..." : "Jogar";
    if (rotulo->GetText() != texto) rotulo->SetText(texto);
    if (confirmacaoAberta && !ConfirmacaoAindaValida(e)) EsconderConfirmacaoAcao();
}

// A confirmation asks about one action: a sign-up only while one is possible (before the start,
// not signed up), a play or a training only while the mission runs. Past the instant that
// changes it, the card shows what can be done now instead.
bool MissionCardUI::ConfirmacaoAindaValida(const Estado& e) const {
    if (e.terminada || e.cancelada) return false;
    if (confirmacaoPendente == TipoConfirmacaoAcao::Inscrever)
        return !e.gratis && e.antesInicio && !inscrito;
    return e.aDecorrer;
}

void MissionCardUI::AtualizarBotaoResultados(const Estado& e) {
    engine::Button* botao = btnResultados.Get();
    engine::Text* rotulo = btnResultadosText.Get();
    if (!botao || !rotulo) return;
    // Only a running mission has a ranking to show.
    bool mostrar = !e.cancelada && e.aDecorrer;
    if (botao->GetGameObject().ActiveSelf() != mostrar) botao->GetGameObject().SetActive(mostrar);
    if (mostrar && rotulo->GetText() != kRotuloResultados) rotulo->SetText(kRotuloResultados);
}

void MissionCardUI::DarMensagem(std::string texto) {
    mensagemPersistente = std::move(texto);
    if (!premio) return;
    AtualizarMensagem(DerivarEstado(*premio, Services().clock.LocalNow()));
}

void MissionCardUI::OnClickAcao() {
    if (pedidoEntrarEmCurso || !premio || !estadoCarregado) return;
    Estado e = DerivarEstado(*premio, Services().clock.LocalNow());
    if (e.cancelada) return DarMensagem(kMsgCancelada);
    if (e.antesInicio) {
        if (e.gratis) return DarMensagem("O treino diário ainda não começou.");
        if (inscrito) return DarMensagem("Já está inscrito.");
        return MostrarConfirmacaoAcao(TipoConfirmacaoAcao::Inscrever);
    }
    if (e.terminada) return;
    JogarSceneManager* lista = jogarSceneManager.Get();
    if (lista && !lista->TemInternet())
        return DarMensagem(std::string(NetworkFailureText::kSemRede));
    if (e.gratis) {
        if (tentativasTreinoCarregadas && tentativasTreinoRestantes <= 0)
            return DarMensagem("Tentativas esgotadas de hoje.");
        mensagemPersistente.clear();
        return MostrarConfirmacaoAcao(TipoConfirmacaoAcao::Treinar);
    }
    if (!inscrito) return DarMensagem(kMsgNaoInscrito);
    if (jaJogou) return DarMensagem("Já realizou a missão.");
    mensagemPersistente.clear();
    MostrarConfirmacaoAcao(TipoConfirmacaoAcao::Treinar);
}

// Makes `op` the button's only click listener, through a handle, so a press after the card is
// gone does nothing.
void MissionCardUI::Ligar(engine::Button* b, void (MissionCardUI::*op)()) {
    if (!b) return;
    engine::Handle<MissionCardUI> self(this);
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self, op] {
        if (auto* c = self.Get()) (c->*op)();
    });
}

void MissionCardUI::LigarPainel() {
    Ligar(btnConfirmarAcao.Get(), &MissionCardUI::OnClickConfirmarAcao);
    Ligar(btnCancelarAcao.Get(), &MissionCardUI::OnClickCancelarAcao);
}

void MissionCardUI::MostrarConfirmacaoAcao(TipoConfirmacaoAcao tipo) {
    if (!painelConfirmacaoAcao.Get() && construirPainelConfirmacao) {
        construirPainelConfirmacao(*this);
        LigarPainel();
    }
    confirmacaoPendente = tipo;
    confirmacaoAberta = true;
    if (auto* t = txtConfirmacao.Get(); t && premio) t->SetText(TextoConfirmacao(tipo));
    if (auto* p = painelConfirmacaoAcao.Get()) p->SetActive(true);
    AtualizarUI();
}

std::string MissionCardUI::TextoTokens(int n) {
    return std::to_string(n) + (n == 1 ? " token" : " tokens");
}

int MissionCardUI::Saldo() const {
    const engine::Preferences& prefs = Services().preferences;
    return prefs.HasKey("numero_tokens") ? prefs.GetInt("numero_tokens", 0)
                                         : prefs.GetInt("tokens", 0);
}

// What the player agrees to: a sign-up's cost against the balance, a paid mission's single go,
// a training's attempts left.
std::string MissionCardUI::TextoConfirmacao(TipoConfirmacaoAcao tipo) const {
    if (tipo == TipoConfirmacaoAcao::Inscrever) {
        int custo = premio->custo_tokens, saldo = Saldo();
        std::string texto =
            "A inscrição custa " + TextoTokens(custo) + " e tem " + TextoTokens(saldo) + ".";
        if (saldo < custo) return texto + " Faltam-lhe tokens: pode comprá-los na loja.";
        return texto + " Se a missão não reunir o mínimo de inscritos, os tokens são devolvidos.";
    }
    if (premio->EhTreinoGratis()) {
        if (!tentativasTreinoCarregadas) return "Começar o treino agora?";
        int n = tentativasTreinoRestantes;
        return "Começar o treino agora? " +
               std::string(n == 1 ? "Resta 1 tentativa"
                                  : "Restam " + std::to_string(n) + " tentativas") +
               " hoje.";
    }
    return "Começar a missão agora? Só pode jogá-la uma vez: depois de começar, conta como jogada.";
}

void MissionCardUI::EsconderConfirmacaoAcao() {
    confirmacaoPendente = TipoConfirmacaoAcao::Nenhuma;
    confirmacaoAberta = false;
    if (auto* p = painelConfirmacaoAcao.Get()) p->SetActive(false);
    AtualizarUI();
}

void MissionCardUI::OnClickCancelarAcao() {
    EsconderConfirmacaoAcao();
}

void MissionCardUI::OnClickConfirmarAcao() {
    TipoConfirmacaoAcao tipo = confirmacaoPendente;
    // The tick runs once a second: a press in the moment after the start (or the end) finds the
    // confirmation open still, and is not what the player can do any more.
    bool valida =
        premio && ConfirmacaoAindaValida(DerivarEstado(*premio, Services().clock.LocalNow()));
    EsconderConfirmacaoAcao();
    if (!valida) return;
    if (pedidoEntrarEmCurso) return;  // a second press while the first still runs
    if (tipo == TipoConfirmacaoAcao::Treinar) StartRoutine(IniciarMissaoEREntrar());
    if (tipo == TipoConfirmacaoAcao::Inscrever) StartRoutine(InscreverNaMissao());
}

engine::Routine MissionCardUI::InscreverNaMissao() {
    const InscreverMissaoApi* api = InscreverMissaoApi::Instance(GetWorld());
    if (!api) {
        DarMensagem("Erro: InscreverMissaoApi não encontrado.");
        co_return;
    }
    int idUsuario = Services().preferences.GetInt("id_usuario", 0);
    if (idUsuario <= 0) {
        DarMensagem("Sessão inválida. Faça login novamente.");
        co_return;
    }
    pedidoEntrarEmCurso = true;
    AtualizarUI();
    ApiResultHolder<InscreverMissaoResponse> r;
    engine::Routine pedido = api->Inscrever(idUsuario, premio->id_premio, r.Callback());
    co_await pedido;
    pedidoEntrarEmCurso = false;
    if (r.finished && r.ok && r.answer && r.answer->ok) {
        inscrito = true;
        GuardarTokens(r.answer->numero_tokens);
        if (auto* m = jogarSceneManager.Get()) {
            m->SaldoAlterado();
            m->AtualizarTxtTokens();
        }
        premio->contador_inscricoes += 1;
        mensagemPersistente.clear();
        AtualizarUI();
        co_return;
    }
    if (r.message == "SEM_TOKENS") {
        // Said before the shop opens, so the jump has a reason.
        DarMensagem("Não tem tokens suficientes: a inscrição custa " +
                    TextoTokens(premio->custo_tokens) + ". A abrir a loja de tokens...");
        pedidoEntrarEmCurso = true;
        AtualizarUI();
        co_await engine::WaitSeconds(esperaAntesDaLojaSegundos);
        GetWorld().LoadScene(SceneNames::kComprarTokensScene);
        co_return;
    }
    DarMensagem(engine::IsBlank(r.message) ? "Falha ao inscrever." : r.message);
    if (!r.answer) {
        // No answer from the server (a time-out, a broken body): the sign-up may have landed.
        // Ask for the mission state again instead of letting the player send it twice.
        bool inscritoAntes = inscrito;
        estadoCarregado = false;
        AtualizarUI();
        // Through the list's queue, as the first ask went.
        RequestSlots::Ticket vez;
        if (auto* m = jogarSceneManager.Get(); m && m->FilaEstados()) {
            vez = RequestSlots::Join(m->FilaEstados());
            engine::WaitUntil suaVez([&vez] { return vez.Granted(); });
            co_await suaVez;
        }
        engine::Routine estado = RotinaEstado(std::move(vez));
        co_await estado;
        if (inscrito && !inscritoAntes) {
            // The sign-up did land: count the player as an answered sign-up would, and keep
            // older state answers of other cards from bringing the paid balance back.
            premio->contador_inscricoes += 1;
            if (auto* m = jogarSceneManager.Get()) m->SaldoAlterado();
        }
        if (auto* m = jogarSceneManager.Get()) m->AtualizarTxtTokens();
        if (inscrito) mensagemPersistente.clear();
        AtualizarUI();
    }
}

engine::Routine MissionCardUI::IniciarMissaoEREntrar() {
    JogarSceneManager* lista = jogarSceneManager.Get();
    if (!lista || !lista->iniciarMissao) {
        DarMensagem("Erro: IniciarMissaoApi não encontrado.");
        co_return;
    }
    pedidoEntrarEmCurso = true;
    AtualizarUI();
    engine::Preferences& prefs = Services().preferences;
    int idUsuario = prefs.GetInt("id_usuario", 0);
    if (idUsuario <= 0) {
        pedidoEntrarEmCurso = false;
        DarMensagem("Sessão inválida. Faça login novamente.");
        co_return;
    }
    bool aceite = false;
    std::string mensagem;
    engine::Routine pedido = lista->iniciarMissao(GetWorld(), idUsuario, premio->id_premio,
                                                  [&](bool ok, const std::string& m) {
                                                      aceite = ok;
                                                      mensagem = m;
                                                  });
    co_await pedido;
    pedidoEntrarEmCurso = false;
    if (aceite) {
        if (premio->EhTreinoGratis()) {
            tentativasTreinoCarregadas = true;
            tentativasTreinoRestantes = std::max(0, tentativasTreinoRestantes - 1);
        } else {
            jaJogou = true;
        }
        // Written only now that the server accepted: the gameplay scene plays for this prize.
        PremioAtualRuntime::Of(Services()).Guardar(prefs, *premio);
        GetWorld().LoadScene(SceneNames::kSampleScene);
        co_return;
    }
    DarMensagem(engine::IsBlank(mensagem) ? "Falha ao iniciar missão." : mensagem);
    AtualizarUI();
}

void MissionCardUI::OnClickResultados() {
    if (!premio) return;
    Estado e = DerivarEstado(*premio, Services().clock.LocalNow());
    if (e.cancelada) return DarMensagem(kMsgCancelada);
    if (e.terminada) return DarMensagem("A missão terminou: já não há resultados provisórios.");
    if (e.antesInicio)
        return DarMensagem("Os resultados provisórios abrem quando a missão começar.");
    mensagemPersistente.clear();
    auto* lista = jogarSceneManager.Get();
    if (lista && lista->abrirRankingProvisorio) lista->abrirRankingProvisorio(premio->id_premio);
}

void MissionCardUI::OnClickDetalhes() {
    if (!premio) return;
    PremioDetalheContext::Of(Services()).SelectedPremioId = premio->id_premio;
    engine::Preferences& prefs = Services().preferences;
    prefs.SetInt(PremioDetalheContext::kChaveId, premio->id_premio);
    prefs.SetInt(PremioDetalheContext::kChaveVoltarResultados, 0);
    if (engine::Status saved = prefs.Save(); !saved)
        engine::Log::Warning("[MissionCardUI] " + saved.message);
    GetWorld().LoadScene(SceneNames::kDetalhesPremioScene);
}

// --- pictures

void MissionCardUI::GarantirPopupViewer() {
    if (imageViewerPopup.Get()) return;
    imageViewerPopup = GetWorld().FindObjectOfType<ImageViewerPopup>(true);
}

void MissionCardUI::ConfigurarCliqueImagem() {
    engine::Image* img = imgPremio.Get();
    if (!img) return;
    engine::Button* b = img->GetGameObject().GetComponent<engine::Button>();
    if (!b) b = img->GetGameObject().AddComponent<engine::Button>();
    b->onClick.RemoveAllListeners();
    engine::Handle<MissionCardUI> self(this);
    b->onClick.AddListener([self] {
        if (auto* c = self.Get()) c->OnClickImagemPremio();
    });
    b->colors.SetAll(engine::Color::White());
    b->transition = engine::Selectable::Transition::None;
}

void MissionCardUI::MostrarImagem(const Sprite& s) {
    if (auto* img = imgPremio.Get()) {
        img->picture = s;
        img->preserveAspect = true;
    }
}

void MissionCardUI::MostrarImagemPrincipalOMaisRapidoPossivel() {
    if (!imgPremio.Get() || !premio) return;
    Sprite s;
    if (RemoteImageCache::Of(Services()).TryGetSprite(ResolverUrlImagem(premio->imagem1), &s)) {
        MostrarImagem(s);
        spritesPremio[0] = s;
    } else if (placeholderImagem) {
        MostrarImagem(placeholderImagem);
    }
}

engine::Routine MissionCardUI::PrecarregarImagensEmParalelo(bool todas) {
    if (loadingImagens || !premio) co_return;
    loadingImagens = true;
    // Cleared on every path, also when the card goes away mid-load.
    struct Flag {
        bool& f;
        ~Flag() { f = false; }
    } flag{loadingImagens};
    const std::string* caminhos[] = {&premio->imagem1, &premio->imagem2, &premio->imagem3,
                                     &premio->imagem4, &premio->imagem5, &premio->imagem6};
    auto feitos = std::make_shared<std::array<bool, 6>>();
    engine::Handle<MissionCardUI> self(this);
    if (!todas) {
        // The list's card needs one picture: the first that loads, tried in slot order, one
        // download at a time.
        for (int i = 0; i < 6; ++i) {
            std::string url = ResolverUrlImagem(*caminhos[i]);
            if (url.empty()) continue;
            Sprite s;
            if (!RemoteImageCache::Of(Services()).TryGetSprite(url, &s)) {
                engine::Routine load =
                    RemoteImageCache::Of(Services())
                        .LoadSprite(
                            Services(), url, [&s](Sprite got) { s = std::move(got); },
                            RemoteImageCache::kTimeoutSeconds);
                co_await load;
            }
            if (!s || s->Empty()) continue;
            if (!ConteudoVisivel()) co_return;  // out of view meanwhile: it keeps nothing
            spritesPremio = {};
            spritesPremio[size_t(i)] = s;
            MostrarImagem(s);
            co_return;
        }
        if (placeholderImagem && imgPremio.Get()) MostrarImagem(placeholderImagem);
        co_return;
    }
    for (int i = 0; i < 6; ++i) {
        std::string url = ResolverUrlImagem(*caminhos[i]);
        Sprite s;
        if (url.empty()) {
            (*feitos)[size_t(i)] = true;
        } else if (RemoteImageCache::Of(Services()).TryGetSprite(url, &s)) {
            spritesPremio[size_t(i)] = s;
            if (i == 0 && imgPremio.Get() && imgPremio->picture != s) MostrarImagem(s);
            (*feitos)[size_t(i)] = true;
        } else {
            StartRoutine(RemoteImageCache::Of(Services())
                             .LoadSprite(
                                 Services(), url,
                                 [self, i, feitos](Sprite got) {
                                     (*feitos)[size_t(i)] = true;
                                     auto* c = self.Get();
                                     // A card that went out of view meanwhile keeps nothing.
                                     if (!c || !c->ConteudoVisivel()) return;
                                     c->spritesPremio[size_t(i)] = got;
                                     if (i == 0 && got) c->MostrarImagem(got);
                                 },
                                 RemoteImageCache::kTimeoutSeconds));
        }
    }
    // A named awaitable: g++ 12 destroys a co_await temporary twice, which here released the
    // shared flags one time too many.
    engine::WaitUntil todasCarregadas([feitos] {
        for (bool f : *feitos)
            if (!f) return false;
        return true;
    });
    co_await todasCarregadas;
    std::vector<Sprite> validos = ObterSpritesValidos();
    if (!validos.empty())
        MostrarImagem(validos.front());
    else if (placeholderImagem && imgPremio.Get())
        MostrarImagem(placeholderImagem);
}

std::vector<MissionCardUI::Sprite> MissionCardUI::ObterSpritesValidos() const {
    std::vector<Sprite> out;
    for (const Sprite& s : spritesPremio)
        if (s && !s->Empty()) out.push_back(s);
    return out;
}

void MissionCardUI::OnClickImagemPremio() {
    GarantirPopupViewer();
    ImageViewerPopup* viewer = imageViewerPopup.Get();
    if (!viewer) return;
    uint64_t abertura = viewer->AbrirLoading();
    // In view the card holds its first picture alone: the viewer takes all six, from the cache
    // or downloaded again.
    if (loadingImagens)
        StartRoutine(EsperarImagensEAbrir(abertura));
    else
        StartRoutine(CarregarEAbrir(abertura));
}

engine::Routine MissionCardUI::CarregarEAbrir(uint64_t abertura) {
    engine::Routine load = PrecarregarImagensEmParalelo(true);
    co_await load;
    engine::Routine wait = EsperarImagensEAbrir(abertura);
    co_await wait;
}

// Fills the viewer this card's click opened in its loading state, unless the player closed it
// or opened it elsewhere meanwhile.
engine::Routine MissionCardUI::EsperarImagensEAbrir(uint64_t abertura) {
    float contador = 0;
    while (true) {
        ImageViewerPopup* viewer = imageViewerPopup.Get();
        if (!viewer || viewer->Abertura() != abertura) co_return;
        std::vector<Sprite> validos = ObterSpritesValidos();
        if (!validos.empty()) {
            viewer->Abrir(std::move(validos), 0);
            co_return;
        }
        if (!(contador < 5)) co_return;  // gives up: the viewer stays in its loading state
        contador += 0.1f;
        co_await engine::WaitSeconds(0.1);
    }
}

}  // namespace agente
