// The game program: options, settings, and the windowed or headless frame loop.
#pragma once

namespace agente {

int RunAgente(int argc, char** argv);

}  // namespace agente
