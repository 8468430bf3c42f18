// The date-of-birth lists of the registration and profile forms (the registration's rules):
// years from 18 to 100 years back, newest first; months 1 to 12; the days of the chosen month and
// year, keeping the chosen day within range; and the age rule.
#pragma once
#include <optional>
#include <string>

#include "engine/ui/Dropdown.h"

namespace agente {

class DataNascimentoListas {
public:
    static constexpr int kIdadeMinima = 18;
    static constexpr int kIdadeMaxima = 100;

    // Fills the year list for `anoAtual` and selects the first option (silently).
    static void PreencherAnos(engine::Dropdown* ano, int anoAtual);
    // Fills "1" to "12" and selects the first (silently).
    static void PreencherMeses(engine::Dropdown* mes);
    // Only when all three lists exist: the day list becomes "1" to the days of the chosen month
    // in the chosen year, with the chosen index kept and clamped (silently).
    static void AtualizarDias(engine::Dropdown* dia, engine::Dropdown* mes, engine::Dropdown* ano);
    // The chosen year option read as a number; nothing without the list or for other text.
    static std::optional<int> AnoEscolhido(const engine::Dropdown* ano);
    // Full years from the birth date to today; a birthday today counts as reached.
    static int Idade(int ano, int mes, int dia, int anoHoje, int mesHoje, int diaHoje);
    // The date as the server takes it: "yyyy-MM-dd".
    static std::string FormatarData(int ano, int mes, int dia);
};

}  // namespace agente
