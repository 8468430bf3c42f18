// Reachability's override, and the system browser opener's refusal of what is not a web address.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/app/ServiceSet.h"
#include "engine/net/Reachability.h"
#include "engine/net/UrlOpener.h"

using engine::Reachability;
using engine::ServiceSet;
using engine::Status;
using engine::SystemUrlOpener;
using engine::UrlOpener;

namespace {

// Exercises two services a run can have replaced: whether the network is reachable, and what opens
// a web address. An override or a given opener belongs to one ServiceSet, so the tests build a
// second set and check that it keeps the default. For the system opener, CheckUrl decides what may
// be opened, Open starts the helper, and LastOpenState is then polled for how the helper ended.
TEST(ReachabilityTest, OverrideForcesTheRunsAnswerUntilCleared) {
    // Taken first because the machine running the test may be offline; the later checks compare
    // with this value instead of assuming a network.
    const bool real = Reachability::CheckInterfaces();
    ServiceSet run;
    ServiceSet other;
    Reachability& reachability = run.Services().reachability;
    reachability.SetOverride(false);
    EXPECT_FALSE(reachability.IsReachable());
    EXPECT_EQ(other.Services().reachability.IsReachable(), real) << "another run is not forced";
    reachability.SetOverride(true);
    EXPECT_TRUE(reachability.IsReachable());
    EXPECT_EQ(reachability.Override(), true);
    // Clearing differs from forcing false: an empty override hands the answer back to the
    // interface check.
    reachability.SetOverride(std::nullopt);
    EXPECT_EQ(reachability.Override(), std::nullopt);
    EXPECT_EQ(reachability.IsReachable(), real);
}

TEST(UrlOpenerTest, SystemBrowserRefusesWhatIsNotAWebAddress) {
    // Only refusals go through Open here: an accepted URL would start a browser.
    SystemUrlOpener browser;
    // Beside other schemes, the list holds strings starting with a dash, which a command-line
    // helper could take for options, and addresses with no host, a space or a line break.
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/x", "mailto:a@b.pt",
          "--help", "-a http://x", "www.example.com/x", "http://", "https:// example.com",
          "https://example.com/a b", "https://example.com/\nx", "http:/example.com", ""}) {
        SCOPED_TRACE(url);
        // An ASSERT, so a URL that CheckUrl wrongly accepts ends the test before Open could start
        // a browser with it.
        ASSERT_FALSE(UrlOpener::CheckUrl(url).ok);
        Status s = browser.Open(url);
        EXPECT_FALSE(s.ok);
        EXPECT_FALSE(s.message.empty());
    }
    for (const char* url : {"https://127.0.0.1:8787/api/paypal_checkout.php?order_id=AB12",
                            "HTTP://localhost/x", "https://example.com"}) {
        EXPECT_TRUE(UrlOpener::CheckUrl(url).ok) << url;
    }
}

// A stand-in xdg-open on PATH that ends as told: the opener learns from its exit status whether a
// browser took the address (a desktop without one makes xdg-open fail after it started).
TEST(UrlOpenerTest, TheHelpersExitStatusSaysWhetherTheBrowserOpened) {
    // A writable array, because mkdtemp replaces the X characters in place with the name it made.
    char dirTemplate[] = "/tmp/agente-xdg-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    const char* oldPath = std::getenv("PATH");
    // Copied at once, since the setenv below may invalidate the pointer getenv returned.
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", (dir + ":" + saved).c_str(), 1);
    struct Case {
        const char* script;
        UrlOpener::OpenState expected;
        const char* why;
    };
    for (const Case& c : {Case{"exit 3", UrlOpener::OpenState::Failed, "código 3"},
                          Case{"exit 0", UrlOpener::OpenState::Opened, ""}}) {
        SCOPED_TRACE(c.script);
        {
            // The inner block closes the file before it is run; until then the text may be
            // unflushed, and Linux refuses to execute a file open for writing.
            std::ofstream script(dir + "/xdg-open");
            script << "#!/bin/sh\n" << c.script << "\n";
        }
        chmod((dir + "/xdg-open").c_str(), 0700);
        SystemUrlOpener browser;
        // Succeeds for the script that exits with 3 as well: Open reports that the helper started,
        // and its outcome comes later through LastOpenState.
        ASSERT_TRUE(browser.Open("http://127.0.0.1:1/checkout").ok);
        std::string why;
        UrlOpener::OpenState state = UrlOpener::OpenState::Pending;
        // Waits in steps of 10 ms, about 5 s at most, and a helper still pending after that fails
        // the check below.
        for (int i = 0; i < 500 && state == UrlOpener::OpenState::Pending; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            state = browser.LastOpenState(&why);
        }
        EXPECT_EQ(state, c.expected);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // Asked again, it keeps what it learnt.
        EXPECT_EQ(browser.LastOpenState(), c.expected);
    }
    setenv("PATH", saved.c_str(), 1);
    // The script must go first, as rmdir removes only an empty directory.
    unlink((dir + "/xdg-open").c_str());
    rmdir(dir.c_str());
}

TEST(UrlOpenerTest, AGivenOpenerReplacesTheBrowserForItsRunOnly) {
    struct Recorder : UrlOpener {
        std::vector<std::string> opened;
        Status Open(const std::string& url) override {
            opened.push_back(url);
            return Status::Ok();
        }
    } recorder;
    // The set uses the recorder without owning it: it is a local declared earlier, so it outlives
    // the set.
    ServiceSet withRecorder(nullptr, &recorder);
    EXPECT_TRUE(withRecorder.Services().urls.Open("https://example.com/checkout").ok);
    EXPECT_EQ(recorder.opened, std::vector<std::string>{"https://example.com/checkout"});
    ServiceSet plain;
    EXPECT_NE(&plain.Services().urls, &recorder);
    EXPECT_NE(dynamic_cast<SystemUrlOpener*>(&plain.Services().urls), nullptr);
}

}  // namespace
