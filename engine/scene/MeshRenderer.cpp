// Mesh renderers are data for the renderer; their world lists them as they are added.
#include "engine/scene/MeshRenderer.h"
