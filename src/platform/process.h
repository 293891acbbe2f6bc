// Starting outside programs from the standard-C++ layers and the console tools (the Qt layers use
// QProcess so that their event loop keeps running).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The program's path when `name` is found in PATH (or is itself a path to an executable file).
std::optional<std::filesystem::path> findProgram(const std::string& name);

// Runs argv[0] (searched in PATH) with its standard streams on /dev/null and waits for it. The exit
// status, or nothing when it could not be started or ended by a signal.
std::optional<int> runProgram(const std::vector<std::string>& argv);

struct ProgramOutput {
    int status = 0;
    std::string out; // standard output, at most the bytes asked for
};

// Runs argv[0] as runProgram does, with standard output collected (up to `maxBytes`; the rest is
// read and dropped) and standard error on /dev/null. Nothing when it could not be started or ended
// by a signal.
std::optional<ProgramOutput> runProgramForOutput(const std::vector<std::string>& argv, std::size_t maxBytes);

} // namespace platform
