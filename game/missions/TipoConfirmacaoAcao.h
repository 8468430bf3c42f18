// What a mission card's open confirmation panel will run when the player confirms.
#pragma once

namespace agente {

enum class TipoConfirmacaoAcao {
    Nenhuma = 0,    // the panel is closed
    Inscrever = 1,  // sign up for a paid mission before its start
    Treinar = 2,    // start the mission (free training, or a paid mission signed up)
};

}  // namespace agente
