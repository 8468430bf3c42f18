// Reports of a question a player found wrong, sent from a result's detail: one per player,
// result and question, with a reason from a short fixed list. The operator lists them
// (`agente-server admin reports`) and fixes or retires the questions.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage/Connection.h"

namespace agente::server {

class QuestionReports {
public:
    struct Reason {
        std::string_view code;  // what a client sends as `motivo`
        std::string_view text;  // what the operator reads
    };
    // The reasons a report may give, in the order a player is offered them.
    static const std::vector<Reason>& Reasons();
    static const Reason* FindReason(std::string_view code);

    // Records the report; false when this player had already reported this question of this
    // result (nothing is added then). The caller has checked the result and the question.
    static bool Record(Connection& db, int64_t userId, int64_t resultId, int64_t questionId,
                       std::string_view reason, const std::string& now);

    struct Line {
        int64_t questionId = 0;
        std::string region, question, reason, date, nickname;
        int64_t userId = 0, resultId = 0;
    };
    // Every report, question by question (in id order), the oldest first within each.
    static std::vector<Line> List(Connection& db);
    // The operator's listing of List: a heading per question with its count, a line per report.
    static std::string Listing(Connection& db);
};

}  // namespace agente::server
