// Kills a writing process at random moments and checks that every write it acknowledged is there.
// SHARDFALL_STORE_CRASH_KILLS sets the number of kills (scripts/store-crash-soak.sh runs many).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "StoreTestDir.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/KeyValueStore.hpp"

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

// Each number n is written under its own key, in a kind chosen by n, and then as "last".
std::string KeyOf(std::int32_t n) {
    // Appended, not "k" + ...: GCC 12 at -O3 reports inserting before a string as an overflow
    // (a false positive, GCC bug 105329).
    std::string key = "k";
    return key += std::to_string(n);
}

void WriteNumber(KeyValueStore& s, std::int32_t n) {
    switch (n % 3) {
        case 0:
            s.SetInt(KeyOf(n), n);
            break;
        case 1:
            s.SetFloat(KeyOf(n), static_cast<float>(n) + 0.5f);
            break;
        default:
            s.SetString(KeyOf(n), "value " + std::to_string(n));
            break;
    }
    s.SetInt("last", n);
}

bool HasNumber(const KeyValueStore& s, std::int32_t n) {
    switch (n % 3) {
        case 0:
            return s.GetInt(KeyOf(n), -1) == n;
        case 1:
            return s.GetFloat(KeyOf(n), -1) == static_cast<float>(n) + 0.5f;
        default:
            return s.GetString(KeyOf(n)) == "value " + std::to_string(n);
    }
}

// The writer: opens the store itself (never across the fork) and reports each number once both
// of its writes have returned. Runs until killed.
[[noreturn]] void Writer(const fs::path& file, std::int32_t first, int ackFd) {
    auto s = KeyValueStore::Open(file);
    if (!s) _exit(2);
    for (std::int32_t n = first;; ++n) {
        WriteNumber(*s, n);
        if (write(ackFd, &n, sizeof n) != sizeof n) _exit(3);
    }
}

int KillCount() {
    const char* env = std::getenv("SHARDFALL_STORE_CRASH_KILLS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 30;
}

TEST(StoreCrashTest, KilledWriterLosesNoAcknowledgedWrite) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    store_test::TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    const int kills = KillCount();
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    // Mostly mid-stream, sometimes while the writer is still opening the file.
    std::uniform_int_distribution<int> delayUs(0, 20000);
    SCOPED_TRACE("seed " + std::to_string(seed));

    std::vector<std::int32_t> acked;
    std::int32_t next = 0;
    int killedBeforeFirstAck = 0;
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Writer(file, next, fds[1]);
        }
        close(fds[1]);

        // Read acknowledgements until the moment comes, then kill and take the ones already sent.
        // Every other round counts the moment from the first acknowledgement, so a slow disk still
        // sees kills mid-stream.
        std::string buf;
        const auto delay = std::chrono::microseconds(delayUs(rng));
        const bool fromFirstAck = round % 2 == 1;
        auto deadline = std::chrono::steady_clock::now() + (fromFirstAck ? std::chrono::seconds(20) : delay);
        bool killed = false, armed = !fromFirstAck;
        for (;;) {
            if (!armed && buf.size() >= sizeof(std::int32_t)) {
                deadline = std::chrono::steady_clock::now() + delay;
                armed = true;
            }
            int waitMs = 0;
            if (!killed) {
                const auto left = deadline - std::chrono::steady_clock::now();
                if (left <= std::chrono::steady_clock::duration::zero()) {
                    kill(pid, SIGKILL);
                    killed = true;
                } else {
                    waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
                }
            }
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, killed ? -1 : waitMs) <= 0) continue;
            char chunk[4096];
            const ssize_t got = read(fds[0], chunk, sizeof chunk);
            if (got <= 0) break;  // every copy of the write end is gone: the writer is dead
            buf.append(chunk, static_cast<std::size_t>(got));
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended by itself: " << status;

        const std::size_t before = acked.size();
        for (std::size_t i = 0; i + sizeof(std::int32_t) <= buf.size(); i += sizeof(std::int32_t)) {
            std::int32_t n;
            std::memcpy(&n, buf.data() + i, sizeof n);
            acked.push_back(n);
        }
        if (acked.size() == before) ++killedBeforeFirstAck;
        if (!acked.empty()) next = acked.back() + 1;

        // After every kill the file opens as it is (nothing moved aside) and "last" is not behind.
        engine::LogCapture log;
        auto s = KeyValueStore::Open(file);
        ASSERT_NE(s, nullptr) << "round " << round;
        EXPECT_EQ(log.lines(), std::vector<std::string>{}) << "round " << round;
        if (!acked.empty()) {
            EXPECT_GE(s->GetInt("last", -1), acked.back()) << "round " << round;
        }
    }

    ASSERT_FALSE(acked.empty()) << "the writer never acknowledged a write";
    auto s = KeyValueStore::Open(file);
    ASSERT_NE(s, nullptr);
    std::size_t missing = 0;
    for (std::int32_t n : acked) missing += !HasNumber(*s, n);
    EXPECT_EQ(missing, 0u);
    std::printf(
        "store crash test: %d kills (%d before the first acknowledgement), %zu acknowledged numbers "
        "(2 writes each), %zu missing, seed %u\n",
        kills, killedBeforeFirstAck, acked.size(), missing, seed);
}

}  // namespace
