// agente: the game program.
#include "app/AgenteApp.h"

int main(int argc, char** argv) {
    return agente::RunAgente(argc, argv);
}
