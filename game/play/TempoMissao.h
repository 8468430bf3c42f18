// A mission's time in whole centiseconds, the one reading that the HUD, the summary, the pending
// screen and the finish form all share, so the time a player is shown is the time the server
// ranks.
#pragma once
#include <cstdint>
#include <string>

namespace agente {

class TempoMissao {
public:
    // The seconds rounded to the nearest centisecond from their exact value, an exact half to
    // the even one (0.125 s is 12, 0.375 s is 38); negative or NaN time is 0. So 180.9f, stored
    // as 180.899994, is 18090, and 0.005 (a hair above the half) is 1.
    static int64_t Centisegundos(double segundos);
    // "mm:ss.cc" below one hour, "hh:mm:ss.cc" from one hour on, into `out`; the length
    // written, as snprintf answers it.
    static int EscreverRelogio(int64_t centisegundos, char* out, int capacidade);
    // "95.25": seconds with two decimals and a point, whatever the device's language.
    static std::string TextoFormulario(int64_t centisegundos);
};

}  // namespace agente
