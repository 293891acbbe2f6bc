// Runs a program of this build the way a user or a script would, and collects what it printed.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lmbtest {

struct ProgramRun {
    int status = -1;        // exit status; -1 when it did not start or ended by a signal
    bool killed = false;    // ended by the SIGKILL that RunOptions::killAfter asked for
    std::string out;        // standard output
    std::string err;        // standard error
    long peakMemoryKiB = 0; // the most memory it held at once (resident)
};

struct RunOptions {
    // "NAME=value" entries added to the environment (replacing a variable of the same name).
    std::vector<std::string> env;
    // Sends SIGKILL after this long if the program is still running.
    std::optional<std::chrono::microseconds> killAfter;
    // Standard output goes here instead of being captured (/dev/full: a disk that is full).
    std::optional<std::filesystem::path> outputTo;
};

// Starts `program` with `args`, standard input on /dev/null, and waits for it. Its output is captured
// through files in `scratch`, so a program that prints a lot never blocks on a full pipe.
ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& scratch, const RunOptions& options = {});

} // namespace lmbtest
