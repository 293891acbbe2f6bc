// The script engine side by side with the plain interpreters: every program of programs/ exists as a
// script (.pas), as Lua and as Python with the same algorithm and the same printed result. Each is run
// as its own process, alternating ours, lua5.4 and python3, and the table gives the medians of the
// processor time (user and system: what the process itself spent, so other work on a busy machine
// does not count) and of the peak resident memory, with our time over theirs. The compile rows check a
// generated script of 56,000 and of 500,000 lines with `lmbtool check` (the studio's compile against
// the whole script interface), against `fpc -Mdelphi` on the same program.
//
//   bench_interp [--runs N] [--only NAME,NAME] [--no-compile]
//   bench_interp --run FILE.pas      compile and run one script (what the table times as "ours")
//   bench_interp --check FILE.pas    compile one script without running it
//   bench_interp --list FILE.pas     print the compiled code of one script
//
// Processes are started and measured with POSIX calls directly: peak memory of a child is what the
// comparison needs, and this program is a measuring tool, not part of the studio.
#include "bench_host.h"
#include "generated_script.h"
#include "pascal/compiler.h"
#include "pascal/console_host.h"
#include "pascal/interpreter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// --- the script runner ----------------------------------------------------------------------------

bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

pascal::CompileResult compileFile(const std::string& path, const std::string& text)
{
    pascal::Compiler compiler;
    compiler.addDeclarations(pascal::declareConsole);
    compiler.addDeclarations(bench::declareStringList);
    auto noInclude = [](const std::string&, const std::string&, pascal::IncludeFile&) { return false; };
    return compiler.compileSource(text, path, noInclude);
}

enum class Mode { Run, Check, List };

int runScript(const std::string& path, Mode mode)
{
    std::string text;
    if (!readFile(path, text)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 2;
    }
    pascal::CompileResult result = compileFile(path, text);
    text.clear();
    text.shrink_to_fit();
    if (!result.success) {
        for (const auto& m : result.messages)
            std::fprintf(stderr, "%s\n", m.longForm().c_str());
        return 1;
    }
    if (mode == Mode::Check) {
        std::printf("ok\n");
        return 0;
    }
    if (mode == Mode::List) {
        std::fputs(result.program->listing().c_str(), stdout);
        return 0;
    }
    pascal::Bindings bindings;
    bench::bindStdioConsole(bindings);
    bench::bindStringList(bindings);
    try {
        pascal::Interpreter vm(result.program, bindings);
        vm.run();
    } catch (const pascal::Halt& h) {
        std::fflush(stdout);
        return h.code();
    } catch (const pascal::RuntimeError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", e.longForm().c_str());
        return 30;
    }
    std::fflush(stdout);
    return 0;
}

// --- measuring child processes --------------------------------------------------------------------

struct Sample {
    bool ok = false;
    double seconds = 0;
    double mib = 0;
    std::string out;
};

Sample measure(const std::vector<std::string>& argv, const fs::path& workDir)
{
    Sample s;
    fs::path outFile = workDir / "stdout.txt";
    int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return s;
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fd, 1);
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0 && !std::getenv("BENCH_SHOW_ERRORS"))
            ::dup2(null, 2);
        if (::chdir(workDir.c_str()) != 0)
            ::_exit(126);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(fd);
    if (pid < 0)
        return s;
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    s.seconds = secs(ru.ru_utime) + secs(ru.ru_stime);
    s.mib = static_cast<double>(ru.ru_maxrss) / 1024.0;
    readFile(outFile.string(), s.out);
    return s;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool have(const char* program)
{
    std::string cmd = std::string("command -v ") + program + " > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

struct Contender {
    std::string label;
    std::vector<std::string> argv; // empty: not available
    std::vector<double> times, mibs;
    std::string out;
    bool failed = false;
    bool sameOutput = true; // a program prints the same every run; a compiler's log names its own time

    Contender(std::string l, std::vector<std::string> a) : label(std::move(l)), argv(std::move(a)) {}
    void add(const Sample& s)
    {
        if (!s.ok) {
            failed = true;
            return;
        }
        if (out.empty())
            out = s.out;
        else if (sameOutput && out != s.out)
            failed = true;
        times.push_back(s.seconds);
        mibs.push_back(s.mib);
    }
    bool usable() const { return !argv.empty() && !failed && !times.empty(); }
};

std::string fmt(const char* f, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

std::string ratio(const Contender& ours, const Contender& other, bool memory = false)
{
    if (!ours.usable() || !other.usable())
        return "-";
    double a = memory ? median(ours.mibs) : median(ours.times);
    double b = memory ? median(other.mibs) : median(other.times);
    return b > 0 ? fmt("%.2f", a / b) : "-";
}

std::string seconds(const Contender& c)
{
    if (c.argv.empty())
        return "n/a";
    if (c.failed)
        return "failed";
    return fmt("%.3f", median(c.times));
}

std::string mib(const Contender& c)
{
    return c.usable() ? fmt("%.1f", median(c.mibs)) : "-";
}

// Runs the contenders alternately `runs` times.
void alternate(std::vector<Contender*> cs, int runs, const fs::path& workDir)
{
    for (int r = 0; r < runs; ++r)
        for (Contender* c : cs)
            if (!c->argv.empty() && !c->failed)
                c->add(measure(c->argv, workDir));
}

struct Program {
    const char* name;
    const char* pas;
    const char* lua;
    const char* py;
    const char* what;
};

// Lua strings are immutable, so its append programs fill a buffer table and join it once; Python
// appends in place only to a function's local variables, so its global, field and var-parameter rows
// join a list as well.
const Program kPrograms[] = {
    {"fib", "fib.pas", "fib.lua", "fib.py", "recursive calls: naive Fibonacci of 35"},
    {"sieve", "sieve.pas", "sieve.lua", "sieve.py", "sieve over 10 million Booleans"},
    {"matmul", "matmul.pas", "matmul.lua", "matmul.py",
     "200 x 200 matrix product on arrays of Double, 3 times"},
    {"quicksort", "quicksort.pas", "quicksort.lua", "quicksort.py", "quicksort of a million integers"},
    {"strings", "strings.pas", "strings.lua", "strings.py", "string building, Copy and Pos"},
    {"append_local", "append_local.pas", "append.lua", "append_local.py", "2 million appends to a local"},
    {"append_global", "append_global.pas", "append.lua", "append_join.py", "2 million appends to a global"},
    {"append_field", "append_field.pas", "append.lua", "append_join.py", "2 million appends to a field"},
    {"append_var", "append_var.pas", "append.lua", "append_join.py", "2 million appends to a var parameter"},
    {"records", "records.pas", "records.lua", "records.py", "record fields in an array of records"},
    {"case", "case.pas", "case.lua", "case.py", "case over integers and strings"},
    {"host_objects", "host_objects.pas", "host_objects.lua", "host_objects.py",
     "TStringList filled, sorted, property read in a loop"},
    {"variants", "variants.pas", "variants.lua", "variants.py", "Variant arithmetic"},
};

bool selected(const std::string& only, const std::string& name)
{
    if (only.empty())
        return true;
    std::string list = "," + only + ",";
    return list.find("," + name + ",") != std::string::npos;
}

int table(const std::string& self, int runs, const std::string& only, bool compile)
{
    const fs::path dir = LMB_BENCH_PROGRAMS;
    const bool lua = have("lua5.4"), python = have("python3"), fpc = have("fpc");
    char templ[] = "/tmp/lmb-bench-interp-XXXXXX";
    if (!::mkdtemp(templ)) {
        std::fprintf(stderr, "cannot create a scratch folder\n");
        return 1;
    }
    const fs::path work = templ;
    std::printf("Medians of %d alternating runs of processor time; each program is one process (start-up "
                "and compile included).\n\n",
                runs);
    {
        // what every row carries: the process of an empty program
        std::ofstream(work / "empty.pas") << "begin end.\n";
        std::ofstream(work / "empty.lua") << "\n";
        std::ofstream(work / "empty.py") << "\n";
        Contender ours{"ours", {self, "--run", (work / "empty.pas").string()}};
        Contender l{"lua", lua ? std::vector<std::string>{"lua5.4", (work / "empty.lua").string()}
                               : std::vector<std::string>{}};
        Contender py{"python", python ? std::vector<std::string>{"python3", (work / "empty.py").string()}
                                      : std::vector<std::string>{}};
        alternate({&ours, &l, &py}, runs, work);
        std::printf(
            "An empty program (included in every row): ours %s s %s MiB, Lua %s s %s MiB, CPython %s s "
            "%s MiB.\n\n",
            seconds(ours).c_str(), mib(ours).c_str(), seconds(l).c_str(), mib(l).c_str(), seconds(py).c_str(),
            mib(py).c_str());
    }
    std::printf("| Program | ours s | Lua 5.4 s | CPython s | ours/Lua | ours/Python | ours MiB | Lua MiB | "
                "MiB ours/Lua |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    for (const Program& p : kPrograms) {
        if (!selected(only, p.name))
            continue;
        Contender ours{"ours", {self, "--run", (dir / p.pas).string()}};
        Contender l{"lua", lua ? std::vector<std::string>{"lua5.4", (dir / p.lua).string()}
                               : std::vector<std::string>{}};
        Contender py{"python", python ? std::vector<std::string>{"python3", (dir / p.py).string()}
                                      : std::vector<std::string>{}};
        alternate({&ours, &l, &py}, runs, work);
        std::string mismatch;
        if (ours.usable() && l.usable() && ours.out != l.out)
            mismatch += " (Lua printed another result)";
        if (ours.usable() && py.usable() && ours.out != py.out)
            mismatch += " (Python printed another result)";
        std::printf("| %s%s | %s | %s | %s | %s | %s | %s | %s | %s |\n", p.name, mismatch.c_str(),
                    seconds(ours).c_str(), seconds(l).c_str(), seconds(py).c_str(), ratio(ours, l).c_str(),
                    ratio(ours, py).c_str(), mib(ours).c_str(), mib(l).c_str(), ratio(ours, l, true).c_str());
        std::fflush(stdout);
    }
    if (compile) {
        std::printf(
            "\n| Check (lmbtool check against the script interface) | lines | ours s | fpc -Mdelphi s | "
            "ours/fpc | ours MiB |\n");
        std::printf("|---|---|---|---|---|---|\n");
        std::fflush(stdout);
        for (int functions : {4000, 35715}) {
            std::string text = bench::generatedScript(functions);
            std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
            fs::path ourFile = work / ("gen" + std::to_string(functions) + ".pas");
            fs::path fpcFile = work / ("fpcgen" + std::to_string(functions) + ".pas");
            std::ofstream(ourFile, std::ios::binary) << text;
            std::ofstream(fpcFile, std::ios::binary) << "program gen;\n{$mode delphi}\nuses SysUtils;\n"
                                                     << text;
            text.clear();
            Contender ours{"ours", {LMB_LMBTOOL_PATH, "check", ourFile.string()}};
            // fpc 3.2 gives up on the long one (an internal error after some 3 GB), so it is timed on
            // the shorter one only
            const bool withFpc = fpc && functions < 10000;
            Contender f{"fpc", withFpc
                                   ? std::vector<std::string>{"fpc", "-Mdelphi", "-ogen", fpcFile.string()}
                                   : std::vector<std::string>{}};
            f.sameOutput = false;
            alternate({&ours, &f}, std::min(runs, 3), work);
            std::printf("| generated script | %zu | %s | %s | %s | %s |\n", lines, seconds(ours).c_str(),
                        seconds(f).c_str(), ratio(ours, f).c_str(), mib(ours).c_str());
            std::fflush(stdout);
        }
    }
    fs::remove_all(work);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    std::string only;
    bool compile = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--run" || a == "--check" || a == "--list") && i + 1 < argc)
            return runScript(argv[i + 1], a == "--run"     ? Mode::Run
                                          : a == "--check" ? Mode::Check
                                                           : Mode::List);
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (a == "--no-compile")
            compile = false;
    }
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return table(ec ? std::string(argv[0]) : self.string(), runs, only, compile);
}
