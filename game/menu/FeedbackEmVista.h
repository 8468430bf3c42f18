// Keeps a form's feedback line in view: when its text changes to something, the scroll view
// that holds it (a long form) moves just enough to show the whole line, so a refusal under the
// form's button is never out of sight. A line outside any scroll view is left as it is.
#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace agente {

class FeedbackEmVista : public engine::Component {
public:
    // Canvas units left between the line and the edge of the view.
    float margem = 16;

protected:
    void LateUpdate() override;

private:
    void Mostrar();

    std::string visto_;
};

}  // namespace agente
