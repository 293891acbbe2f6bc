// Exporting a project with 200 MB of embedded files (already compressed media) as a single
// executable, against cp copying the same bytes (the runtime and the project file) into a folder.
// Target: within 1.3x of cp. No packer and no bundled libraries: the copy and the append are timed.
//
//   bench_export [MEGABYTES]     (default 200)
#include "bench_common.h"
#include "export/export_command.h"
#include "project/project_file.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct QuietLog final : exporting::ExportLog {
    int errors = 0;
    void add(exporting::LogKind kind, const std::string& text) override
    {
        if (kind == exporting::LogKind::Error) {
            ++errors;
            std::fprintf(stderr, "%s\n", text.c_str());
        }
    }
    void setSummary(const std::string&, const std::string&) override {}
};

int run(const std::vector<std::string>& args)
{
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int st = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &st, 0);
    return st;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
    const fs::path root = bench::scratchFolder("bench_export");
    const fs::path embedded = root / "embedded";
    fs::create_directories(embedded);
    std::mt19937 rng(7);
    std::string chunk(1 << 20, '\0');
    for (size_t file = 0; file < 4; ++file) {
        std::ofstream out(embedded / ("media" + std::to_string(file) + ".jpg"), std::ios::binary);
        for (size_t i = file; i < mb; i += 4) {
            for (size_t k = 0; k + 4 <= chunk.size(); k += 4) {
                const uint32_t v = rng();
                std::memcpy(&chunk[k], &v, 4);
            }
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        }
    }
    project::Project p;
    p.lines = {"begin", "end."};
    p.embeddedDir = embedded;
    const fs::path projectFile = root / "Big.lmb";
    {
        project::SaveOptions o;
        o.programVersion = "2.0";
        project::Progress progress;
        project::writeProjectFile(projectFile, p, "begin\nend.", o, progress);
    }
    fs::remove_all(embedded);

    exporting::ExportProject project;
    project.file = projectFile;
    project.scriptLines = p.lines;
    exporting::ExportOptions options;
    options.prefix = "Big";
    options.folder = (root / "cd").string();
    options.runtime = exporting::RuntimeChoice::Custom;
    options.runtimePath = LMB_RUNTIME_PATH;
    options.singleExe = true;
    options.compress = false;
    options.bundleLibraries = false;
    options.createAutorunInf = true;
    exporting::PlainPackerRunner packer;
    const auto clean = [&] { fs::remove_all(root / "cd"); };

    // The two alternate, so both meet the same load on the machine; the best of each is kept.
    // For reference: the shell's way to make one file of the two (the project lands at the runtime's
    // end, as in a single executable, where the kernel's in-place copy is slower than at offset 0).
    double cp = 1e30, cat = 1e30, exported = 1e30;
    int failures = 0;
    for (int i = 0; i < 5; ++i) {
        cp = std::min(cp, bench::bestOf(
                              1,
                              [&] {
                                  fs::create_directories(root / "cd");
                                  run({"cp", LMB_RUNTIME_PATH, projectFile.string(), (root / "cd").string()});
                              },
                              clean));
        cat = std::min(cat, bench::bestOf(
                                1,
                                [&] {
                                    fs::create_directories(root / "cd");
                                    run({"sh", "-c", "cat \"$0\" \"$1\" > \"$2\"", LMB_RUNTIME_PATH,
                                         projectFile.string(), (root / "cd" / "Big.exe").string()});
                                },
                                clean));
        exported = std::min(exported, bench::bestOf(
                                          1,
                                          [&] {
                                              QuietLog log;
                                              const auto result =
                                                  exporting::exportProject(project, options, log, packer);
                                              failures += result.succeeded ? 0 : 1;
                                          },
                                          clean));
    }
    std::printf("%zu MB project (%.1f MB file) and the runtime (%.1f MB)\n", mb,
                double(fs::file_size(projectFile)) / 1048576,
                double(fs::file_size(LMB_RUNTIME_PATH)) / 1048576);
    std::printf("cp       %8.3f s\ncat      %8.3f s   %.2fx\nexport   %8.3f s   %.2fx of cp%s\n", cp, cat,
                cat / cp, exported, exported / cp, failures ? "   (the export FAILED)" : "");
    fs::remove_all(root);
    return failures ? 1 : 0;
}
