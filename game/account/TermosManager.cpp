// The terms scene.
#include "game/account/TermosManager.h"

#include "engine/scene/World.h"
#include "game/account/TermosTexto.h"
#include "game/nav/SceneNames.h"

namespace agente {

// Shows the terms text and wires the back button to the registration scene; either element may be
// unset, and the listener tests its handle before it calls Voltar.
void TermosManager::Start() {
    if (txtTermosConteudo) txtTermosConteudo->SetText(TermosTexto::Get(Services().settings));
    if (btnVoltar) {
        engine::Handle<TermosManager> self(this);
        btnVoltar->onClick.AddListener([self] {
            if (self) self->Voltar();
        });
    }
}

void TermosManager::Voltar() {
    GetWorld().LoadScene(SceneNames::kRegistarScene);
}

}  // namespace agente
