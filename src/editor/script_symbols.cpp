// Reading the script's declarations with the project compile's interface.
#include "editor/script_symbols.h"

#include "platform/text_encoding.h"
#include "script/compiler_host.h"
#include "script/registration.h"

#include <unordered_set>

namespace editor {
namespace {

using Kind = pascal::ScriptSymbol::Kind;

// Only routines with an empty module and a body start of at least 1 qualify. A negative endRow
// leaves the body open to the end of the text. With bodyRow 10 and endRow -1, row 500 is inside.
// With endRow 20, row 21 is not.
bool inBody(const pascal::ScriptSymbol& s, int row)
{
    if (s.kind != Kind::Routine || !s.module.empty() || s.bodyRow < 1 || row < s.bodyRow)
        return false;
    return s.endRow < 0 || row <= s.endRow;
}

// Appends the symbols of `from` whose global names `taken` does not hold, with their locals, keeping
// the routine indexes pointing at the copies.
void appendMissing(std::vector<pascal::ScriptSymbol>& into, const std::vector<pascal::ScriptSymbol>& from)
{
    // Names are upper-cased with ASCII rules, so a global that differs only in letter case already
    // counts as present. Only globals of `into` (routine < 0) are entered here.
    std::unordered_set<std::string> taken;
    for (const auto& s : into) {
        if (s.routine < 0)
            taken.insert(platform::toUpperAscii(s.name));
    }
    // For each index of `from`, this holds the index its copy got in `into`, or -1 when it was
    // dropped. A local is kept only when its routine was copied earlier in this loop, so the
    // locals of a routine that the current reading already has are dropped along with it.
    std::vector<int> moved(from.size(), -1);
    for (std::size_t i = 0; i < from.size(); ++i) {
        const pascal::ScriptSymbol& s = from[i];
        pascal::ScriptSymbol copy = s;
        if (s.routine < 0) {
            if (taken.count(platform::toUpperAscii(s.name)))
                continue;
        } else {
            const int owner = moved[static_cast<std::size_t>(s.routine)];
            if (owner < 0)
                continue;
            // Re-point the local at its routine's copy: a routine at index 3 of `from` that landed
            // at index 12 of `into` gives its locals routine 12.
            copy.routine = owner;
        }
        moved[i] = static_cast<int>(into.size());
        into.push_back(std::move(copy));
    }
}

} // namespace

bool ScriptSymbolIndex::update(const Input& input)
{
    script::CompileRequest request;
    request.editorText = input.editorText;
    request.form = input.form;
    request.lists = input.lists;
    request.includeFolder = input.includeFolder;
    // The composed text joins the editor text with the form, the event lists and the include
    // folder. Its map is passed to the compiler only when it is not empty (below).
    const script::ComposedScript composed = script::composeScript(request);

    pascal::Compiler compiler;
    compiler.setCollectSymbols(true);
    const std::vector<script::ImportedVariable> vars =
        input.form ? script::formVariables(*input.form) : std::vector<script::ImportedVariable>{};
    // Only the unit SYSTEM, in any letter case, is answered; it gets the system declarations and
    // the form's imported variables. Every other unit name returns false. `vars` is captured by
    // reference and stays alive until compile() returns.
    compiler.setUsesCallback([&vars](pascal::UsesRequest& u) {
        if (!platform::equalsNoCase(u.unitName, "SYSTEM"))
            return false;
        script::registerSystemDeclarations(u.registrar);
        script::registerImportedVariables(u.registrar, vars);
        return true;
    });
    // Each export and external declaration is accepted, so these checks never stop the reading
    // early.
    compiler.setExportCheck([](pascal::ExportRequest&) { return true; });
    compiler.setExternalCallback([](pascal::ExternalRequest&) { return true; });
    const std::string text = composed.text();
    pascal::CompileResult result = compiler.compile(text, composed.map.empty() ? nullptr : &composed.map);

    // After a failed compile, the globals of the last good reading that the partial reading lacks
    // are appended after it. Because resolve() keeps the first global it meets, the current
    // spelling of a name wins.
    m_compiled = result.success;
    m_symbols = std::move(result.symbols);
    if (m_compiled)
        m_lastGood = m_symbols;
    else
        appendMissing(m_symbols, m_lastGood);
    return m_compiled;
}

const pascal::ScriptSymbol* ScriptSymbolIndex::routineAt(int row) const
{
    // The first symbol in vector order whose body holds the row is returned.
    for (const auto& s : m_symbols) {
        if (inBody(s, row))
            return &s;
    }
    return nullptr;
}

const pascal::ScriptSymbol* ScriptSymbolIndex::resolve(std::string_view name, int row) const
{
    const pascal::ScriptSymbol* routine = routineAt(row);
    // -2 stands for "no routine here"; locals carry routine >= 0, so outside every body no local
    // can match.
    const int owner = routine ? indexOf(routine) : -2;
    const pascal::ScriptSymbol* global = nullptr;
    // A parameter or local of the routine at the row returns at once. Otherwise the first global
    // with the name is kept, and locals of other routines are passed over.
    for (const auto& s : m_symbols) {
        if (!platform::equalsNoCase(s.name, name))
            continue;
        if (s.routine == owner)
            return &s;
        if (s.routine < 0 && !global)
            global = &s;
    }
    return global;
}

std::vector<const pascal::ScriptSymbol*> ScriptSymbolIndex::visibleAt(int row) const
{
    const pascal::ScriptSymbol* routine = routineAt(row);
    const int owner = routine ? indexOf(routine) : -2;
    std::vector<const pascal::ScriptSymbol*> out;
    // Two passes: all globals first, then the locals of the routine at the row, each in vector
    // order.
    for (const auto& s : m_symbols) {
        if (s.routine < 0)
            out.push_back(&s);
    }
    for (const auto& s : m_symbols) {
        if (s.routine >= 0 && s.routine == owner)
            out.push_back(&s);
    }
    return out;
}

} // namespace editor
