// Packing test projects with lmbtool; see packed_project.h.
#include "support/packed_project.h"

#include "support/run_program.h"
#include "support/temp_home.h"

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace lmbtest {
namespace {

// Creates any missing parent folders first, so names with subfolders under embedded/ work, and
// writes the bytes in binary mode unchanged.
void write(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace

fs::path packProject(const fs::path& dir, const std::string& name, const ProjectSource& source)
{
    const fs::path folder = dir / (name + ".src");
    write(folder / "form.dfm", source.form);
    write(folder / "script.pas", source.script);
    for (const auto& [file, bytes] : source.embedded)
        write(folder / "embedded" / file, bytes);
    const fs::path out = dir / (name + ".lmb");
    // lmbtool runs with `dir` as scratch for its captured output; its error text comes before its
    // standard output in the exception.
    const ProgramRun r = runProgram(distDir() / "lmbtool", {"pack", folder.string(), out.string()}, dir);
    if (r.status != 0)
        throw std::runtime_error("lmbtool pack failed: " + r.err + r.out);
    return out;
}

} // namespace lmbtest
