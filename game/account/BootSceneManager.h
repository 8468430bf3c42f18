// The boot scene's controller: before anyone logs in, the device must be online, the installed
// version must be exactly the server's, and the server must have prepared today's free prize.
// Any failure stops on an error popup whose only button closes the app; there is no retry.
#pragma once
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/nav/SceneNames.h"

namespace agente {

class BootSceneManager : public engine::Component {
public:
    // Every screen element is optional: a step that would use a missing one is skipped.
    engine::Handle<engine::GameObject> loader;
    engine::Handle<engine::GameObject> popupErro;
    engine::Handle<engine::Text> txtMensagemErro;
    engine::Handle<engine::Text> txtVersao;
    engine::Handle<engine::Button> btnEntendi;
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

    static constexpr const char* kSemInternet = "Necessita de ter a internet ligada para jogar.";
    static constexpr const char* kNovaVersao = "Necessita instalar a nova versão do jogo.";
    static constexpr const char* kErroPremioGratis = "Erro ao preparar a missão grátis diária.";

protected:
    void Start() override;
};

}  // namespace agente
