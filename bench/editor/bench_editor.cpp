// Benchmarks of the script editor's services. Targets: the completion list of a class with 300
// members opens in under 30 ms once its delay is over; the symbol reading of a 5,000-line script
// takes under 20 ms; search and replace of 10,000 matches in a 50,000-line script under 1 s.
#include "editor/code_completion.h"
#include "editor/code_editor.h"
#include "editor/completion_popup.h"
#include "editor/script_symbols.h"
#include "editor/text_search.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A data folder with a class list of 300 members and a general list.
const QString& dataFolder()
{
    // The directory lives until the program exits. made makes sure the list file is written only
    // on the first call.
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        QDir(dir.path()).mkpath("code");
        // The file is named after TBig, the class the form provider gives Big1 below.
        QFile list(dir.filePath("code/TBig.lst"));
        list.open(QIODevice::WriteOnly);
        for (int i = 0; i < 300; ++i) {
            const char* kinds[] = {"property", "function", "procedure"};
            // Each member takes three CRLF lines: kind, name and parameter text. The kinds cycle,
            // so there are 100 properties, 100 functions and 100 procedures.
            list.write(QByteArray(kinds[i % 3]) + "\r\nMember" + QByteArray::number(i) +
                       "\r\n(A: Integer; const B: string): Boolean;\r\n");
        }
        made = true;
    }
    static const QString path = dir.path();
    return path;
}

// One declaration line, then 10-line handlers while the count stays under 4990. After 498 handlers
// the count is 4981, so a 499th is added and the script ends at 4991 lines.
std::string script5000()
{
    std::string s = "var Total: Integer; Names: TStringList; Lbl: TLabel;\r\n";
    int lines = 1, n = 0;
    while (lines < 4990) {
        ++n;
        const std::string name = "Handler" + std::to_string(n);
        s += "procedure " + name +
             "(Sender: TObject; Count: Integer);\r\n"
             "var I: Integer; S: string; L: TLabel;\r\n"
             "begin\r\n"
             "  S := '';\r\n"
             "  for I := 1 to Count do\r\n"
             "    S := S + IntToStr(I);\r\n"
             "  Total := Total + Length(S);\r\n"
             "  L := Lbl;\r\n"
             "  L.Caption := S;\r\n"
             "end;\r\n";
        lines += 10;
    }
    return s;
}

void BM_CompletionListOf300Members(benchmark::State& state)
{
    editor::CodeEditor e;
    e.show();
    editor::CodeCompletion cc(&e);
    cc.source() = editor::CompletionSource(dataFolder());
    // The provider reports Form1 holding one component, Big1 of class TBig, so that "Big1." names
    // a variable of that class.
    cc.setFormProvider([] {
        script::DesignFormInfo f;
        f.form.name = "Form1";
        f.form.className = "TForm";
        f.components.push_back({"Big1", "TBig", {}, {}});
        return std::optional<script::DesignFormInfo>(f);
    });
    e.setLines({"begin", "  Big1.", "end;"});
    e.setCursorPosition(1, 7);
    // The symbols are read once before timing, so each step only opens the list.
    cc.refreshSymbols();
    for (auto _ : state) {
        cc.executeCompletion();
        // A list that is not full fails the run instead of reporting a fast but wrong time.
        if (cc.completionPopup()->visibleCount() != 300)
            state.SkipWithError("the list does not hold the 300 members");
        // The popup is closed so that the next step opens it afresh.
        cc.closePopups();
    }
}
BENCHMARK(BM_CompletionListOf300Members)->Unit(benchmark::kMillisecond);

void BM_SymbolReading5000Lines(benchmark::State& state)
{
    editor::ScriptSymbolIndex index;
    editor::ScriptSymbolIndex::Input input;
    input.editorText = script5000();
    // The folder does not exist, so the timing covers the editor text alone.
    input.includeFolder = "/nonexistent-include-folder";
    for (auto _ : state) {
        if (!index.update(input))
            state.SkipWithError("the script does not compile");
        benchmark::DoNotOptimize(index.symbols().size());
    }
    state.counters["symbols"] = static_cast<double>(index.symbols().size());
}
BENCHMARK(BM_SymbolReading5000Lines)->Unit(benchmark::kMillisecond);

void BM_Replace10000MatchesIn50000Lines(benchmark::State& state)
{
    QStringList lines;
    // Every fifth line holds Counter, which makes 10,000 of the 50,000 lines.
    for (int i = 0; i < 50000; ++i)
        lines << (i % 5 == 0 ? QStringLiteral("  Counter := Counter + %1; // counted").arg(i)
                             : QStringLiteral("  Other := Other + %1;").arg(i));
    editor::CodeEditor e;
    editor::SearchOptions o;
    o.replace = o.entireScope = true;
    for (auto _ : state) {
        // The replace changes the text, so each step restores the original lines with the timer
        // paused.
        state.PauseTiming();
        e.setLines(lines);
        state.ResumeTiming();
        if (editor::searchReplace(e, "Counter := Counter", "Total := Total", o) != 10000)
            state.SkipWithError("not 10,000 matches");
    }
}
BENCHMARK(BM_Replace10000MatchesIn50000Lines)->Unit(benchmark::kMillisecond);

void BM_RegexReplace10000MatchesIn50000Lines(benchmark::State& state)
{
    QStringList lines;
    for (int i = 0; i < 50000; ++i)
        lines << (i % 5 == 0 ? QStringLiteral("  Counter := Counter + %1;").arg(i)
                             : QStringLiteral("  Other := Other + %1;").arg(i));
    editor::CodeEditor e;
    editor::SearchOptions o;
    o.replace = o.entireScope = o.regex = true;
    for (auto _ : state) {
        state.PauseTiming();
        e.setLines(lines);
        state.ResumeTiming();
        // $1 is the captured number, so "Counter + 15" becomes "Counter + (15 * 2)".
        if (editor::searchReplace(e, "Counter \\+ (\\d+)", "Counter + ($1 * 2)", o) != 10000)
            state.SkipWithError("not 10,000 matches");
    }
}
BENCHMARK(BM_RegexReplace10000MatchesIn50000Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is forced whatever the environment says, and one QApplication lives
    // through every benchmark.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
