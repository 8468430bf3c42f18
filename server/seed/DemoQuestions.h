// The demo question bank: real, checked facts in European Portuguese, at least eight per region
// for all twelve regions, with the right answer spread over A, B and C.
#pragma once
#include <vector>

namespace agente::server {

struct DemoQuestion {
    const char* regiao;
    const char* pergunta;
    const char* a;
    const char* b;
    const char* c;
    int certa;  // 1 = A, 2 = B, 3 = C
};

class DemoQuestions {
public:
    static const std::vector<DemoQuestion>& All();
};

}  // namespace agente::server
