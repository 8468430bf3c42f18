// The music button.
#include "game/menu/MusicToggleButtonUI.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiBuilder.h"
#include "game/menu/BackgroundMusicManager.h"
#include "game/menu/IconesMenu.h"

namespace agente {

// Ties a button to the background music: Start subscribes to the button and draws the first icon,
// a press switches the music through BackgroundMusicManager and redraws, and OnDestroy
// unsubscribes. The icon is read back from the manager each time, so this component keeps no
// on/off state of its own.
void MusicToggleButtonUI::Start() {
    if (!botao) botao = GetGameObject().GetComponent<engine::Button>();
    if (auto* b = botao.Get()) {
        // Remembers the button that got the listener, since botao is public and may point
        // elsewhere by the time OnDestroy runs.
        ligado_ = b;
        listener_ = b->onClick.AddListener([this] { OnClicarBotao(); });
    }
    AtualizarIcone();
}

void MusicToggleButtonUI::AtualizarIcone() {
    engine::Image* icon = imagemIcone.Get();
    if (!icon) return;
    BackgroundMusicManager* music = BackgroundMusicManager::Instance(GetWorld());
    // Without a manager the icon shows the music as on.
    icon->picture = !music || music->MusicaEstaAtivada() ? spriteSomOn : spriteSomOff;
}

void MusicToggleButtonUI::OnClicarBotao() {
    BackgroundMusicManager* music = BackgroundMusicManager::Instance(GetWorld());
    if (!music) {
        engine::Log::Warning("BackgroundMusicManager.Instance é null.");
        return;
    }
    music->AlternarMusica();
    AtualizarIcone();
}

void MusicToggleButtonUI::OnDestroy() {
    // The listener holds a bare this, so it must not outlive the component.
    if (auto* b = ligado_.Get()) b->onClick.RemoveListener(listener_);
}

MusicToggleButtonUI* MusicToggleButtonUI::AddTo(engine::GameObject* parent) {
    engine::Button* button = engine::UiBuilder::AddButton(parent, "btnMusica", "");
    engine::GameObject* o = &button->GetGameObject();
    if (auto* bg = o->GetComponent<engine::Image>())
        bg->color = engine::Color{0.188f, 0.231f, 0.420f};
    engine::Image* icon = engine::UiBuilder::AddImage(o, "IconeMusica", IconesMenu::SomLigado());
    icon->preserveAspect = true;
    // The icon lies over the button, so it must not take its presses.
    icon->raycastTarget = false;
    engine::RectTransform::Of(icon->GetGameObject())->Stretch(10, 10, 10, 10);
    auto* ui = o->AddComponent<MusicToggleButtonUI>();
    ui->botao = button;
    ui->imagemIcone = icon;
    ui->spriteSomOn = IconesMenu::SomLigado();
    ui->spriteSomOff = IconesMenu::SomDesligado();
    return ui;
}

}  // namespace agente
