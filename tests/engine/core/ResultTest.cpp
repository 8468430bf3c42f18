// The early return of failures: TRY hands the first failure's message to the caller, whether the
// caller returns Status or Result<T>, and lets successes through to the next step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace {

using engine::Result;
using engine::Status;

// Runs the steps in order; each one is evaluated once and logged.
struct Steps {
    std::vector<Status> outcomes;
    std::vector<size_t> ran;
    Status Step(size_t i) {
        ran.push_back(i);
        return outcomes[i];
    }
    Result<int> Parsed(size_t i) {
        ran.push_back(i);
        return outcomes[i] ? Result<int>::Ok(int(i) * 10) : Result<int>::Fail(outcomes[i].message);
    }
};

Status AllSteps(Steps& s) {
    TRY(s.Step(0));
    TRY(s.Parsed(1));
    TRY(s.Step(2));
    return Status::Ok();
}

Result<int> Sum(Steps& s) {
    Result<int> first = s.Parsed(0);
    TRY(first);
    TRY(s.Step(1));
    Result<int> last = s.Parsed(2);
    TRY(last);
    return Result<int>::Ok(*first + *last);
}

TEST(ResultTest, TryReturnsTheFirstFailureAndRunsNothingAfterIt) {
    const struct {
        std::vector<Status> outcomes;
        std::vector<size_t> ran;
        const char* message;  // nullptr: success
    } cases[] = {
        {{Status::Ok(), Status::Ok(), Status::Ok()}, {0, 1, 2}, nullptr},
        {{Status::Fail("zero"), Status::Ok(), Status::Ok()}, {0}, "zero"},
        {{Status::Ok(), Status::Fail("one"), Status::Fail("two")}, {0, 1}, "one"},
        {{Status::Ok(), Status::Ok(), Status::Fail("two")}, {0, 1, 2}, "two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "all pass");
        Steps forStatus{c.outcomes, {}};
        Status status = AllSteps(forStatus);
        EXPECT_EQ(forStatus.ran, c.ran);
        EXPECT_EQ(status.ok, c.message == nullptr);
        EXPECT_EQ(status.message, c.message ? c.message : "");

        Steps forResult{c.outcomes, {}};
        Result<int> sum = Sum(forResult);
        EXPECT_EQ(forResult.ran, c.ran);
        ASSERT_EQ(sum.ok(), c.message == nullptr);
        if (sum)
            EXPECT_EQ(*sum, 20);
        else
            EXPECT_EQ(sum.message, c.message);
    }
}

}  // namespace
