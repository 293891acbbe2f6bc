// The layer rules of cmake/layer_rules.txt, file by file: every include of src/ stays within what its
// folder may use, the standard-C++ folders include no Qt, and no file outside src/platform/ calls the
// operating system for files. A finding names the file and the line.
#include "support/temp_home.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What one source folder may do: whether it may include Qt, and which other folders' headers it
// may include.
struct Rule {
    bool qt = false;
    std::set<std::string> uses;
};
using Rules = std::map<std::string, Rule>;

Rules parseRules(const std::string& text)
{
    Rules rules;
    std::istringstream in(text);
    std::string line;
    // A rule line is a lower-case folder name, an optional " qt", a colon and space-separated
    // folder names; other lines are skipped. For "shell qt: vcl project", shell gets qt true and
    // uses {vcl, project}.
    const std::regex shape(R"(^([a-z0-9_]+)( qt)?:(.*)$)");
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, shape))
            continue;
        // A repeated folder name reuses its entry: the qt mark is replaced and the uses are
        // merged.
        Rule& r = rules[m[1]];
        r.qt = m[2].matched;
        std::istringstream uses(m[3].str());
        for (std::string u; uses >> u;)
            r.uses.insert(u);
    }
    return rules;
}

// The text with comments, string and character literals blanked (lines kept), so that a mention of
// a call in a comment or a message is not taken for the call.
std::string codeOnly(const std::string& s)
{
    // Newlines are never blanked, so line n of the result is line n of the input, which checkFile
    // relies on when it reads both in step. f("::open("); becomes f("       "); with the quotes
    // kept and the seven characters between them blanked.
    std::string out = s;
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        switch (state) {
        case Code:
            if (c == '/' && next == '/')
                state = Line;
            else if (c == '/' && next == '*')
                state = Block;
            else if (c == '"')
                state = Str;
            else if (c == '\'')
                state = Chr;
            // In code each character is kept, including the first character of a comment opener
            // and an opening quote.
            continue;
        case Line:
            if (c == '\n')
                state = Code;
            break;
        case Block:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                state = Code;
                continue;
            }
            break;
        case Str:
        case Chr:
            // An escape blanks the backslash and the next character, so an escaped quote does not
            // end the literal; a newline after it is kept so lines stay aligned.
            if (c == '\\') {
                out[i] = ' ';
                if (next != '\n' && next != '\0')
                    out[++i] = ' ';
                continue;
            }
            if ((state == Str && c == '"') || (state == Chr && c == '\'')) {
                state = Code;
                continue;
            }
            break;
        }
        if (c != '\n')
            out[i] = ' ';
    }
    return out;
}

// What the operating system offers for files, as code outside the platform layer would call it.
const std::regex& fileSystemCall()
{
    // Two call forms: a name after :: where the :: follows no word character, as in ::open( but
    // not Folder::open(; and bare names not preceded by a word character, '.', '>' or ':', so
    // file.open(, p->fsync( and X::fsync( pass. open alone is caught only in the :: form. The
    // other branches catch the stat record, its time and mode fields, open flags and lock
    // constants.
    static const std::regex r(
        R"((^|[^\w])::\s*(open|openat|creat|stat|lstat|fstat|fstatat|access|faccessat|unlink|unlinkat|rename|)"
        R"(renameat|mkdir|rmdir|chmod|fchmod|futimens|utimensat|fsync|fdatasync|flock|lockf|pread|pwrite|)"
        R"(lseek|ftruncate|truncate|copy_file_range|sync_file_range|sendfile|opendir|readdir|mmap|fopen|)"
        R"(fdopen|localtime_r|localtime)\s*\()"
        R"(|(^|[^\w.>:])(openat|fsync|fdatasync|flock|pread|pwrite|ftruncate|copy_file_range|)"
        R"(sync_file_range|futimens|fchmod|unlinkat|localtime_r|fopen|fdopen|opendir|lstat|fstat)\s*\()"
        R"(|\bstruct\s+stat\b|\bst_(mtim|atim|ctim|mode|ino|dev)\b)"
        R"(|\bO_(RDONLY|WRONLY|RDWR|CREAT|EXCL|TRUNC|APPEND|NOFOLLOW|CLOEXEC|DIRECTORY|NONBLOCK)\b)"
        R"(|\bLOCK_(EX|SH|NB|UN)\b)");
    return r;
}

const std::regex& fileSystemHeader()
{
    // Only these POSIX headers, in angle brackets on an include line, count.
    static const std::regex r(R"(^\s*#\s*include\s*<(fcntl\.h|sys/stat\.h|sys/file\.h|dirent\.h|sys/mman\.h|)"
                              R"(sys/sendfile\.h)>)");
    return r;
}

// The findings for one file of src/<folder>/, each "PATH:LINE: what is wrong".
std::vector<std::string> checkFile(const Rules& rules, const std::string& folder, const std::string& path,
                                   const std::string& text)
{
    std::vector<std::string> findings;
    const auto rule = rules.find(folder);
    // A folder without a rule gets this one finding and no further checks.
    if (rule == rules.end())
        return {path + ": src/" + folder + " has no line in cmake/layer_rules.txt"};
    // Captures the first folder of a quoted include, e.g. vcl from "vcl/component.h".
    const std::regex projectInclude(R"(^\s*#\s*include\s*"([a-z0-9_]+)/)");
    const std::regex qtInclude(R"(^\s*#\s*include\s*<(Q[A-Za-z]|Qsci/|Qt[A-Za-z]+/))");
    const std::regex directive(R"(^\s*#)");
    std::istringstream raw(text);
    std::istringstream code(codeOnly(text));
    std::string line, codeLine;
    // The raw line serves the include checks and the blanked one the call check.
    for (int n = 1; std::getline(raw, line) && std::getline(code, codeLine); ++n) {
        const std::string at = path + ":" + std::to_string(n) + ": ";
        std::smatch m;
        if (std::regex_search(line, m, projectInclude)) {
            const std::string used = m[1];
            // Including one's own folder is allowed, and a folder with no rule line is not judged
            // here.
            if (used != folder && rules.count(used) && !rule->second.uses.count(used))
                findings.push_back(at + "src/" + folder + " may not include src/" + used);
        }
        // Qt headers are recognised as <Q followed by a letter, <Qsci/ or a <Qt...>/ folder, and
        // count only where the qt mark is missing.
        if (!rule->second.qt && std::regex_search(line, qtInclude))
            findings.push_back(at + "src/" + folder + " is standard C++ only and may not include Qt");
        if (folder != "platform") {
            // The header test runs on the raw line; the call test runs on the blanked line and
            // skips preprocessor lines, so a mention in a comment, a literal or an include never
            // counts as a call. A line gives at most one file-system finding.
            if (std::regex_search(line, fileSystemHeader()))
                findings.push_back(at + "a file-system header outside src/platform/");
            else if (!std::regex_search(line, directive) && std::regex_search(codeLine, m, fileSystemCall()))
                findings.push_back(at + "a file-system call outside src/platform/: " + m.str());
        }
    }
    return findings;
}

std::string readText(const fs::path& p)
{
    // Read in binary so line endings stay as they are.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const Rules& projectRules()
{
    // Parsed once per process from the source tree's own rule file and shared by every test.
    static const Rules rules = parseRules(readText(lmbtest::sourceDir() / "cmake" / "layer_rules.txt"));
    return rules;
}

struct Row {
    const char* what;
    const char* folder;
    const char* text;
    const char* finding; // a part of the one finding expected, or "" for none
};

// gtest calls PrintTo to show a parameter, so a failing row is named by its what text.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.what;
}

class CheckerRows : public testing::TestWithParam<Row> {};

} // namespace

TEST_P(CheckerRows, FindsWhatCrossesARuleAndNothingElse)
{
    const Row& row = GetParam();
    const std::string path = std::string("src/") + row.folder + "/x.cpp";
    const auto findings = checkFile(projectRules(), row.folder, path, row.text);
    if (*row.finding == '\0') {
        // The streamed message is evaluated only on failure, so front() is reached only when there
        // is a finding.
        EXPECT_TRUE(findings.empty()) << findings.front();
        return;
    }
    // A row that expects a finding must produce exactly one, containing the fragment and starting
    // with the file's path and a colon.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].find(row.finding), std::string::npos) << findings[0];
    EXPECT_EQ(findings[0].rfind(path + ":", 0), 0u) << findings[0];
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CheckerRows,
    testing::Values(Row{"a layer below", "project", "#include \"vcl/component.h\"\n", ""},
                    Row{"its own folder", "vcl", "#include \"vcl/value.h\"\n", ""},
                    Row{"a layer above", "pascal", "\n#include \"vcl/component.h\"\n",
                        "x.cpp:2: src/pascal may not include src/vcl"},
                    Row{"the studio from the runtime", "player", "#include \"shell/main_form.h\"\n",
                        "src/player may not include src/shell"},
                    Row{"a feature from another", "designer", "#include \"compile/compile_feature.h\"\n",
                        "may not include src/compile"},
                    Row{"Qt in a standard-C++ layer", "script", "#include <QString>\n", "standard C++ only"},
                    Row{"Qt in a Qt layer", "components", "#include <QWidget>\n", ""},
                    Row{"a descriptor call", "project", "int f = ::open(p, 0);\n", "::open("},
                    Row{"an open flag", "export", "int flags = O_RDWR;\n", "O_RDWR"},
                    Row{"a stat record", "vcl", "struct stat st {};\n", "struct stat"},
                    Row{"a modification time field", "shell", "auto t = info.st_mtim;\n", "st_mtim"},
                    Row{"a lock", "project", "flock(fd, 1);\n", "flock("},
                    Row{"the local time", "project", "localtime_r(&t, &tm);\n", "localtime_r("},
                    Row{"a file-system header", "editor", "#include <fcntl.h>\n", "file-system header"},
                    Row{"the platform layer itself", "platform",
                        "#include <fcntl.h>\nint f = ::open(p, O_RDONLY);\n", ""},
                    Row{"a method of that name", "project",
                        "Open open(const Entry& e) override;\nfile.open(x);\nFolder::open(p);\n", ""},
                    Row{"a mention in a comment or text", "project",
                        "// ::open( and O_CREAT\nf(\"::open(\");\n", ""},
                    Row{"a folder without a rule", "nowhere", "int x;\n", "has no line"}));

TEST(LayerRules, EveryFileOfTheSourceTreeKeepsToThem)
{
    const fs::path src = lmbtest::sourceDir() / "src";
    std::vector<std::string> findings;
    int files = 0;
    // Every regular .cpp or .h under src/ is checked; its folder is the first part of its path
    // relative to src/, so a file directly in src/ is judged by a rule named after the file and
    // gets the "has no line" finding unless such a rule exists.
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        const fs::path rel = e.path().lexically_relative(src);
        const std::string folder = rel.begin()->string();
        for (auto& f : checkFile(projectRules(), folder, "src/" + rel.generic_string(), readText(e.path())))
            findings.push_back(std::move(f));
        ++files;
    }
    // Requiring at least one file keeps a wrong source folder from passing with nothing checked.
    EXPECT_GT(files, 0);
    std::string all;
    for (const auto& f : findings)
        all += f + "\n";
    // All findings go into one failure message, one per line.
    EXPECT_TRUE(findings.empty()) << all;
}
