// The compile: declarations, parsing and checking, code generation, messages.
#include "pascal/compiler.h"

#include "pascal/codegen.h"
#include "pascal/parser.h"
#include "pascal/program.h"

#include <algorithm>

namespace pascal {

// Configuration that outlives a single compile. Each compile reads these members and never changes
// them, so one Compiler can compile many texts with the same declarations and callbacks.
struct Compiler::Impl {
    // Replayed in insertion order into a fresh Registrar at the start of every compile.
    std::vector<std::function<void(Registrar&)>> declarations;
    UsesCallback uses;
    ExportCheckCallback exportCheck;
    ExternalCallback external;
    LineProgressCallback progress;
    bool collectSymbols = false;
};

Compiler::Compiler() : m_impl(std::make_unique<Impl>())
{}
Compiler::~Compiler() = default;

void Compiler::addDeclarations(std::function<void(Registrar&)> declare)
{
    m_impl->declarations.push_back(std::move(declare));
}
void Compiler::setUsesCallback(UsesCallback callback)
{
    m_impl->uses = std::move(callback);
}
void Compiler::setExportCheck(ExportCheckCallback callback)
{
    m_impl->exportCheck = std::move(callback);
}
void Compiler::setExternalCallback(ExternalCallback callback)
{
    m_impl->external = std::move(callback);
}
void Compiler::setLineProgress(LineProgressCallback callback)
{
    m_impl->progress = std::move(callback);
}
void Compiler::setCollectSymbols(bool on)
{
    m_impl->collectSymbols = on;
}

// The Environment lives only in the inner block, so it is destroyed before any message is
// formatted. The Program is created outside that block and survives it, but it is handed out only
// when ok ends up true.
CompileResult Compiler::compile(std::string_view text, const SourceMap* map)
{
    CompileResult result;
    std::vector<Diag> diags;
    std::vector<SymbolRecord> symbols;
    auto program = std::make_shared<Program>();
    bool ok = false;
    {
        Environment env;
        try {
            Registrar reg(env);
            // This inner try gives every setup failure the same shape: a CompileError at offset 0.
            // A std::exception thrown by a declaration function or the uses callback becomes
            // Custom with its what() text.
            try {
                for (auto& d : m_impl->declarations)
                    d(reg);
                if (m_impl->uses) {
                    // When the callback refuses SYSTEM without reporting text, the error is
                    // UnknownIdentifier with param "SYSTEM". When text was reported, the error is
                    // Custom with that text.
                    UsesRequest req{"SYSTEM", reg, {}};
                    if (!m_impl->uses(req))
                        throw CompileError{req.error.empty() ? MessageCode::UnknownIdentifier
                                                             : MessageCode::Custom,
                                           req.error.empty() ? std::string("SYSTEM") : req.error, 0};
                }
            } catch (const CompileError&) {
                // Rethrown unchanged so it keeps its own code and offset instead of falling into
                // the std::exception branch below.
                throw;
            } catch (const std::exception& e) {
                throw CompileError{MessageCode::Custom, e.what(), 0};
            }
            Parser parser(env, text);
            CodeGen gen(env, *program, text, map);
            CompileHooks hooks;
            hooks.uses = &m_impl->uses;
            hooks.exportCheck = &m_impl->exportCheck;
            hooks.external = &m_impl->external;
            hooks.progress = &m_impl->progress;
            // The parser gets a place to put symbol records only when collection is on.
            if (m_impl->collectSymbols)
                hooks.symbols = &symbols;
            // Warnings and hints collect in diags. The first error leaves as a CompileError, which
            // skips gen.finish() and the unused-variable hints below.
            parser.parseProgram(gen, diags, hooks);
            gen.finish();
            // Hints for script globals that were never read, added only after the whole program
            // parsed and generated.
            for (Symbol* s : env.globals)
                if (s->script && !s->used)
                    diags.push_back(Diag{MessageKind::Hint, MessageCode::VariableNeverUsed,
                                         env.names.spelling(s->name), s->pos});
            // Reached only when nothing above threw.
            ok = true;
        } catch (const CompileError& e) {
            diags.push_back(Diag{MessageKind::Error, e.code, e.param, e.offset});
        } catch (const std::bad_alloc&) {
            diags.push_back(Diag{MessageKind::Error, MessageCode::Custom, "Out of memory", 0});
        } catch (const std::exception& e) {
            diags.push_back(Diag{MessageKind::Error, MessageCode::Custom, e.what(), 0});
        }
    }
    // Non-errors come first, ordered by offset, and any error goes last. stable_sort keeps
    // diagnostics with equal offsets in the order they were added. Example: an error at offset 10
    // and a hint at offset 40 come out as the hint first, then the error.
    std::stable_sort(diags.begin(), diags.end(), [](const Diag& a, const Diag& b) {
        if ((a.kind == MessageKind::Error) != (b.kind == MessageKind::Error))
            return b.kind == MessageKind::Error; // the error that ended the compile comes last
        return a.offset < b.offset;
    });
    LineTable lines;
    // The line table is built only when there is no map and there is something to locate.
    if (!map && (!diags.empty() || !symbols.empty()))
        lines = LineTable(text);
    // With a map, the module name and row come from the map. Without one, module is left as it was
    // and row and column are counted in text itself.
    auto locate = [&](std::size_t offset, std::string* module, int& row, int& col) {
        if (map) {
            const SourceLocation loc = map->locate(offset, text);
            row = loc.row;
            col = loc.col;
            if (module)
                *module = map->fileName(loc.file);
        } else {
            lines.locate(offset, row, col);
        }
    };
    for (const Diag& d : diags) {
        Message m;
        m.kind = d.kind;
        m.code = d.code;
        m.text = messageText(d.code, d.param);
        m.offset = d.offset;
        locate(d.offset, &m.module, m.row, m.col);
        result.messages.push_back(std::move(m));
    }
    result.symbols.reserve(symbols.size());
    for (SymbolRecord& r : symbols) {
        ScriptSymbol s = std::move(r.symbol);
        locate(r.offset, &s.module, s.row, s.col);
        // Receives the unused column of the body and end positions: only their rows are stored.
        int col = 0;
        if (r.hasBody)
            locate(r.bodyOffset, nullptr, s.bodyRow, col);
        // An end offset of zero counts as no end read, so endRow stays as it was.
        if (r.endOffset)
            locate(r.endOffset, nullptr, s.endRow, col);
        result.symbols.push_back(std::move(s));
    }
    result.success = ok;
    // A failed compile leaves program null, so output() and debugOutput() return empty strings.
    if (ok)
        result.program = std::move(program);
    return result;
}

CompileResult Compiler::compileSource(std::string_view text, const std::string& fileName,
                                      const IncludeCallback& include, const CompileOptions& options)
{
    PreprocessOptions po;
    po.mainFileName = fileName;
    po.defines = options.defines;
    po.include = include;
    PreprocessResult pre;
    try {
        // A PreprocessError produces a result that holds one error message, placed by the error's
        // own module, row and column. success stays false and no symbols are returned.
        pre = preprocess(text, po);
    } catch (const PreprocessError& e) {
        CompileResult r;
        Message m;
        m.kind = MessageKind::Error;
        m.code = MessageCode::Custom;
        m.text = e.what();
        m.module = e.module();
        m.row = e.row();
        m.col = e.col();
        r.messages.push_back(std::move(m));
        return r;
    }
    // pre outlives this call to compile, and the module names are copied into the messages, so
    // nothing in the result refers to pre.
    return compile(pre.text, &pre.map);
}

// Scans in message order. Since compile sorts errors last, this finds the first error among them.
const Message* CompileResult::firstError() const
{
    for (const auto& m : messages)
        if (m.kind == MessageKind::Error)
            return &m;
    return nullptr;
}

std::string CompileResult::output() const
{
    return program ? serializeProgram(*program) : std::string();
}
std::string CompileResult::debugOutput() const
{
    return program ? serializePositions(*program) : std::string();
}

} // namespace pascal
