// Kills a process at random moments while it saves the way the game does (the level move's two
// keys in one transaction, arrays and vectors) and checks that nothing is torn or lost.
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

#include "engine/core/Log.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/data/GameDataSave.hpp"

namespace fs = std::filesystem;

namespace {

int Kills() {
    const char* env = std::getenv("SHARDFALL_STORE_CRASH_KILLS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 30;
}

// Saves n as a level move (both keys), then as an array of 1 + n % 5 copies, then as a 3-vector;
// reports n once all three have returned.
[[noreturn]] void Saver(const fs::path& dir, std::int32_t first, int ackFd) {
    engine::KeyValueStore::SetDataDir(dir);
    for (std::int32_t n = first;; ++n) {
        game::GameDataSave::SaveTogether([&] {
            game::GameDataSave::SetInt("levelClearTime", n);
            game::GameDataSave::SetInt("level", n);
        });
        game::GameDataSave::SetIntArray("cleared", std::vector<int>(std::size_t(1 + n % 5), n));
        const float f = float(n);
        game::GameDataSave::SetVector3("spot", {f, f, f});
        if (write(ackFd, &n, sizeof n) != sizeof n) _exit(3);
    }
}

struct Verdict {
    bool torn = false;
    std::int32_t level = -1;
};

// What a fresh open finds: both level keys alike, the array's count matching its elements, the
// vector's three components alike.
Verdict Inspect(const fs::path& file) {
    Verdict v;
    auto s = engine::KeyValueStore::Open(file);
    if (!s) return {true, -1};
    v.level = s->GetInt("level", -1);
    v.torn = v.level != s->GetInt("levelClearTime", -1);
    const int count = s->GetInt("clearedIntArray", 0);
    if (count > 0) {
        const int m = s->GetInt("clearedIntArray0", -1);
        v.torn = v.torn || count != 1 + m % 5;
        for (int i = 0; i < count; ++i)
            v.torn = v.torn || s->GetInt("clearedIntArray" + std::to_string(i), -2) != m;
    }
    const float x = s->GetFloat("spotVector3X", -1);
    v.torn = v.torn || s->GetFloat("spotVector3Y", -1) != x || s->GetFloat("spotVector3Z", -1) != x;
    return v;
}

TEST(StoreCrashTest, KilledLevelMovesArraysAndVectorsNeverTear) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    char pattern[] = "/tmp/shardfall-savecrash-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const fs::path dir = pattern, file = dir / "prefs.sqlite";
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const int kills = Kills();
    int torn = 0, lost = 0;
    std::int32_t lastAcked = -1;
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Saver(dir, lastAcked + 1, fds[1]);
        }
        close(fds[1]);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(rng));
        std::string buf;
        bool killed = false;
        for (;;) {
            int waitMs = -1;
            if (!killed) {
                const auto left = deadline - std::chrono::steady_clock::now();
                if (left <= std::chrono::steady_clock::duration::zero()) {
                    kill(pid, SIGKILL);
                    killed = true;
                } else {
                    waitMs = int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
                }
            }
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, waitMs) <= 0) continue;
            char chunk[4096];
            const ssize_t got = read(fds[0], chunk, sizeof chunk);
            if (got <= 0) break;
            buf.append(chunk, std::size_t(got));
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        for (std::size_t i = 0; i + sizeof(std::int32_t) <= buf.size(); i += sizeof(std::int32_t))
            std::memcpy(&lastAcked, buf.data() + i, sizeof lastAcked);
        const Verdict v = Inspect(file);
        torn += v.torn;
        lost += lastAcked >= 0 && v.level < lastAcked;
    }
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(lost, 0);
    std::printf(
        "store crash test (level move, arrays, vectors): %d kills, %d saves acknowledged, %d torn, %d lost, "
        "seed %u\n",
        kills, lastAcked + 1, torn, lost, seed);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
