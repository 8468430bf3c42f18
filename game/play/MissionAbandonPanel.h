// The way a desktop player leaves a mission of their own will, and the word that the mission
// goes on while the window is out of focus. Escape or the window's close button opens a panel
// ("Continuar" / "Abandonar missão") that warns a paid mission counts as played; the mission's
// clock keeps running under it. Abandoning from Escape cancels the session with the player's
// reason; abandoning from the close button closes the app, whose quit cancels it as before.
// While the window has no focus an overlay says the time goes on counting.
#pragma once
#include "engine/async/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace agente {

class IMissionFlight;
class PerguntaPopupController;

class MissionAbandonPanel : public engine::Component {
public:
    static constexpr const char* kTitulo = "Abandonar a missão?";
    static constexpr const char* kAviso =
        "O tempo continua a contar enquanto decide. Uma missão paga conta como jogada: se a "
        "abandonar, não a poderá repetir.";
    static constexpr const char* kAvisoFechar =
        "Fechar o jogo abandona a missão. O tempo continua a contar enquanto decide. Uma missão "
        "paga conta como jogada: se a abandonar, não a poderá repetir.";
    static constexpr const char* kCaptionAbandonar = "Abandonar missão";
    static constexpr const char* kCaptionFechar = "Abandonar e fechar";
    static constexpr const char* kCaptionContinuar = "Continuar";
    static constexpr const char* kAbandonando = "A abandonar a missão...";
    static constexpr const char* kFalhou =
        "Não foi possível abandonar a missão agora: o servidor não confirmou. A missão continua.";
    static constexpr const char* kForaDoJogo = "Fora do jogo — o tempo continua a contar";

    // Scene settings (each optional).
    engine::Handle<engine::GameObject> painel;
    engine::Handle<engine::Text> txtAviso;
    engine::Handle<engine::Button> btnContinuar;
    engine::Handle<engine::Button> btnAbandonar;
    // The overlay shown while the window is out of focus.
    engine::Handle<engine::GameObject> foraDoJogo;
    engine::Handle<PerguntaPopupController> popupController;
    // The flight world (ship and pointer); found in the scene when not set.
    engine::Handle<engine::Component> flight;

    // Opens the panel; `fecharJanela` when it answers the close button.
    void Abrir(bool fecharJanela);
    void Continuar();
    void Abandonar();
    bool Aberto() const;

protected:
    void Start() override;
    void Update() override;
    void OnApplicationEvent(engine::AppEvent event) override;
    bool OnCloseRequested() override;

private:
    engine::Routine EsperarCancelamento();
    IMissionFlight* Flight();
    // A mission is on: counting down or running, and not ended.
    bool MissaoEmJogo();
    void Fechar();
    void MostrarForaDoJogo(bool mostrar);

    bool fecharJanela_ = false;
    bool abandonando_ = false;
};

}  // namespace agente
