// The e-mail rule shared by login and registration: no white space, exactly one "@" with
// something before it, and after it a dot with something on each side. A plain scanner.
#pragma once
#include <string_view>

namespace agente {

class EmailRule {
public:
    // True for text of the form local@domain where neither part holds "@" or white space, the
    // local part is not empty, and the domain holds a dot that is neither its first nor its last
    // character ("a@b.c", "a@b..c", "a@.b.c"; not "a@b.", "a@.b", "a@bc", "a@@b.c", "a b@c.d").
    static bool IsValidEmail(std::string_view email);
};

}  // namespace agente
