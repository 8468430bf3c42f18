// The preference store survives kill -9 at any moment of a save: a child process saves two
// linked values in a loop and is killed at a random moment, again and again; every reopen reads
// one whole save (the two values agree), never a broken or older one than seen before.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/storage/Preferences.h"
#include "tests/support/TempDir.h"

namespace {

std::string Block(long n) {
    return std::string(2048, char('a' + n % 26)) + ":" + std::to_string(n);
}

[[noreturn]] void SaveForever(const std::string& path, long from) {
    engine::Preferences p;
    if (!p.Open(path)) _exit(3);
    for (long n = from;; ++n) {
        p.SetString("contador", std::to_string(n));
        p.SetString("bloco", Block(n));
        if (!p.Save()) _exit(4);
    }
}

TEST(PreferencesKill, EveryReopenAfterAKillReadsOneWholeSave) {
    testsupport::TempDir dir("agente-prefs-kill");
    const std::string path = dir.File("preferences.db");
    std::mt19937 random(12345);
    constexpr int kRounds = 40;
    long seen = 0;
    int kills = 0, reopens = 0, broken = 0;
    for (int round = 0; round < kRounds; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(path, seen + 1);
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
        ++kills;

        engine::Preferences p;
        ASSERT_TRUE(p.Open(path)) << "round " << round;
        ++reopens;
        std::string counter = p.GetString("contador", "0");
        long n = -1;
        auto [end, ec] = std::from_chars(counter.data(), counter.data() + counter.size(), n);
        bool whole = ec == std::errc() && end == counter.data() + counter.size() && n >= seen &&
                     (n == 0 || p.GetString("bloco") == Block(n));
        if (!whole) ++broken;
        EXPECT_TRUE(whole) << "round " << round << ": contador=" << counter;
        seen = std::max(seen, n);
    }
    std::printf("preferences kill loop: %d kills, %d reopens, %d broken, %ld saves seen\n", kills,
                reopens, broken, seen);
    EXPECT_GT(seen, 0) << "no save finished before a kill: the loop tested nothing";
}

}  // namespace
