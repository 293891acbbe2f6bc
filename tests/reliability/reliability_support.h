// What the failing-disk and kill tests share: the programs they run, the fixtures they save, and the
// two outcomes a save may have ("saved, and the file reads back complete" or "refused, and the old
// file untouched with nothing beside it").
#pragma once

#include "project/project_file.h"
#include "support/run_program.h"
#include "support/temp_home.h"

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace reliability {

namespace fs = std::filesystem;

inline fs::path testsDir()
{
    return LMB_TESTS_BIN_DIR;
}
inline fs::path faultShim()
{
    return testsDir() / "lmb_fault_shim.so";
}
inline fs::path saveProgram()
{
    return testsDir() / "lmb_test_save";
}

inline std::set<std::string> namesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

inline std::string randomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(rng());
    return s;
}

// TForm "Form1" with a caption and one button.
std::string smallForm();

// A project saved at `path` with embedded files of the given total size (text that compresses,
// noise that does not), and a script that compiles.
void saveSampleProject(const lmbtest::TempHome& home, const fs::path& path, size_t embeddedBytes,
                       const std::string& caption);

// Everything a project file holds but its save stamp, read back through the project reader; empty
// when the file is not a complete project.
std::string projectContent(const fs::path& path);

} // namespace reliability
