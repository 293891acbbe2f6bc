// EXE2LMB on a 500 MB single executable against cp of the same file, medians of alternating runs:
// once with the project starting on a page boundary and once a few bytes past one (runtimes come
// in any size). Target: at most 1.1x cp whatever the offset. EXE2LMB flushes its output to the
// disk before it takes its name, which cp does not; the row against "cp, then sync" shows what that
// flush costs on the machine at hand.
//
//   bench_exe2lmb [MEGABYTES]     (default 500)
#include "bench_common.h"
#include "export/single_executable.h"

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

int run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int st = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &st, 0);
    posix_spawn_file_actions_destroy(&actions);
    return st;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 500;
    const fs::path root = bench::scratchFolder("bench_exe2lmb");
    std::mt19937 rng(5);
    bench::tableHead("EXE2LMB: a " + std::to_string(mb) + " MB single executable");
    const struct {
        const char* what;
        size_t runtimeBytes;
    } layouts[] = {{"on a page boundary", size_t(4) << 20},
                   {"1234 bytes past one", (size_t(4) << 20) + 1234}};
    for (const auto& layout : layouts) {
        std::string runtime(layout.runtimeBytes, '\0');
        for (auto& c : runtime)
            c = static_cast<char>(rng());
        std::fill(runtime.begin() + 46, runtime.begin() + 54, '\0');
        const fs::path exe = root / "app.exe";
        bench::writeFile(exe, runtime);
        {
            std::string payload(1 << 20, '\0');
            std::ofstream out(root / "p.lmb", std::ios::binary);
            for (size_t i = 0; i < mb; ++i) {
                for (auto& c : payload)
                    c = static_cast<char>(rng());
                out.write(payload.data(), static_cast<std::streamsize>(payload.size()));
            }
        }
        exporting::AppendProjectToExe(exe, root / "p.lmb");
        fs::remove(root / "p.lmb");
        const fs::path out = root / "out.lmb";
        const auto clean = [&] { fs::remove(out); };
        const auto cp = [&] { run({"cp", exe.string(), out.string()}); };
        const auto tool = [&] { run({LMB_EXE2LMB_PATH, exe.string(), out.string()}); };
        const bench::Pair plain = bench::alternating(5, cp, tool, clean);
        bench::row(std::string("EXE2LMB, project ") + layout.what, plain, "cp", "<= 1.10");
        const bench::Pair durable = bench::alternating(
            5,
            [&] {
                cp();
                run({"sync", out.string()});
            },
            tool, clean);
        bench::row(std::string("EXE2LMB, project ") + layout.what, durable, "cp, then sync", "");
        fs::remove(exe);
    }
    fs::remove_all(root);
    return 0;
}
