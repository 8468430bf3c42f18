// The date-of-birth lists.
#include "game/account/DataNascimentoListas.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/LocalDateTime.h"
#include "engine/util/Text.h"

namespace agente {
namespace {

// Fills the year, month and day lists of a date of birth, and works out an age and a date text
// from plain numbers. The lists come from Numeros, which counts up or down by the sign of step, so
// step must not be zero. AtualizarDias rebuilds the days from the chosen month and year.
std::vector<std::string> Numeros(int from, int to, int step) {
    std::vector<std::string> out;
    for (int v = from; step > 0 ? v <= to : v >= to; v += step) out.push_back(std::to_string(v));
    return out;
}

}  // namespace

void DataNascimentoListas::PreencherAnos(engine::Dropdown* ano, int anoAtual) {
    if (!ano) return;
    ano->SetOptions(Numeros(anoAtual - kIdadeMinima, anoAtual - kIdadeMaxima, -1));
    ano->SetValueWithoutNotify(0);
}

void DataNascimentoListas::PreencherMeses(engine::Dropdown* mes) {
    if (!mes) return;
    mes->SetOptions(Numeros(1, 12, 1));
    mes->SetValueWithoutNotify(0);
}

std::optional<int> DataNascimentoListas::AnoEscolhido(const engine::Dropdown* ano) {
    if (!ano) return std::nullopt;
    std::string text(engine::Trim(ano->CaptionText()));
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed caption must be a positive number: "1990" reads, while "1990a" stops
    // before the end and gives no year.
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

void DataNascimentoListas::AtualizarDias(engine::Dropdown* dia, engine::Dropdown* mes,
                                         engine::Dropdown* ano) {
    if (!dia || !mes || !ano) return;
    int escolhido = dia->Value();
    std::optional<int> year = AnoEscolhido(ano);
    // The month list starts at index 0 for January, hence the + 1.
    int dias = year ? engine::DaysInMonth(*year, mes->Value() + 1) : 0;
    // A year that is not a number keeps every day; the save's date check refuses it.
    if (dias <= 0) dias = 31;
    dia->SetOptions(Numeros(1, dias, 1));
    // Keeps the chosen day where it still exists. With the 31st chosen (index 30) and a change to
    // February 2023, 28 days remain, so the index becomes 27, the 28th.
    dia->SetValueWithoutNotify(std::clamp(escolhido, 0, dias - 1));
}

int DataNascimentoListas::Idade(int ano, int mes, int dia, int anoHoje, int mesHoje, int diaHoje) {
    int idade = anoHoje - ano;
    // Today moved back by that many years (29 February becomes the 28th in a common year).
    int diaComparado = std::min(diaHoje, engine::DaysInMonth(ano, mesHoje));
    // Takes a year off while the birthday is still to come: born 2000-03-15 and today 2024-03-14
    // gives 24, then 23.
    if (std::tie(mes, dia) > std::tie(mesHoje, diaComparado)) --idade;
    return idade;
}

std::string DataNascimentoListas::FormatarData(int ano, int mes, int dia) {
    // Pads with zeros but never cuts, so 2001, 3, 7 gives "2001-03-07".
    auto digitos = [](int valor, size_t largura) {
        std::string t = std::to_string(valor);
        return t.size() < largura ? std::string(largura - t.size(), '0') + t : t;
    };
    return digitos(ano, 4) + "-" + digitos(mes, 2) + "-" + digitos(dia, 2);
}

}  // namespace agente
