// The steps of one compile.
#include "script/compiler_host.h"

#include "pascal/compiler.h"
#include "platform/lang.h"
#include "platform/text_encoding.h"

namespace script {

namespace {

// Keeps the message's position. Any kind other than Error gets the warning icon.
MessageRow rowOf(const pascal::Message& m)
{
    return {m.longForm(), m.row, m.col,
            m.kind == pascal::MessageKind::Error ? MessageIcon::Error : MessageIcon::Warning};
}

// Appends every message in the compiler's order. firstError is set only by the first Error, so
// warnings before it are listed but not taken as its position.
void listMessages(const pascal::CompileResult& result, CompileOutcome& out)
{
    for (const auto& m : result.messages) {
        out.rows.push_back(rowOf(m));
        if (m.kind == pascal::MessageKind::Error && !out.firstError)
            out.firstError = FirstError{m.row, m.col, m.longForm()};
    }
}

} // namespace

// The form comes first under the class TForm, followed by each component under its own class name,
// in the form's component order.
std::vector<ImportedVariable> formVariables(const DesignFormInfo& form)
{
    std::vector<ImportedVariable> vars;
    vars.push_back({form.form.name, "TForm"});
    for (const auto& c : form.components)
        vars.push_back({c.name, c.className});
    return vars;
}

void configureProjectCompiler(pascal::Compiler& compiler, std::vector<ImportedVariable> variables)
{
    // The variables are moved into the callback, which then owns them for as long as the compiler
    // keeps it. Returning false for any unit other than SYSTEM (compared ignoring case) refuses
    // that unit.
    compiler.setUsesCallback([vars = std::move(variables)](pascal::UsesRequest& u) {
        // There are no units besides SYSTEM; the compiler names the unit as the script spells it.
        if (!platform::equalsNoCase(u.unitName, "SYSTEM"))
            return false;
        registerSystemDeclarations(u.registrar);
        registerImportedVariables(u.registrar, vars);
        return true;
    });
    compiler.setExportCheck([](pascal::ExportRequest&) { return true; });
    compiler.setExternalCallback([](pascal::ExternalRequest&) { return true; });
}

CompileOutcome CompilerHost::compile(const CompileRequest& request)
{
    return run(request, nullptr);
}

CompileOutcome CompilerHost::compile(CompileRequest&& request)
{
    // Passes the request's own editor text so that run can free it once the composed text is
    // built.
    return run(request, &request.editorText);
}

CompileOutcome CompilerHost::run(const CompileRequest& request, std::string* editorTextToFree)
{
    CompileOutcome out;
    // A call made while a compile is running returns at once with only refused set: no rows, no
    // text and no change to the stored outputs.
    if (m_busy) {
        out.refused = true;
        return out;
    }
    m_busy = true;
    // The guard's destructor clears m_busy on every way out of run, including an exception from
    // composing or compiling, so a failed compile never leaves the host refusing all later ones.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{m_busy};

    ComposedScript composed = composeScript(request);
    // Reserving the exact size lets both parts be appended without reallocating.
    out.composedText.reserve(composed.preprocessed.size() + composed.mainBlock.size());
    out.composedText.append(composed.preprocessed).append(composed.mainBlock);
    // Swapping with an empty string releases the buffer itself, which clear would keep allocated.
    std::string().swap(composed.preprocessed);
    if (editorTextToFree) // the caller handed the text over: it is not needed once composed
        std::string().swap(*editorTextToFree);
    const std::size_t length = out.composedText.size();

    pascal::Compiler compiler;
    configureProjectCompiler(compiler,
                             request.form ? formVariables(*request.form) : std::vector<ImportedVariable>{});
    CompileProgress* progress = request.progress;
    // Progress is reported as a percentage of the composed text's length; position 500 of 2000
    // gives 25. The length check avoids dividing by zero on an empty text.
    compiler.setLineProgress([progress, length](std::size_t position) {
        if (progress && length > 0)
            progress->progress(static_cast<int>(position * 100 / length));
        return true;
    });

    if (progress)
        progress->started(length);
    const pascal::CompileResult result =
        compiler.compile(out.composedText, composed.map.empty() ? nullptr : &composed.map);
    if (progress)
        progress->finished();

    if (result.success) {
        out.rows.push_back({platform::GetLangString("SSuccesfullyCompiled"), -1, -1, MessageIcon::Success});
        listMessages(result, out);
        out.success = true;
        std::string compiled = result.output();
        // success stays true even when the compiler yields no output. An error row is added and
        // the outputs of an earlier compile are kept.
        if (compiled.empty()) {
            out.rows.push_back({platform::GetLangString("SCouldNotGetData"), -1, -1, MessageIcon::Error});
            return out;
        }
        m_compiledOutput = std::move(compiled);
        m_debugOutput = result.debugOutput();
        return out;
    }
    // On failure the failure row comes first, followed by every compiler message.
    out.rows.push_back({platform::GetLangString("FailedWhenCompiling"), -1, -1, MessageIcon::Error});
    listMessages(result, out);
    return out;
}

} // namespace script
