// A label whose text stays inside its rectangle, for texts of any length (a prize's name): the
// text is written at the largest font size from tamanhoMaximo down to tamanhoMinimo at which its
// wrapped lines fit the rectangle's height; when not even the smallest does, it is cut (at a word
// where one ends close enough) and "..." added. The rectangle, and so what is around the label,
// never changes.
#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace agente {

class TextoAjustado : public engine::Component {
public:
    int tamanhoMaximo = 28;
    int tamanhoMinimo = 16;

    // Writes the plain `texto` into `label`: fitted when the label's object has a TextoAjustado,
    // as it is otherwise. Nothing for an absent label.
    static void Definir(engine::Text* label, std::string_view texto);
    // Makes `label` fit its texts between these sizes (the scene builders call it).
    static void Ajustar(engine::Text& label, int tamanhoMaximo, int tamanhoMinimo);

private:
    void Aplicar(engine::Text& label, std::string_view texto) const;
};

}  // namespace agente
