// A plain filled rectangle in its colour: backgrounds of screens, popups and rows.
#pragma once
#include "engine/ui/Graphic.h"

namespace engine {

class Panel : public Graphic {};

}  // namespace engine
