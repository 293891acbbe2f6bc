// Compiling for running; see run_compile.h.
#include "player/run_compile.h"

#include "pascal/preprocessor.h"
#include "pascal/runtime_error.h"
#include "platform/path_macros.h"
#include "script/compiler_host.h"
#include "script/form_info.h"
#include "script/include_files.h"
#include "script/project_compile.h"

#include <algorithm>

namespace player {
namespace {

std::vector<script::ImportedVariable> variablesOf(const vcl::Component& form)
{
    std::vector<script::ImportedVariable> vars{{form.name(), "TForm"}};
    for (const auto& c : form.components())
        vars.push_back({c->name(), c->classInfo().name});
    return vars;
}

} // namespace

RunProgram compileForRun(const std::string& scriptText, const vcl::Component& form,
                         const std::vector<std::string>& editorLines)
{
    RunProgram out;
    pascal::SourceMap map;
    try {
        pascal::PreprocessOptions options;
        options.include =
            script::includeResolver(std::filesystem::path(platform::ExpandPathMacros("%SRCDIR%/include/")));
        pascal::PreprocessResult pre = pascal::preprocess(script::editorText(editorLines), options);
        if (!pre.text.empty() && scriptText.compare(0, pre.text.size(), pre.text) == 0) {
            map = std::move(pre.map);
            out.mapped = true;
        }
    } catch (const std::exception&) {
        // Includes that are not here (an exported runtime): positions stay rows of the stored text.
    }
    pascal::Compiler compiler;
    script::configureProjectCompiler(compiler, variablesOf(form));
    pascal::CompileResult r = compiler.compile(scriptText, out.mapped ? &map : nullptr);
    out.messages = std::move(r.messages);
    if (r.success)
        out.program = r.program;
    return out;
}

std::int64_t sourcePosition(const std::vector<std::string>& editorLines, int row, int col)
{
    std::int64_t before = 0;
    for (const std::string& l : editorLines)
        before += static_cast<std::int64_t>(l.size());
    if (row < 1 || static_cast<std::size_t>(row) > editorLines.size())
        return before + 1;
    before = 0;
    for (int i = 0; i < row - 1; ++i)
        before += static_cast<std::int64_t>(editorLines[static_cast<std::size_t>(i)].size());
    const auto length = static_cast<std::int64_t>(editorLines[static_cast<std::size_t>(row - 1)].size());
    // Any position after the lines before and within this one lands here; an empty line cannot be
    // reached, and its position falls to the next line that has text.
    return before + std::clamp<std::int64_t>(col, 1, std::max<std::int64_t>(length, 1));
}

int editorRow(const pascal::RuntimeError& error, std::size_t editorLineCount)
{
    if (!error.hasPosition() || !error.module().empty())
        return -1;
    const int row = error.row();
    if (row < 1 || static_cast<std::size_t>(row) > editorLineCount)
        return -1;
    return row;
}

} // namespace player
