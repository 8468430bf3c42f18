// A UFO of a fair mission as the server drew it: its number (1 to 8) and where it stands, in
// degrees (north and east positive), mapped on the planet as data/flight.txt says.
#pragma once
#include <cstdint>

#include "engine/json/JsonMapper.h"

namespace agente {

struct JogoJustoUfo {
    int32_t indice = 0;
    double latitude = 0;
    double longitude = 0;

    static constexpr auto Fields() {
        using R = JogoJustoUfo;
        return engine::JsonFields(engine::Field("indice", &R::indice),
                                  engine::Field("latitude", &R::latitude),
                                  engine::Field("longitude", &R::longitude));
    }
};

}  // namespace agente
