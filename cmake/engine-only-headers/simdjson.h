// Stands before the system's <simdjson.h> on the game's include path: the game reaches this
// library only through the engine's own types, so including it from game/ stops the build here.
#error "game/ includes <simdjson.h>: use the engine's types instead (see docs/architecture.md)"
