// The kept start id, stored as "idUsuario:idPremio:id" under one key.
#include "game/missions/PedidoInicio.h"

#include <cstdint>
#include <random>

#include "engine/storage/Preferences.h"

namespace agente {

namespace {

// Keeps one start id under a single preference key, prefixed with the user and prize it belongs
// to. ObterOuCriar returns the stored id while the prefix matches and otherwise overwrites it with
// a fresh one. Pendente makes the same test without writing, and Esquecer deletes the key
// whichever pair owns it.
std::string Dono(int idUsuario, int idPremio) {
    return std::to_string(idUsuario) + ":" + std::to_string(idPremio) + ":";
}

// 32 hex digits from the system's entropy source: ids of two starts never meet.
std::string NovoId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device entropia;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        uint32_t bits = entropia();
        for (int j = 0; j < 8; ++j, bits >>= 4) id += kHex[bits & 0xF];
    }
    return id;
}

}  // namespace

std::string PedidoInicio::ObterOuCriar(engine::Preferences& prefs, int idUsuario, int idPremio) {
    std::string dono = Dono(idUsuario, idPremio);
    std::string guardado = prefs.GetString(kChave, "");
    // The prefix ends in a colon, so prize 1 does not match prize 12: "7:1:" and "7:12:" differ at
    // the fourth character. The size test rejects a prefix with no id behind it.
    if (guardado.size() > dono.size() && guardado.compare(0, dono.size(), dono) == 0)
        return guardado.substr(dono.size());
    std::string id = NovoId();
    prefs.SetString(kChave, dono + id);
    prefs.SaveOrLog();
    return id;
}

bool PedidoInicio::Pendente(const engine::Preferences& prefs, int idUsuario, int idPremio) {
    std::string dono = Dono(idUsuario, idPremio);
    std::string guardado = prefs.GetString(kChave, "");
    return guardado.size() > dono.size() && guardado.compare(0, dono.size(), dono) == 0;
}

void PedidoInicio::Esquecer(engine::Preferences& prefs) {
    if (!prefs.HasKey(kChave)) return;
    prefs.DeleteKey(kChave);
    prefs.SaveOrLog();
}

}  // namespace agente
