// A process killed at any moment leaves a preference file that opens, holds whole frames only, and
// holds every hand-over the process had seen committed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/preferences.hpp"
#include "support/temp_dir.hpp"

using Platform::PreferenceStore;

namespace {

// Every frame rewrites the same facts about the frame number through several keys and kinds: a
// read-modify-write counter, a key that comes and goes, and every 97th frame a delete-all followed
// by the whole state again.
[[noreturn]] void WriteFramesUntilKilled(const std::string& path, int reportFd) {
    try {
        auto s = PreferenceStore::OpenFile(path);
        int frame = s->GetInt("a");
        std::vector<int> lastFrameOfHandOver{0};
        std::uint64_t reported = 0;
        double realTime = 0.0;
        for (;;) {
            ++frame;
            const int running = s->GetInt("running") + 1;
            if (frame % 97 == 0) s->DeleteAll();
            s->SetInt("a", frame);
            s->SetString("text", std::to_string(frame));
            s->SetFloat("half", static_cast<float>(frame) * 0.5f);
            s->SetInt("running", running);
            if (frame % 2 == 0)
                s->SetInt("even", 1);
            else
                s->DeleteKey("even");
            s->SetInt("b", frame);
            if (frame % 50 == 0)
                s->Flush();
            else
                s->EndFrame(realTime += 1.0 / 60.0);
            while (lastFrameOfHandOver.size() <= s->HandOverCount()) lastFrameOfHandOver.push_back(frame);
            const std::uint64_t committed = s->CommittedCount();
            if (committed > reported) {
                reported = committed;
                const int known = lastFrameOfHandOver[committed];
                if (write(reportFd, &known, sizeof known) != sizeof known) _exit(4);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    } catch (const std::exception&) {
        _exit(3);
    }
}

TEST(SqlitePreferences, KilledProcessLeavesWholeFramesAndEveryCommittedOne) {
    TestSupport::TempDir dir;
    const std::string path = dir.File("save.db");
    std::mt19937 random(20240611);
    int lastFrame = 0;
    int runsWithCommits = 0;
    for (int run = 0; run < 24; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteFramesUntilKilled(path, fds[1]);
        }
        close(fds[1]);
        // Mostly mid-stream; now and then while the file is still being opened or recovered.
        const int delayMs = run % 4 == 3 ? std::uniform_int_distribution(0, 3)(random)
                                         : std::uniform_int_distribution(20, 150)(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        int known = 0, value = 0;
        while (read(fds[0], &value, sizeof value) == sizeof value) known = value;
        close(fds[0]);
        runsWithCommits += known > 0;

        auto s = PreferenceStore::OpenFile(path);
        const int a = s->GetInt("a");
        ASSERT_EQ(s->GetInt("b"), a) << "half a frame was saved";
        if (a > 0) {
            ASSERT_EQ(s->GetString("text"), std::to_string(a));
            ASSERT_EQ(s->GetFloat("half"), static_cast<float>(a) * 0.5f);
            ASSERT_EQ(s->HasKey("even"), a % 2 == 0);
            ASSERT_EQ(s->GetInt("running"), a);
        }
        ASSERT_GE(a, known) << "a hand-over reported committed is missing";
        ASSERT_GE(a, lastFrame) << "saved frames went backwards";
        lastFrame = a;
    }
    EXPECT_GE(runsWithCommits, 8);
}

}  // namespace
