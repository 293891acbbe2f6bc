// The helper that removes the runtime's temporary folder: started before the folder exists, it still
// removes it when the runtime ends at any moment after; released, it leaves a folder it was told is
// not the runtime's alone.
#include "platform/temp_folder_guard.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs `body` in a child process (the guard is per process) and waits for it to end.
template <typename Body> void inChild(Body body)
{
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
}

bool goneWithin(const fs::path& p, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (!fs::exists(p))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !fs::exists(p);
}

fs::path scratch(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    const fs::path p = fs::path(tmp && *tmp ? tmp : "/tmp") / (name + std::to_string(::getpid()));
    fs::remove_all(p);
    return p;
}

} // namespace

TEST(TemporaryFolderGuard, RemovesAFolderMadeAfterItStartedAndSparesAReleasedOne)
{
    const fs::path made = scratch("guard-made-");
    inChild([&] {
        if (!platform::guardTemporaryFolder(made))
            ::_exit(1);
        fs::create_directories(made / "embedded");
        std::ofstream(made / "embedded" / "file.bin") << "x";
        // ends here without removing anything itself, as a killed runtime would
    });
    EXPECT_TRUE(goneWithin(made, std::chrono::seconds(10)));

    const fs::path others = scratch("guard-others-");
    fs::create_directories(others);
    inChild([&] {
        if (!platform::guardTemporaryFolder(others))
            ::_exit(1);
        platform::releaseTemporaryFolderGuard(); // making it failed: the name was taken
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(fs::exists(others));
    fs::remove_all(others);
}
