// The boot scene's controller: before anyone logs in, the device must be online, the installed
// version must be exactly the server's, and the server must have prepared today's free prize.
// The busy line says which check runs and for how long; a failure stops on an error popup that
// says what failed (no network, a server that does not answer, a server that refuses) and offers
// to try again or to close the app. A retry runs the whole boot again and loses nothing.
#pragma once
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/nav/SceneNames.h"
#include "game/net/NetworkFailureText.h"

namespace agente {

class BootSceneManager : public engine::Component {
public:
    // Every screen element is optional: a step that would use a missing one is skipped.
    engine::Handle<engine::GameObject> loader;
    engine::Handle<engine::GameObject> popupErro;
    engine::Handle<engine::Text> txtMensagemErro;
    engine::Handle<engine::Text> txtVersao;
    engine::Handle<engine::Button> btnEntendi;
    // The busy line's text (the step under way and, after a moment, the seconds it has taken).
    engine::Handle<engine::Text> txtProgresso;
    engine::Handle<engine::Button> btnTentarNovamente;
    // A silent server is given this long per request before the boot says so.
    double tempoLimitePedidoSegundos = 10;
    std::string nomeLoginScene = SceneNames::kLoginScene;
    std::string urlGetVersao;
    std::string versaoInstalada;

    BootSceneManager();

    // The boot sequence: loader, 0.5 s, network, version, free prize, login scene.
    engine::Routine FluxoBoot();
    bool TemInternet() const;
    // Each reports once through onDone, having shown its own error on failure.
    engine::Routine VerificarVersao(std::function<void(bool)> onDone);
    engine::Routine GarantirPremioGratisDiario(std::function<void(bool)> onDone);
    void MostrarErro(const std::string& mensagem);
    void OnClickEntendi();
    // The retry button: the whole boot again; ignored while one runs.
    void OnClickTentarNovamente();
    bool BootEmCurso() const { return bootEmCurso_; }

    static constexpr const char* kSemInternet = NetworkFailureText::kSemRede.data();
    static constexpr const char* kNovaVersao = "Necessita instalar a nova versão do jogo.";
    static constexpr const char* kErroPremioGratis = "Erro ao preparar a missão grátis diária.";

protected:
    void Start() override;
    void Update() override;

private:
    void Etapa(const char* texto);

    bool bootEmCurso_ = false;
    const char* etapa_ = nullptr;
    double inicioEtapa_ = 0;
    int segundosMostrados_ = -1;
};

}  // namespace agente
