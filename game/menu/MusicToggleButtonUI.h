// The music button: switches the background music on and off and shows which it is.
#pragma once
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace agente {

class MusicToggleButtonUI : public engine::Component {
public:
    // Its own object's button when not set.
    engine::Handle<engine::Button> botao;
    engine::Handle<engine::Image> imagemIcone;
    std::shared_ptr<const engine::Picture> spriteSomOn;
    std::shared_ptr<const engine::Picture> spriteSomOff;

    // The button's action.
    void OnClicarBotao();

    // A music button with its icon and this component under `parent`. Returns the component.
    static MusicToggleButtonUI* AddTo(engine::GameObject* parent);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void AtualizarIcone();

    engine::Handle<engine::Button> ligado_;
    engine::ListenerId listener_ = 0;
};

}  // namespace agente
