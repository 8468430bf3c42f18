// Shrinking, then cutting, a label's text to its rectangle.
#include "game/missions/TextoAjustado.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace agente {
namespace {

constexpr std::string_view kReticencias = "...";

bool Cabe(engine::Text& label, float altura) {
    // A rounding margin: a text exactly as tall as its box fits.
    return label.PreferredHeight() <= altura + 0.5f;
}

// The start of the UTF-8 character that holds byte `n` (a cut never splits a character).
size_t InicioDeCaracter(std::string_view s, size_t n) {
    while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace

void TextoAjustado::Ajustar(engine::Text& label, int tamanhoMaximo, int tamanhoMinimo) {
    engine::GameObject& o = label.GetGameObject();
    TextoAjustado* ajuste = o.GetComponent<TextoAjustado>();
    if (!ajuste) ajuste = o.AddComponent<TextoAjustado>();
    ajuste->tamanhoMaximo = tamanhoMaximo;
    ajuste->tamanhoMinimo = std::min(tamanhoMinimo, tamanhoMaximo);
    label.fontSize = tamanhoMaximo;
    label.wrap = true;
    label.clipOverflow = true;  // what a renderer measures differently still stays in the box
    label.richText = false;     // a name is shown as written
}

void TextoAjustado::Definir(engine::Text* label, std::string_view texto) {
    if (!label) return;
    if (auto* ajuste = label->GetGameObject().GetComponent<TextoAjustado>())
        return ajuste->Aplicar(*label, texto);
    label->SetText(texto);
}

void TextoAjustado::Aplicar(engine::Text& label, std::string_view texto) const {
    label.SetText(texto);
    auto* rect = engine::RectTransform::Of(label.GetGameObject());
    const float altura = rect ? rect->Size().y : 0;
    if (altura <= 0) return;
    for (int tamanho = tamanhoMaximo; tamanho >= tamanhoMinimo; --tamanho) {
        label.fontSize = tamanho;
        if (Cabe(label, altura)) return;
    }
    // Not even the smallest size holds it: the longest beginning that fits with "..." after it.
    std::string cortado;
    size_t cabe = 0, naoCabe = texto.size();
    while (naoCabe - cabe > 1) {
        size_t meio = InicioDeCaracter(texto, (cabe + naoCabe) / 2);
        if (meio <= cabe) meio = cabe + 1;
        cortado.assign(texto.substr(0, meio)).append(kReticencias);
        label.SetText(cortado);
        (Cabe(label, altura) ? cabe : naoCabe) = meio;
    }
    cabe = InicioDeCaracter(texto, cabe);
    // A cut close after a word's end goes back to it, so no word is left half-written.
    std::string_view inicio = texto.substr(0, cabe);
    size_t espaco = inicio.find_last_of(' ');
    if (espaco != std::string_view::npos && espaco > 0 && cabe - espaco <= 12)
        inicio = inicio.substr(0, espaco);
    while (!inicio.empty() && inicio.back() == ' ') inicio.remove_suffix(1);
    cortado.assign(inicio).append(kReticencias);
    label.SetText(cortado);
}

}  // namespace agente
