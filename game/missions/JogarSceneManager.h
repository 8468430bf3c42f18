// The mission list's controller: loads the catalogue (reusing a recent one when allowed), syncs
// the free training counters one prize at a time, preloads pictures, builds one card per prize
// in the server's order, and is the list its cards ask (`IMissionList`): the balance label, the
// connectivity test, the queue their mission-state requests go through, the way into a mission.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollVisibility.h"
#include "engine/ui/Text.h"
#include "game/missions/IMissionList.h"
#include "game/missions/PremioModelDTO.h"
#include "game/missions/RequestSlots.h"
#include "game/nav/SceneNames.h"

namespace engine {
class Preferences;
}

namespace agente {

class MissionCardUI;

class JogarSceneManager : public engine::Component, public IMissionList {
public:
    // How many mission-state requests the cards may have in flight at once.
    static constexpr const char* kPedidosEmCursoSetting = "mission_state_requests_in_flight";
    static void DeclareSettings(engine::Settings& settings);

    // Creates the card of a prize under the container (the scene's card template).
    using CardTemplate =
        std::function<MissionCardUI*(engine::GameObject* container, const PremioModelDTO&)>;

    engine::Handle<engine::RectTransform> contentParent;
    CardTemplate missionCardTemplate;
    // Opens the provisional ranking of a prize through the results hand-over (the scene wires
    // it: the results room sits beside this one, not below it).
    std::function<void(int idPremio)> abrirRankingProvisorio;
    // Opens a mission session for the player on the server and stores it, reporting (accepted,
    // message) once; the play room does it, the scene wires it in.
    using IniciarMissaoFn = std::function<engine::Routine(engine::World&, int idUsuario,
                                                          int idPremio, IMissionList::OnInicio)>;
    IniciarMissaoFn iniciarMissao;
    engine::Handle<engine::Text> txtTokens;
    // Shown while the catalogue loads and no card is on show yet, so a slow server does not
    // leave a blank list without a word.
    engine::Handle<engine::Text> txtCarregamento;
    engine::Handle<engine::ScrollView> scrollRect;
    engine::Handle<engine::Button> btnVoltar;
    std::string nomeMainMenuScene = SceneNames::kMainMenuScene;
    int tentativasPremioGratisPorDia = 8;
    std::string apiBaseUrl;
    bool precarregarImagens = true;
    bool usarCacheLocalSeExistir = false;
    std::map<int, int> tentativasGratisRestantesServidor;
    std::map<int, int> tentativasGratisUsadasServidor;
    std::set<int> tentativasGratisCarregadas;

    JogarSceneManager();

    const std::shared_ptr<engine::LifeToken>& Life() const override { return Component::Life(); }

    // The balance label from the session's balance (SessionStore::Saldo).
    void AtualizarTxtTokens() override;
    bool TemInternet() const override;
    std::string ResolverUrlImagem(const std::string& caminho) const;
    void AbrirRegras();
    void Voltar();

    bool PremioEhGratis(const PremioModelDTO* premio) const;
    bool TentativasGratisServidorCarregadas(int idPremio) const;
    int ObterTentativasPremioGratisRestantes(int idPremio) const;
    int ObterTentativasPremioGratisUsadasHoje(int idPremio) const;
    bool PodeJogarPremioGratis(int idPremio) const;
    void RegistarTentativaPremioGratis(int idPremio);

    const std::shared_ptr<RequestSlots>& FilaEstados() const override { return filaEstados_; }
    int VersaoSaldo() const override { return versaoSaldo_; }
    void SaldoAlterado() override { ++versaoSaldo_; }
    bool PodeIniciarMissao() const override { return bool(iniciarMissao); }
    engine::Routine IniciarMissao(engine::World& world, int idUsuario, int idPremio,
                                  OnInicio onDone) override;
    void AbrirRankingProvisorio(int idPremio) override;
    // The cards on show, in list order.
    std::vector<MissionCardUI*> Cards() const;
    // The loading flow has ended (with or without a list).
    bool CarregamentoTerminado() const { return carregamentoTerminado_; }

    static constexpr const char* kTextoCarregamento = "A carregar missões...";

    // The loading flow's parts, public for the list benchmark and tests.
    engine::Routine SincronizarTentativasGratis(std::shared_ptr<std::vector<PremioModelDTO>> lista);
    void Renderizar(const std::shared_ptr<std::vector<PremioModelDTO>>& lista);
    engine::Routine PrecarregarImagens(std::shared_ptr<std::vector<PremioModelDTO>> lista);

protected:
    void Start() override;
    // Hides what the cards out of view draw and builds what comes into view, from the scroll
    // offset and the cards' places measured once per list: a frame costs what moved into or out
    // of view, whatever the list's length.
    void LateUpdate() override;

private:
    void MostrarCarregamento(bool visivel);
    // The cards' tick: once a second, the refresh of each card in view.
    engine::Routine TicarCards();
    uint64_t rotinaTick_ = 0;
    // The cards' state requests through the queue, in list order: one routine waits for the
    // turns, not one per card.
    engine::Routine PedirEstados();
    uint64_t rotinaEstados_ = 0;
    engine::Routine FluxoCarregamento();
    engine::Routine CarregarDoServidor(bool mostrarFalhaSeNaoHouverNada);
    void RemoverCards();

    std::shared_ptr<RequestSlots> filaEstados_;
    // The list the cards show; each card points into it.
    std::shared_ptr<std::vector<PremioModelDTO>> listaMostrada_;
    bool carregamentoTerminado_ = false;
    int versaoSaldo_ = 0;
    std::vector<engine::Handle<MissionCardUI>> cardsMostrados_;

    // Which cards are in view, from the scroll offset and the cards' places measured once per
    // list (and again when the list's height changes).
    void MedirCards();
    engine::ScrollVisibility vista_;
    float alturaConteudo_ = -1;  // the content's height when the places were measured
};

}  // namespace agente
