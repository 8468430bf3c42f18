// The question bank: multiple-choice questions (A, B, C) filed under the twelve regions of the
// planet, named as the client's bank names them ("Oceano Atlântico", "América do Sul", ...).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/Result.h"
#include "server/storage/Connection.h"

namespace agente::server {

struct Question {
    int64_t id = 0;
    std::string localizacao;
    std::string pergunta;
    std::string hipotese1;
    std::string hipotese2;
    std::string hipotese3;
    int certa = 1;  // 1, 2 or 3 for A, B, C
};

class QuestionBank {
public:
    static const std::vector<std::string>& Regions();
    static bool IsRegion(std::string_view name);

    static std::vector<Question> All(Connection& db);
    static std::optional<Question> Find(Connection& db, int64_t id);
    // The right answer (1 to 3) of each of `ids` the bank knows, in one statement.
    static std::map<int64_t, int> RightAnswers(Connection& db, const std::vector<int64_t>& ids);
    // Checks and stores a question; a question whose text already exists is left as it is.
    static Result<int64_t> Add(Connection& db, const Question& q);
};

}  // namespace agente::server
