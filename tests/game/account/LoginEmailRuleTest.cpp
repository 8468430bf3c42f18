// The e-mail rule of the login and registration forms, case by case.
#include <gtest/gtest.h>

#include "game/account/EmailRule.h"

using agente::EmailRule;

TEST(EmailRule, AcceptsAndRefusesByThePattern) {
    struct Case {
        const char* email;
        bool valid;
    };
    const Case cases[] = {
        {"agente@orbital.pt", true},
        {"A.B+c@Sub.Dominio.PT", true},
        {"a@b.c", true},
        {"a@b..c", true},           // the dot need not be the only one
        {"a@.b.c", true},           // a later dot has characters on both sides
        {"joão@correio.pt", true},  // letters beyond ASCII are not white space
        {"", false},
        {"agente", false},
        {"agente@orbital", false},   // no dot after the "@"
        {"agente@orbital.", false},  // nothing after the dot
        {"agente@.pt", false},       // nothing before the dot
        {"@orbital.pt", false},      // nothing before the "@"
        {"a@@orbital.pt", false},    // two "@"
        {"a@b@orbital.pt", false},
        {"a b@orbital.pt", false},  // white space anywhere
        {"ab@orbi tal.pt", false},
        {" ab@orbital.pt", false},  // the rule itself does not trim
        {"ab@orbital.pt\n", false},
        {"ab@orbital.pt\t", false},
        {"ab\xC2\xA0@orbital.pt", false},      // no-break space
        {"ab@orbital\xE2\x80\x83.pt", false},  // em space
    };
    for (const Case& c : cases) EXPECT_EQ(EmailRule::IsValidEmail(c.email), c.valid) << c.email;
}
