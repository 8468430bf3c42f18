// The distance label.
#include "game/world/DistanciaUfoLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/play/MissionState.h"

namespace agente {

// Works in tens of kilometres: 1237 becomes 123.7, rounds to 124 and gives 1240, written "1 240".
// The %03d keeps the zeros after the space, so 1040 reads "1 040". Negative distances count as 0.
int DistanciaUfoLabel::Escrever(float km, char* out, int capacidade) {
    int dezenas = int(std::lround(std::max(0.0f, km) / 10.0f)) * 10;
    int n = dezenas >= 1000 ? std::snprintf(out, size_t(capacidade), "OVNI a %d %03d km",
                                            dezenas / 1000, dezenas % 1000)
                            : std::snprintf(out, size_t(capacidade), "OVNI a %d km", dezenas);
    // snprintf returns the length the whole text needed, even when cut short, or a negative number
    // on failure; the clamp turns that into the characters really in `out`. `capacidade` must be
    // at least 1.
    return std::clamp(n, 0, capacidade - 1);
}

void DistanciaUfoLabel::Mostrar(bool mostrar) {
    engine::Text* t = txtDistancia.Get();
    if (t && t->GetGameObject().ActiveSelf() != mostrar) t->GetGameObject().SetActive(mostrar);
}

void DistanciaUfoLabel::Update() {
    const engine::GameObject* n = nave.Get();
    const engine::GameObject* u = ufo.Get();
    engine::Text* t = txtDistancia.Get();
    bool voando =
        MissionState::Of(Services()).MissaoAtiva && !MissionState::Of(Services()).PerguntaAberta &&
        !MissionState::Of(Services()).MissaoTerminada && n && u && u->ActiveInHierarchy() && t;
    Mostrar(voando);
    if (!voando) return;
    float km =
        (u->GetTransform().Position() - n->GetTransform().Position()).Magnitude() * kmPorUnidade;
    // Same rounding as in Escrever, so the text is rewritten exactly when its figure changes; the
    // initial -1 matches no distance, which forces the first write.
    int dezenas = int(std::lround(std::max(0.0f, km) / 10.0f));
    if (dezenas == mostrado_) return;
    mostrado_ = dezenas;
    char buf[48];
    int len = Escrever(km, buf, int(sizeof buf));
    buf_.assign(buf, size_t(len));
    t->SetText(buf_);
}

}  // namespace agente
