// The mission card: its controls filled from the view model, the mission-state request, sign-up,
// mission start, the confirmation panel, provisional results and detail.
#include "game/missions/MissionCardUI.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/util/Text.h"
#include "game/missions/InscreverMissaoApi.h"
#include "game/missions/MissaoEstadoApi.h"
#include "game/missions/PedidoInicio.h"
#include "game/missions/PremioAtualRuntime.h"
#include "game/missions/PremioDetalheContext.h"
#include "game/missions/RequestSlots.h"
#include "game/missions/TextoAjustado.h"
#include "game/nav/SceneNames.h"
#include "game/net/ApiResultHolder.h"
#include "game/session/SessionStore.h"

namespace agente {
namespace {

// Sets the label's text only when it changed (a refresh that changes nothing allocates nothing).
void Definir(engine::Text* label, std::string_view texto) {
    if (label && label->GetText() != texto) label->SetText(texto);
}

void Mostrar(engine::GameObject& o, bool visivel) {
    if (o.ActiveSelf() != visivel) o.SetActive(visivel);
}

}  // namespace

MissionCardView::Jogador MissionCardUI::Jogador() const {
    MissionCardView::Jogador j;
    j.estadoCarregado = estadoCarregado;
    j.inscrito = inscrito;
    j.jaJogou = jaJogou;
    j.tentativasTreinoCarregadas = tentativasTreinoCarregadas;
    j.tentativasTreinoRestantes = tentativasTreinoRestantes;
    j.pedidoEntrarEmCurso = pedidoEntrarEmCurso;
    j.confirmacaoPendente = confirmacaoPendente;
    j.confirmacaoAberta = confirmacaoAberta;
    j.mensagemPersistente = mensagemPersistente;
    return j;
}

MissionCardView::Estado MissionCardUI::EstadoAgora() const {
    return MissionCardView::DerivarEstado(*premio, Services().clock.LocalNow());
}

void MissionCardUI::Setup(PremioModelDTO* p, IMissionList* lista) {
    premio = p;
    jogarSceneManager = lista;
    if (!premio) return;
    dataInicio = premio->GetDataInicio();
    dataTermino = premio->GetDataTermino();
    vista_.DefinirCores(corVermelha, corAmarela, corVerde);

    if (!construirConteudo) AplicarControlos();
    if (MissionCardPictures* i = Imagens(); i && ConteudoVisivel())
        i->StartRoutine(i->PrecarregarImagensEmParalelo());
    // A card of a list with a queue asks for its state when the list gives it its turn.
    if (!lista || !lista->FilaEstados()) PedirEstado({});
    // A card of the list is ticked by the list, which ticks only the cards in view: a routine per
    // card would cost every frame in proportion to the whole list.
    if (tickRoutine_) StopRoutine(tickRoutine_);
    tickRoutine_ = lista ? 0 : StartRoutine(Ticking());
}

void MissionCardUI::AplicarControlos() {
    if (!premio) return;
    bool gratis = premio->EhTreinoGratis();
    if (auto* t = txtNomePremio.Get()) {
        TextoAjustado::Definir(t, premio->nome_premio);
        t->color = gratis ? corTreinoTitulo : corMissaoRealTitulo;
    }
    if (auto* t = txtCusto.Get()) t->SetText(MissionCardView::TextoCusto(*premio));
    // A training has no sign-ups and no minimum.
    if (auto* t = txtInscritos.Get()) t->GetGameObject().SetActive(!gratis);

    Ligar(btnDetalhes.Get(), &MissionCardUI::OnClickDetalhes);
    Ligar(btnResultados.Get(), &MissionCardUI::OnClickResultados);
    Ligar(btnAcao.Get(), &MissionCardUI::OnClickAcao);

    LigarPainel();
    EsconderConfirmacaoAcao();
    if (MissionCardPictures* i = Imagens()) i->AplicarControlos();
}

MissionCardPictures* MissionCardUI::Imagens() {
    MissionCardPictures* i = imagens.Get();
    if (i && i->Preparado()) return i;
    // Nothing is drawn yet: the pictures come with what the card draws.
    if (!premio || (construirConteudo && !conteudo.Get())) return nullptr;
    if (!i) i = GetGameObject().GetComponent<MissionCardPictures>();
    if (!i) i = GetGameObject().AddComponent<MissionCardPictures>();
    imagens = i;
    i->Setup(premio, ConteudoVisivel());
    return i;
}

void MissionCardUI::MostrarConteudo(bool visivel) {
    bool chega = visivel && !ConteudoVisivel();
    if (visivel && !conteudo.Get() && construirConteudo) {
        construirConteudo(*this);
        AplicarControlos();
    }
    bool sai = !visivel && ConteudoVisivel();
    if (auto* c = conteudo.Get()) Mostrar(*c, visivel);
    // Out of view the card stood still: it catches up with the clock as it comes back.
    if (chega) {
        AtualizarUI();
        if (MissionCardPictures* i = Imagens()) i->EntrarEmVista();
    }
    if (sai)
        if (auto* i = imagens.Get()) i->SairDeVista();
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
    SessionStore(prefs).GuardarSaldo(numeroTokens);
    if (engine::Status saved = prefs.Save(); !saved)
        engine::Log::Warning("[MissionCardUI] " + saved.message);
}

void MissionCardUI::PedirEstado(RequestSlots::Ticket vez) {
    StartRoutine(RotinaEstado(std::move(vez)));
}

engine::Routine MissionCardUI::RotinaEstado(RequestSlots::Ticket vez) {
    int idUsuario = SessionStore(Services().preferences).IdUsuario();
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
            IMissionList* lista = jogarSceneManager.Get();
            if (!lista || lista->VersaoSaldo() == versao) GuardarTokens(r.answer->numero_tokens);
        }
    }
    estadoCarregado = true;
    AtualizarUI();  // at once rather than at the next tick
}

void MissionCardUI::AtualizarUI() {
    if (!premio) return;
    if (construirConteudo && !conteudo.Get()) {
        // Nothing drawn yet: the view is worked out once there is something to show it on.
        dataInicio = premio->GetDataInicio();
        dataTermino = premio->GetDataTermino();
        return;
    }
    vista_.Atualizar(*premio, Jogador(), Services().clock.LocalNow());
    dataInicio = vista_.dataInicio;
    dataTermino = vista_.dataTermino;
    Definir(txtInicio.Get(), vista_.inicio);
    Definir(txtFim.Get(), vista_.fim);
    Definir(txtInscritos.Get(), vista_.inscritos);
    AplicarMensagem();
    AplicarBotoes();
}

void MissionCardUI::AplicarMensagem() {
    engine::Text* label = txtMensagem.Get();
    if (!label) return;
    Definir(label, vista_.mensagem);
    if (vista_.tomMensagem == MissionCardView::Tom::Vermelho) label->color = corVermelha;
    if (vista_.tomMensagem == MissionCardView::Tom::Treino) label->color = corTreinoMensagem;
}

void MissionCardUI::AplicarBotoes() {
    engine::Button* botao = btnAcao.Get();
    engine::Text* rotulo = btnAcaoText.Get();
    if (botao && rotulo) {
        if (vista_.fecharConfirmacao) {
            // The view was worked out with the panel closed: only the panel is left to close.
            confirmacaoPendente = TipoConfirmacaoAcao::Nenhuma;
            confirmacaoAberta = false;
            if (auto* p = painelConfirmacaoAcao.Get()) p->SetActive(false);
        }
        Mostrar(botao->GetGameObject(), vista_.acao.visivel);
        if (vista_.acao.visivel) {
            botao->interactable = vista_.acao.interactable;
            Definir(rotulo, vista_.acao.rotulo);
        }
    }
    engine::Button* resultados = btnResultados.Get();
    engine::Text* rotuloResultados = btnResultadosText.Get();
    if (resultados && rotuloResultados) {
        Mostrar(resultados->GetGameObject(), vista_.resultados);
        if (vista_.resultados) Definir(rotuloResultados, MissionCardView::kRotuloResultados);
    }
}

void MissionCardUI::DarMensagem(std::string texto) {
    mensagemPersistente = std::move(texto);
    if (!premio) return;
    vista_.Atualizar(*premio, Jogador(), Services().clock.LocalNow());
    AplicarMensagem();
}

void MissionCardUI::Responder(const MissionCardView::Resposta& r) {
    using Tipo = MissionCardView::Resposta::Tipo;
    if (r.limparMensagem) mensagemPersistente.clear();
    switch (r.tipo) {
        case Tipo::Nada:
            return;
        case Tipo::Mensagem:
            return DarMensagem(std::string(r.mensagem));
        case Tipo::Confirmar:
            return MostrarConfirmacaoAcao(r.confirmacao);
        case Tipo::AbrirRanking:
            if (auto* lista = jogarSceneManager.Get())
                lista->AbrirRankingProvisorio(premio->id_premio);
            return;
    }
}

void MissionCardUI::OnClickAcao() {
    if (!premio) return;
    IMissionList* lista = jogarSceneManager.Get();
    Responder(
        MissionCardView::AoPremirAcao(EstadoAgora(), Jogador(), lista && !lista->TemInternet()));
}

void MissionCardUI::OnClickResultados() {
    if (!premio) return;
    Responder(MissionCardView::AoPremirResultados(EstadoAgora()));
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

// Called when the controls are applied and again after a late panel build. The first call may find
// no buttons, which Ligar ignores.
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
    if (auto* t = txtConfirmacao.Get(); t && premio)
        t->SetText(MissionCardView::TextoConfirmacao(tipo, *premio, Jogador(),
                                                     SessionStore(Services().preferences).Saldo()));
    if (auto* p = painelConfirmacaoAcao.Get()) p->SetActive(true);
    AtualizarUI();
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
    bool valida = premio && MissionCardView::ConfirmacaoAindaValida(EstadoAgora(), Jogador());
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
    int idUsuario = SessionStore(Services().preferences).IdUsuario();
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
                    MissionCardView::TextoTokens(premio->custo_tokens) +
                    ". A abrir a loja de tokens...");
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
    IMissionList* lista = jogarSceneManager.Get();
    if (!lista || !lista->PodeIniciarMissao()) {
        DarMensagem("Erro: IniciarMissaoApi não encontrado.");
        co_return;
    }
    pedidoEntrarEmCurso = true;
    AtualizarUI();
    engine::Preferences& prefs = Services().preferences;
    int idUsuario = SessionStore(prefs).IdUsuario();
    if (idUsuario <= 0) {
        pedidoEntrarEmCurso = false;
        DarMensagem("Sessão inválida. Faça login novamente.");
        co_return;
    }
    bool aceite = false;
    std::string mensagem;
    engine::Routine pedido = lista->IniciarMissao(GetWorld(), idUsuario, premio->id_premio,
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

void MissionCardUI::OnClickDetalhes() {
    if (!premio) return;
    PremioDetalheContext::Of(Services()).Definir(Services().preferences, premio->id_premio, false);
    GetWorld().LoadScene(SceneNames::kDetalhesPremioScene);
}

}  // namespace agente
