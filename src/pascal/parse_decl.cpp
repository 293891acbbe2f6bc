// Parser: program structure, declarations, routine headers and type definitions.
#include "pascal/codegen.h"
#include "pascal/parser.h"
#include "pascal/registration.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace pascal {

// The parser starts with no current token. parseProgram and each declaration entry point call
// advance first, so that m_tok holds the first token of the text. Names the lexer reads are
// interned into env.names.
Parser::Parser(Environment& env, std::string_view text) : m_env(env), m_lex(text, env.names)
{}

// --- tokens ---------------------------------------------------------------------------------------

void Parser::advance()
{
    // One token of lookahead. If peek has already lexed the following token, advance moves it into
    // m_tok instead of lexing again. Otherwise it lexes straight into m_tok.
    if (m_hasNext) {
        m_tok = std::move(m_next);
        m_hasNext = false;
    } else {
        m_lex.next(m_tok);
    }
}

// Lexes the token after m_tok once and caches it in m_next. Repeated calls return the same token
// until advance consumes it. It is used to tell `out X` from a parameter named out, and `array of`
// from a plain array type.
const Token& Parser::peek()
{
    if (!m_hasNext) {
        m_lex.next(m_next);
        m_hasNext = true;
    }
    return m_next;
}

// Consumes the current token only when it has the given kind, and reports whether it did. Optional
// syntax such as separators and closing brackets is read with it, and expect is built on it.
bool Parser::accept(Tok t)
{
    if (m_tok.kind != t)
        return false;
    advance();
    return true;
}

// Keyword form of accept. Keywords arrive as identifier tokens whose name id is the keyword, so
// the test goes through isKeyword rather than the token kind.
bool Parser::acceptKeyword(NameId k)
{
    if (!m_tok.isKeyword(k))
        return false;
    advance();
    return true;
}

// Spelling of a token for "Expected" messages. Kinds not listed here show as "?".
static const char* tokText(Tok t)
{
    switch (t) {
    case Tok::Semicolon:
        return ";";
    case Tok::RParen:
        return ")";
    case Tok::LParen:
        return "(";
    case Tok::RBracket:
        return "]";
    case Tok::LBracket:
        return "[";
    case Tok::Assign:
        return ":=";
    case Tok::Colon:
        return ":";
    case Tok::Comma:
        return ",";
    case Tok::Dot:
        return ".";
    case Tok::DotDot:
        return "..";
    case Tok::Eq:
        return "=";
    default:
        return "?";
    }
}

// fail throws, so a missing token never returns to the caller.
void Parser::expect(Tok t)
{
    if (!accept(t))
        failExpected(tokText(t));
}

// The message names the keyword in its upper-case spelling.
void Parser::expectKeyword(NameId k)
{
    if (!acceptKeyword(k))
        failExpected(m_env.names.upper(k).c_str());
}

// At end of file the error is UnexpectedEndOfFile rather than IdentifierExpected. Because fail
// throws, the second call is reached only for other tokens.
NameId Parser::expectIdent()
{
    if (!m_tok.isIdent()) {
        if (m_tok.is(Tok::Eof))
            fail(MessageCode::UnexpectedEndOfFile);
        fail(MessageCode::IdentifierExpected);
    }
    NameId n = m_tok.name;
    advance();
    return n;
}

// Errors are located at the current token. failAt below takes an explicit offset for errors that
// belong to a name already consumed, such as a duplicate identifier.
void Parser::fail(MessageCode code, std::string param)
{
    throw CompileError{code, std::move(param), m_tok.offset};
}

void Parser::failAt(std::uint32_t offset, MessageCode code, std::string param)
{
    throw CompileError{code, std::move(param), offset};
}

// At end of input any expectation becomes UnexpectedEndOfFile, so truncated scripts get one
// consistent message.
void Parser::failExpected(const char* what)
{
    if (m_tok.is(Tok::Eof))
        fail(MessageCode::UnexpectedEndOfFile);
    fail(MessageCode::Expected, what);
}

// Warnings and hints are kept only once parseProgram has stored a list. The registration entry
// points never set one, so their diagnostics are dropped.
void Parser::diag(MessageKind kind, MessageCode code, std::string param, std::uint32_t offset)
{
    if (m_diags)
        m_diags->push_back(Diag{kind, code, std::move(param), offset});
}

// Calls the progress hook at most once per 4096 bytes of source. If the hook returns false,
// compilation stops with a Custom error.
void Parser::progress()
{
    if (!m_hooks.progress || !*m_hooks.progress)
        return;
    std::uint32_t at = m_tok.offset;
    // m_lastProgress of 0 means the hook has not run yet, so the first call always goes through.
    // Example: last report at 10000, token at 12000 is skipped, token at 14096 reports. A report
    // at offset 0 is stored as 1, so the next token within 4096 bytes is still throttled.
    if (at < m_lastProgress + 4096 && m_lastProgress != 0)
        return;
    m_lastProgress = at == 0 ? 1 : at;
    if (!(*m_hooks.progress)(at))
        fail(MessageCode::Custom, "Compile aborted");
}

// --- program structure ----------------------------------------------------------------------------

void Parser::parseProgram(CodeGen& gen, std::vector<Diag>& diags, const CompileHooks& hooks)
{
    // The generator, diagnostics list and hooks are kept for the whole compile, because the
    // section and routine parsers reach them through members.
    m_gen = &gen;
    m_diags = &diags;
    m_hooks = hooks;
    advance();
    // Units are rejected, and the `program Name;` heading is optional.
    if (m_tok.isKeyword(KW_UNIT))
        fail(MessageCode::NotSupported, "unit");
    if (acceptKeyword(KW_PROGRAM)) {
        expectIdent();
        expect(Tok::Semicolon);
    }
    // Sections may come in any number and order until BEGIN. Each section parser consumes its own
    // keyword and returns at a token it does not own. The fail cases need no break, since fail
    // throws.
    for (;;) {
        progress();
        if (m_tok.kind == Tok::Ident) {
            switch (m_tok.name) {
            case KW_USES:
                parseUses();
                continue;
            case KW_CONST:
                parseConstSection(true);
                continue;
            case KW_TYPE:
                parseTypeSection(true);
                continue;
            case KW_VAR:
                parseVarSection(true);
                continue;
            case KW_PROCEDURE:
            case KW_FUNCTION:
                parseRoutine();
                continue;
            case KW_LABEL:
                fail(MessageCode::NotSupported, "label");
            case KW_CONSTRUCTOR:
            case KW_DESTRUCTOR:
            case KW_CLASS:
            case KW_OBJECT:
            case KW_INTERFACE:
            case KW_IMPLEMENTATION:
                fail(MessageCode::NotSupported, "class");
            case KW_BEGIN:
                parseMainBlock();
                // After the main block, this break leaves the switch and the break after it leaves
                // the loop. Tokens that are not identifiers fall through to the Expected BEGIN
                // error.
                break;
            default:
                fail(MessageCode::Expected, "BEGIN");
            }
            break;
        }
        fail(MessageCode::Expected, "BEGIN");
    }
    // Every forward declaration needs its body.
    for (Symbol* s : m_env.globals)
        (void)s;
}

// Each unit name is offered, upper-cased, to the uses hook together with a Registrar over the
// environment, through which the hook can add declarations. Without a hook every unit name is
// unknown. All errors are placed at the unit name.
void Parser::parseUses()
{
    advance();
    for (;;) {
        std::uint32_t pos = m_tok.offset;
        NameId n = expectIdent();
        if (m_hooks.uses && *m_hooks.uses) {
            Registrar reg(m_env);
            UsesRequest req{m_env.names.upper(n), reg, {}};
            bool ok = false;
            // Compile errors raised inside the hook pass through with their own position. Any
            // other std exception becomes a Custom error carrying its text.
            try {
                ok = (*m_hooks.uses)(req);
            } catch (const CompileError&) {
                throw;
            } catch (const std::exception& e) {
                failAt(pos, MessageCode::Custom, e.what());
            }
            // If the hook refuses, its error text is used when it gave one; otherwise the unit is
            // reported as unknown.
            if (!ok) {
                if (!req.error.empty())
                    failAt(pos, MessageCode::Custom, req.error);
                failAt(pos, MessageCode::UnknownIdentifier, spell(n));
            }
        } else {
            failAt(pos, MessageCode::UnknownIdentifier, spell(n));
        }
        if (!accept(Tok::Comma))
            break;
    }
    expect(Tok::Semicolon);
}

// Global names are checked against everything the script has declared so far and then marked as
// script names. Local names are checked only against the current routine's scope, which already
// holds the parameters and Result. With neither a global name nor a routine context, nothing is
// checked.
void Parser::declareName(NameId name, std::uint32_t pos, bool global)
{
    if (global) {
        if (m_env.declaredByScript(name))
            failAt(pos, MessageCode::DuplicateIdentifier, spell(name));
        m_env.markScriptName(name);
    } else if (m_ctx) {
        if (m_ctx->scope.count(name))
            failAt(pos, MessageCode::DuplicateIdentifier, spell(name));
    }
}

// Parses a whole expression and requires it to fold to a constant. A set constructor with flag set
// holds an out-of-range element, whose offset is kept in imm. A set constructor with a folded
// value is turned into a Const node, so constant sets are accepted.
Expr* Parser::constExpr()
{
    std::uint32_t pos = m_tok.offset;
    Expr* e = parseExpr();
    if (e->kind == EK::SetCons && e->flag)
        failAt(static_cast<std::uint32_t>(e->imm), MessageCode::ConstantOutOfRange);
    if (e->kind == EK::SetCons && e->constIndex >= 0)
        e = makeConst(e->type, m_consts[static_cast<std::size_t>(e->constIndex)], e->pos);
    if (e->kind != EK::Const)
        failAt(pos, MessageCode::ConstantExpressionExpected);
    return e;
}

// Precondition: e is a Const node. Folded values live in m_consts, and constIndex is a position in
// that vector.
Value Parser::constValue(Expr* e)
{
    return m_consts[static_cast<std::size_t>(e->constIndex)];
}

namespace {

// The value a variable of the type starts with, for the fields a record constant leaves out.
Value zeroOf(const Type* t)
{
    // Builds the default value recursively. A static array gets high-low+1 elements, so
    // array[1..3] of Integer gives three zeros. A record gets each field's default. Kinds not
    // listed keep a default-constructed Value.
    Value v;
    switch (t->kind) {
    case TK::Integer:
    case TK::Char:
    case TK::Enum:
        v.setInt(0);
        break;
    case TK::Bool:
        v.setBool(false);
        break;
    case TK::Float:
        v.setFloat(0);
        break;
    case TK::String:
        v.adoptStr(nullptr);
        break;
    case TK::Set:
        v.adoptSet(nullptr);
        break;
    case TK::DynArray:
        v.adoptArr(nullptr);
        break;
    case TK::Proc:
        v = Value::proc(ProcKind::Nil, 0);
        break;
    case TK::Class:
        v = Value::nilObject();
        break;
    case TK::Pointer:
        v.setTagged(Tag::Pointer, 0);
        break;
    case TK::Array: {
        ArrRep* a = rep::newArr(static_cast<std::size_t>(t->high - t->low + 1));
        v.adoptArr(a);
        const Value e = zeroOf(t->elem);
        for (std::size_t i = 0; i < a->len; ++i)
            a->elems()[i] = e;
        break;
    }
    case TK::Record: {
        RecRep* r = rep::newRec(t->fields.size());
        v.adoptRec(r);
        for (std::size_t i = 0; i < t->fields.size(); ++i)
            r->fields()[i] = zeroOf(t->fields[i].type);
        break;
    }
    default:
        break;
    }
    return v;
}

} // namespace

// The value of a typed constant or an initialised variable: a constant expression, or for a static
// array or a record a list in parentheses, as Delphi writes them:
//   const Names: array[0..2] of string = ('a', 'b', 'c');
//   const Origin: TPoint = (X: 0; Y: 0);
Value Parser::typedConstant(const Type* type)
{
    // DepthGuard bounds the recursion through nested lists.
    DepthGuard guard(*this);
    std::uint32_t pos = m_tok.offset;
    // An array list must hold exactly as many items as the array has elements. The loop stops
    // right after the last item, so a short list fails at expect(Comma), and a long one fails at
    // expect(RParen). Example for array[0..2]: count is 3, read 'a' , 'b' , 'c' then ')'.
    if (type->kind == TK::Array && m_tok.is(Tok::LParen)) {
        advance();
        // The element count is computed in 64 bits from high-low+1.
        const std::uint64_t count = static_cast<std::uint64_t>(type->high - type->low) + 1;
        std::vector<Value> items;
        for (;;) {
            items.push_back(typedConstant(type->elem));
            if (items.size() >= count)
                break;
            expect(Tok::Comma);
        }
        expect(Tok::RParen);
        ArrRep* a = rep::newArr(items.size());
        Value v;
        v.adoptArr(a);
        for (std::size_t i = 0; i < items.size(); ++i)
            a->elems()[i] = std::move(items[i]);
        return v;
    }
    // A record list starts from zeroOf, so omitted fields keep their defaults. Fields may come in
    // any order, separated by semicolons. A name given twice keeps the later value. A semicolon
    // before ')' is allowed, because the loop re-tests for RParen.
    if (type->kind == TK::Record && m_tok.is(Tok::LParen)) {
        advance();
        Value v = zeroOf(type);
        RecRep* r = v.rawRec();
        while (!m_tok.is(Tok::RParen)) {
            std::uint32_t fpos = m_tok.offset;
            NameId name = expectIdent();
            const int f = type->fieldIndex(name);
            if (f < 0)
                failAt(fpos, MessageCode::UnknownIdentifier, spell(name));
            expect(Tok::Colon);
            r->fields()[f] = typedConstant(type->fields[static_cast<std::size_t>(f)].type);
            if (!accept(Tok::Semicolon))
                break;
        }
        expect(Tok::RParen);
        return v;
    }
    // Any other value is a constant expression converted to the declared type. The conversion must
    // still leave a constant.
    Expr* e = convert(constExpr(), type, pos);
    if (e->kind != EK::Const)
        failAt(pos, MessageCode::ConstantExpressionExpected);
    return constValue(e);
}

// Creates a symbol marked as declared by the script. It becomes visible only once publish or a
// scope insert adds it.
Symbol* Parser::scriptSymbol(SymKind kind, NameId name, std::uint32_t pos, const Type* type)
{
    Symbol* s = m_env.newSymbol(kind, name);
    s->type = type;
    s->pos = pos;
    s->script = true;
    return s;
}

// Appends an entry for the symbols hook and returns its index. It returns -1 when no list is
// attached or while registration text is being parsed. Type entries carry no type name.
// Parameters, and anything declared inside a routine, are linked to the enclosing routine's entry
// through m_currentRoutineRecord, which is -1 outside a body.
int Parser::record(ScriptSymbol::Kind kind, NameId name, std::uint32_t pos, const Type* type)
{
    if (!m_hooks.symbols || m_inDeclarationText)
        return -1;
    SymbolRecord r;
    r.symbol.kind = kind;
    r.symbol.name = spell(name);
    if (kind != ScriptSymbol::Kind::Type) {
        r.symbol.typeName = m_env.typeName(type);
        if (type && type->kind == TK::Class && type->cls)
            r.symbol.className = type->cls->spelling;
    }
    if (kind == ScriptSymbol::Kind::Parameter || m_ctx)
        r.symbol.routine = m_currentRoutineRecord;
    r.offset = pos;
    m_hooks.symbols->push_back(std::move(r));
    return static_cast<int>(m_hooks.symbols->size()) - 1;
}

// Globals go into the environment, locals into the current routine's scope map.
void Parser::publish(Symbol* s, bool global)
{
    if (global)
        m_env.declare(s);
    else
        m_ctx->scope[s->name] = s;
}

// At least one identifier must follow CONST, and the loop runs while the current token is an
// identifier. An untyped constant takes the expression's type. A typed one goes through
// typedConstant. The symbol is published only after its value is parsed, so the value cannot refer
// to the name being defined.
void Parser::parseConstSection(bool global)
{
    advance();
    if (!m_tok.isIdent())
        fail(MessageCode::IdentifierExpected);
    while (m_tok.isIdent()) {
        std::uint32_t pos = m_tok.offset;
        NameId name = expectIdent();
        declareName(name, pos, global);
        const Type* type = nullptr;
        if (accept(Tok::Colon))
            type = parseType(kNoName);
        expect(Tok::Eq);
        Value value;
        if (type) {
            value = typedConstant(type);
        } else {
            Expr* e = constExpr();
            type = e->type;
            value = constValue(e);
        }
        expect(Tok::Semicolon);
        Symbol* s = scriptSymbol(SymKind::Const, name, pos, type);
        s->value = std::move(value);
        publish(s, global);
        record(ScriptSymbol::Kind::Constant, name, pos, type);
    }
}

// The type name is passed to parseType so the new type can carry it. The symbol is published after
// the definition is parsed.
void Parser::parseTypeSection(bool global)
{
    advance();
    if (!m_tok.isIdent())
        fail(MessageCode::IdentifierExpected);
    while (m_tok.isIdent()) {
        std::uint32_t pos = m_tok.offset;
        NameId name = expectIdent();
        declareName(name, pos, global);
        expect(Tok::Eq);
        const Type* t = parseType(name);
        expect(Tok::Semicolon);
        publish(scriptSymbol(SymKind::Type, name, pos, t), global);
        record(ScriptSymbol::Kind::Type, name, pos, t);
    }
}

// Names sharing one type are read as a group. An initialiser is taken only for a global group of
// one name, e.g. `var X: Integer = 5;`. With two names the '=' is left unread, and
// expect(Semicolon) fails.
void Parser::parseVarSection(bool global)
{
    advance();
    if (!m_tok.isIdent())
        fail(MessageCode::IdentifierExpected);
    while (m_tok.isIdent()) {
        std::vector<std::pair<NameId, std::uint32_t>> names;
        do {
            std::uint32_t pos = m_tok.offset;
            names.emplace_back(expectIdent(), pos);
        } while (accept(Tok::Comma));
        expect(Tok::Colon);
        const Type* type = parseType(kNoName);
        Value init;
        bool hasInit = false;
        if (global && names.size() == 1 && m_tok.is(Tok::Eq)) {
            advance();
            init = typedConstant(type);
            hasInit = true;
        }
        expect(Tok::Semicolon);
        // Names are checked one by one as they are added, so `var A, A: Integer` is caught at the
        // second A.
        for (auto& [name, pos] : names) {
            declareName(name, pos, global);
            record(ScriptSymbol::Kind::Variable, name, pos, type);
            // Each global is added to the environment and gets a copy of the initial value. Locals
            // take the next slot index after the parameters and Result.
            if (global) {
                Symbol* s = m_env.addGlobal(name, type, pos);
                s->script = true;
                if (hasInit)
                    s->value = init;
            } else {
                Symbol* s = scriptSymbol(SymKind::Var, name, pos, type);
                s->vk = VarKind::Local;
                s->index = static_cast<int>(m_ctx->slots.size());
                m_ctx->slots.push_back(s);
                m_ctx->scope[name] = s;
            }
        }
    }
}

// --- routines -------------------------------------------------------------------------------------

void Parser::parseParams(Signature& sig)
{
    // No parentheses and an empty `()` both give no parameters. Each group is an optional mode,
    // one or more names, a colon and a type. Groups are separated by ';' and closed by ')'.
    if (!accept(Tok::LParen))
        return;
    if (accept(Tok::RParen))
        return;
    for (;;) {
        ParamMode mode = ParamMode::Value;
        // `out` counts as a mode only when another identifier follows, so a parameter named Out,
        // as in `out: Integer`, stays a name.
        if (acceptKeyword(KW_VAR))
            mode = ParamMode::Var;
        else if (acceptKeyword(KW_CONST))
            mode = ParamMode::Const;
        else if (m_tok.isIdent() && m_env.names.upper(m_tok.name) == "OUT" && peek().isIdent()) {
            advance();
            mode = ParamMode::Out;
        }
        std::vector<std::pair<NameId, std::uint32_t>> names;
        do {
            std::uint32_t pos = m_tok.offset;
            names.emplace_back(expectIdent(), pos);
        } while (accept(Tok::Comma));
        expect(Tok::Colon);
        bool open = false;
        const Type* t = parseParamType(open);
        if (accept(Tok::Eq))
            fail(MessageCode::NotSupported, "default parameter value");
        // Duplicate names are checked across all groups, not only within the current one.
        for (auto& [n, pos] : names) {
            for (const Param& p : sig.params)
                if (p.name == n)
                    failAt(pos, MessageCode::DuplicateIdentifier, spell(n));
            sig.params.push_back(Param{n, mode, t, pos});
        }
        if (accept(Tok::RParen))
            break;
        if (!accept(Tok::Semicolon))
            failExpected(")");
    }
    // A heading may declare at most 250 parameters.
    if (sig.params.size() > 250)
        fail(MessageCode::Custom, "Too many parameters");
}

// A parameter `array of T` is a dynamic array, as in the original engine, which has no open arrays of
// their own: SetLength works on it, and it can be assigned to a dynamic array or returned. A static
// array of T passed to it arrives as a copy. `array of const` stays an open array of values.
const Type* Parser::parseParamType(bool& openArray)
{
    // peek makes sure `array` is followed by `of`. Otherwise the type is read by parseTypeName.
    // `array of const` gets an open-array type with variant elements.
    if (m_tok.isKeyword(KW_ARRAY) && peek().isKeyword(KW_OF)) {
        advance();
        advance();
        openArray = true;
        if (acceptKeyword(KW_CONST)) {
            Type* t = m_env.newType(TK::OpenArray, "array of const");
            t->arrayOfConst = true;
            t->elem = m_env.tVariant;
            return t;
        }
        // Each reading builds a new dynamic-array type named "array of " plus the element name,
        // one level deeper than its element. Two headings therefore never share this object; see
        // sameHeadingType.
        const Type* elem = parseTypeName();
        Type* t = m_env.newType(TK::DynArray, "array of " + elem->name);
        t->elem = elem;
        t->arrayParam = true;
        t->depth = elem->depth + 1;
        checkSize(t);
        return t;
    }
    return parseTypeName();
}

const Type* Parser::parseTypeName()
{
    // An identifier is looked up in the current routine's scope first and then in the globals, and
    // it must name a type. Any other token is parsed as an inline type.
    if (m_tok.isIdent()) {
        std::uint32_t pos = m_tok.offset;
        NameId n = m_tok.name;
        Symbol* s = nullptr;
        if (m_ctx) {
            auto it = m_ctx->scope.find(n);
            if (it != m_ctx->scope.end())
                s = it->second;
        }
        if (!s)
            s = m_env.lookup(n);
        if (!s || s->kind != SymKind::Type)
            failAt(pos, MessageCode::UnknownType, spell(n));
        advance();
        return s->type;
    }
    return parseType(kNoName);
}

Routine* Parser::parseHeader(bool isFunction, bool isConstructor, NameId& name, std::uint32_t& namePos,
                             Signature& sig)
{
    (void)isConstructor;
    // The results come back through name, namePos and sig. A qualified name such as `TFoo.Bar` is
    // rejected. A function heading must give a result type after a colon.
    namePos = m_tok.offset;
    name = expectIdent();
    if (m_tok.is(Tok::Dot))
        fail(MessageCode::NotSupported, "class");
    parseParams(sig);
    if (isFunction) {
        if (accept(Tok::Colon)) {
            sig.result = parseTypeName();
        } else if (!m_inDeclarationText) {
            failExpected(":");
        } else {
            failExpected(":");
        }
    }
    return nullptr;
}

// Types written out in a heading (`array of T`) are new types each time they are read, so a forward
// declaration and its body compare them by what they are made of.
static bool sameHeadingType(const Type* x, const Type* y)
{
    // Identical pointers match. Open arrays match on the element type object. Dynamic arrays match
    // on name and, recursively, on their elements, so two readings of `array of Integer` match.
    // Other kinds match only when they are the same object.
    if (x == y)
        return true;
    if (!x || !y || x->kind != y->kind)
        return false;
    if (x->kind == TK::OpenArray)
        return x->elem == y->elem;
    return x->kind == TK::DynArray && x->name == y->name && sameHeadingType(x->elem, y->elem);
}

// Parameter names and modes must agree as well as the types, and so must the result. Two missing
// results match through the pointer test.
static bool sameSignature(const Signature& a, const Signature& b)
{
    if (a.params.size() != b.params.size() || !sameHeadingType(a.result, b.result))
        return false;
    for (std::size_t i = 0; i < a.params.size(); ++i) {
        if (a.params[i].mode != b.params[i].mode || a.params[i].name != b.params[i].name)
            return false;
        if (!sameHeadingType(a.params[i].type, b.params[i].type))
            return false;
    }
    return true;
}

// Strips bytes up to and including space, i.e. control characters and blanks, from both ends.
static std::string trimBlanks(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return std::string(s);
}

namespace {

// The trailing space lets the word be put straight before the parameter name. Value parameters get
// no word.
const char* modeWord(ParamMode m)
{
    switch (m) {
    case ParamMode::Var:
        return "var ";
    case ParamMode::Const:
        return "const ";
    case ParamMode::Out:
        return "out ";
    default:
        return "";
    }
}

} // namespace

// Rebuilds a heading from routineInfo, e.g. `function Add(const A: Integer; var B: string):
// Integer`. The parentheses are left out when there are no parameters.
std::string Parser::routineDeclaration(const Routine& r) const
{
    const RoutineInfo info = m_env.routineInfo(r);
    std::string text = info.isFunction ? "function " : "procedure ";
    text += info.name;
    if (!info.params.empty()) {
        text += '(';
        for (std::size_t i = 0; i < info.params.size(); ++i) {
            if (i)
                text += "; ";
            text += modeWord(info.params[i].mode);
            text += info.params[i].name + ": " + info.params[i].typeName;
        }
        text += ')';
    }
    if (info.isFunction)
        text += ": " + info.resultType;
    return text;
}

// Steps: heading, directives, matching against an earlier forward declaration, then either the
// external binding or the body.
void Parser::parseRoutine()
{
    bool isFunction = m_tok.isKeyword(KW_FUNCTION);
    advance();
    NameId name;
    std::uint32_t namePos;
    Signature sig;
    parseHeader(isFunction, false, name, namePos, sig);
    expect(Tok::Semicolon);

    bool isForward = false, isExternal = false;
    std::string externalText;
    std::uint32_t externalPos = 0;
    // Each directive is followed by its own semicolon. Calling conventions and overload/export are
    // read and dropped here. The first identifier that is not a directive, such as VAR or BEGIN,
    // ends the loop. EXTERNAL requires a string literal.
    for (;;) {
        if (!m_tok.isIdent())
            break;
        const std::string& d = m_env.names.upper(m_tok.name);
        if (d == "FORWARD") {
            advance();
            isForward = true;
        } else if (d == "EXTERNAL") {
            advance();
            externalPos = m_tok.offset;
            if (!m_tok.is(Tok::String))
                failExpected("string");
            externalText = m_tok.sval;
            advance();
            isExternal = true;
        } else if (d == "STDCALL" || d == "CDECL" || d == "REGISTER" || d == "PASCAL" || d == "SAFECALL" ||
                   d == "OVERLOAD" || d == "EXPORT") {
            advance();
        } else {
            break;
        }
        expect(Tok::Semicolon);
    }

    // A body after a forward declaration completes it.
    Routine* r = nullptr;
    // A name the script already declared is allowed only to complete a script forward declaration
    // that has no body yet, and only by a real body, not another forward or external. The body may
    // leave out the parameter list and result. If it gives them, they must match the forward
    // heading exactly.
    if (m_env.declaredByScript(name)) {
        Symbol* prev = m_env.lookup(name);
        if (prev && prev->kind == SymKind::Routine && prev->routine->kind == RoutineKind::Script &&
            prev->routine->forward && !prev->routine->defined && !isForward && !isExternal) {
            r = prev->routine;
            bool omitted = sig.params.empty() && !sig.result;
            if (!omitted && !sameSignature(sig, r->sig))
                failAt(namePos, MessageCode::DeclarationDiffers, spell(name));
        } else {
            failAt(namePos, MessageCode::DuplicateIdentifier, spell(name));
        }
    }
    // The routine is declared before its body is parsed, so the body can call itself. The code
    // generator learns of it ahead of any call, except for externals.
    if (!r) {
        m_env.markScriptName(name);
        r = m_env.newRoutine(name);
        r->sig = std::move(sig);
        r->pos = namePos;
        r->kind = isExternal ? RoutineKind::External : RoutineKind::Script;
        r->forward = isForward;
        Symbol* s = m_env.newSymbol(SymKind::Routine, name);
        s->routine = r;
        s->pos = namePos;
        s->script = true;
        s->type = r->sig.result ? r->sig.result : m_env.tVoid;
        m_env.declare(s);
        if (m_gen && !isExternal)
            m_gen->declareRoutine(*r);
        // The record index is kept so that the body, which may come later after a forward
        // declaration, can mark the same entry.
        const int index = record(ScriptSymbol::Kind::Routine, name, namePos, r->sig.result);
        if (index >= 0) {
            (*m_hooks.symbols)[static_cast<std::size_t>(index)].symbol.declaration = routineDeclaration(*r);
            m_routineRecords[r] = index;
        }
    }

    if (isExternal) {
        std::string text = trimBlanks(externalText);
        std::string head = text, rest;
        auto blank = text.find(' ');
        if (blank != std::string::npos) {
            head = text.substr(0, blank);
            rest = text.substr(blank + 1);
        }
        auto at = head.find('@');
        ExternalInfo info;
        info.symbol = at == std::string::npos ? head : head.substr(0, at);
        info.library = at == std::string::npos ? std::string() : head.substr(at + 1);
        info.convention = "register";
        std::string word;
        auto flushWord = [&] {
            if (word.empty())
                return;
            std::string w = platform::toLowerAscii(word);
            if (w == "delayload")
                info.delayLoad = true;
            else if (w == "stdcall" || w == "cdecl" || w == "register" || w == "pascal")
                info.convention = w;
            else
                failAt(externalPos, MessageCode::Custom,
                       "Invalid external declaration: '" + externalText + "'");
            word.clear();
        };
        // Words are split on bytes up to space. Runs of blanks give empty words, which flushWord
        // skips.
        for (char c : rest) {
            if (static_cast<unsigned char>(c) <= ' ')
                flushWord();
            else
                word += c;
        }
        flushWord();
        if (info.symbol.empty())
            failAt(externalPos, MessageCode::Custom, "Invalid external declaration: '" + externalText + "'");
        r->ext = std::make_unique<ExternalInfo>(info);
        // The external hook gets the routine info, the row and column of its name, and the parsed
        // parts of the text. If it refuses, its own message is used, or else the error is
        // NotSupported "external".
        if (m_hooks.external && *m_hooks.external) {
            RoutineInfo ri = m_env.routineInfo(*r);
            int row, col;
            m_lex.position(namePos, row, col);
            ri.row = row;
            ri.col = col;
            ExternalRequest req{ri, externalText, info.symbol, info.library, info.convention, info.delayLoad,
                                {}};
            if (!(*m_hooks.external)(req)) {
                if (!req.error.empty())
                    failAt(namePos, MessageCode::Custom, req.error);
                failAt(namePos, MessageCode::NotSupported, "external");
            }
        }
        if (m_gen)
            m_gen->declareExternal(*r);
        // An external is complete as soon as it is bound, and no body follows it.
        r->defined = true;
        return;
    }
    if (isForward)
        return;

    // The body. Its symbols and constants are the routine's own: they go when the routine is done,
    // so a long script keeps the declarations of one routine at a time, not of all of them.
    const std::size_t symbolMark = m_env.symbolCount();
    const std::size_t constMark = m_consts.size();
    RoutineCtx ctx;
    ctx.routine = r;
    // When the routine has a tooling record, the record is marked as having a body and the
    // parameters are recorded linked to it.
    if (auto it = m_routineRecords.find(r); it != m_routineRecords.end() && m_hooks.symbols) {
        m_currentRoutineRecord = it->second;
        SymbolRecord& rec = (*m_hooks.symbols)[static_cast<std::size_t>(it->second)];
        rec.hasBody = true;
        rec.bodyOffset = namePos;
        for (const Param& p : r->sig.params)
            record(ScriptSymbol::Kind::Parameter, p.name, p.pos, p.type);
    }
    // Resets the current routine record on every exit, thrown errors included, so later globals
    // are not attached to this routine.
    struct EndRecording {
        int& current;
        ~EndRecording() { current = -1; }
    } endRecording{m_currentRoutineRecord};
    // Parameters take the first slots in order, and their slot index is their position. Var and
    // out parameters become by-reference slots. They are marked used, so no never-used hint
    // appears for them.
    for (const Param& p : r->sig.params) {
        Symbol* s = m_env.newSymbol(SymKind::Var, p.name);
        s->vk = (p.mode == ParamMode::Var || p.mode == ParamMode::Out) ? VarKind::VarParam : VarKind::Param;
        s->type = p.type;
        s->used = true;
        s->index = static_cast<int>(ctx.slots.size());
        ctx.slots.push_back(s);
        ctx.scope[p.name] = s;
    }
    // Result, when present, takes slot paramCount, right after the parameters.
    ctx.paramCount = static_cast<int>(ctx.slots.size());
    if (r->sig.result) {
        NameId resultName = m_env.names.intern("Result");
        Symbol* s = m_env.newSymbol(SymKind::Var, resultName);
        s->vk = VarKind::Result;
        s->type = r->sig.result;
        s->used = true;
        s->index = static_cast<int>(ctx.slots.size());
        ctx.slots.push_back(s);
        // A parameter named Result keeps that name in scope. The Result slot still exists and is
        // reached through ctx.result.
        if (!ctx.scope.count(resultName))
            ctx.scope[resultName] = s;
        ctx.result = s;
    }
    // From here declarations are local. Local sections may come in any order before BEGIN, while
    // nested routines and labels are rejected.
    m_ctx = &ctx;
    for (;;) {
        if (m_tok.isKeyword(KW_VAR))
            parseVarSection(false);
        else if (m_tok.isKeyword(KW_CONST))
            parseConstSection(false);
        else if (m_tok.isKeyword(KW_TYPE))
            parseTypeSection(false);
        else if (m_tok.isKeyword(KW_PROCEDURE) || m_tok.isKeyword(KW_FUNCTION))
            fail(MessageCode::NotSupported, "nested routine");
        else if (m_tok.isKeyword(KW_LABEL))
            fail(MessageCode::NotSupported, "label");
        else
            break;
    }
    if (!m_tok.isKeyword(KW_BEGIN))
        failExpected("BEGIN");
    Stmt* body = parseCompound();
    // The end offset is the token just after the compound statement, the routine's closing
    // semicolon.
    if (m_currentRoutineRecord >= 0)
        (*m_hooks.symbols)[static_cast<std::size_t>(m_currentRoutineRecord)].endOffset = m_tok.offset;
    expect(Tok::Semicolon);
    r->defined = true;

    // Warns when a function never assigns its result, and hints at each script-declared local that
    // is never read.
    if (r->sig.result && !ctx.resultAssigned)
        diag(MessageKind::Warning, MessageCode::FunctionResultNotSet, {}, namePos);
    for (Symbol* s : ctx.slots)
        if (!s->used && s->script)
            diag(MessageKind::Hint, MessageCode::VariableNeverUsed, spell(s->name), s->pos);

    // The export hook may refuse the finished routine. Its message is used, or else ExportRefused
    // with the name.
    if (m_hooks.exportCheck && *m_hooks.exportCheck) {
        RoutineInfo ri = m_env.routineInfo(*r);
        int row, col;
        m_lex.position(namePos, row, col);
        ri.row = row;
        ri.col = col;
        ExportRequest req{ri, {}};
        if (!(*m_hooks.exportCheck)(req)) {
            if (!req.error.empty())
                failAt(namePos, MessageCode::Custom, req.error);
            failAt(namePos, MessageCode::ExportRefused, spell(name));
        }
    }
    // The generator must run before the arena reset, since the body's statement and expression
    // trees live in the arena. After it, the routine's constants and symbols are dropped back to
    // the marks.
    if (m_gen)
        m_gen->routine(*this, ctx, body);
    m_ctx = nullptr;
    m_arena.reset();
    m_consts.resize(constMark);
    m_env.dropSymbols(symbolMark);
}

void Parser::parseMainBlock()
{
    for (Symbol* s : m_env.globals) {
        (void)s;
    }
    // Forward declarations without a body.
    RoutineCtx ctx;
    // The main block gets its own empty context. It must end with '.', and no token after the dot
    // is read.
    m_ctx = &ctx;
    Stmt* body = parseCompound();
    if (!m_tok.is(Tok::Dot))
        failExpected(".");
    m_ctx = nullptr;
    // As with routines, code is generated before the arena holding the body is reset.
    if (m_gen)
        m_gen->mainBlock(*this, ctx, body);
    m_arena.reset();
}

// --- registration entry points --------------------------------------------------------------------

Routine* Parser::parseRoutineDeclaration(RoutineKind kind)
{
    // Parses one routine heading from registration text, e.g. `procedure Foo(A: Integer);`.
    // m_inDeclarationText stops tooling records and changes parseHeader's handling. A final
    // semicolon is optional, and nothing may follow it. No directives are accepted. The routine is
    // declared with the caller's kind, without a duplicate check.
    m_inDeclarationText = true;
    advance();
    bool isFunction = m_tok.isKeyword(KW_FUNCTION);
    if (!isFunction && !m_tok.isKeyword(KW_PROCEDURE))
        failExpected("PROCEDURE");
    advance();
    NameId name;
    std::uint32_t pos;
    Signature sig;
    parseHeader(isFunction, false, name, pos, sig);
    accept(Tok::Semicolon);
    if (!m_tok.is(Tok::Eof))
        fail(MessageCode::Expected, ";");
    Routine* r = m_env.newRoutine(name);
    r->sig = std::move(sig);
    r->kind = kind;
    Symbol* s = m_env.newSymbol(SymKind::Routine, name);
    s->routine = r;
    s->type = r->sig.result ? r->sig.result : m_env.tVoid;
    m_env.declare(s);
    return r;
}

// Like parseRoutineDeclaration, but it also accepts constructors and fills in the member instead
// of declaring a routine. Each trailing directive may be followed by a semicolon. The result is
// true whenever the method returns; errors throw.
bool Parser::parseMethodDeclaration(Member& m)
{
    m_inDeclarationText = true;
    advance();
    bool isFunction = m_tok.isKeyword(KW_FUNCTION);
    bool isCtor = m_tok.isKeyword(KW_CONSTRUCTOR);
    if (!isFunction && !isCtor && !m_tok.isKeyword(KW_PROCEDURE))
        failExpected("PROCEDURE");
    advance();
    NameId name;
    std::uint32_t pos;
    parseHeader(isFunction, isCtor, name, pos, m.sig);
    accept(Tok::Semicolon);
    // trailing directives some declaration lines carry
    while (m_tok.isIdent()) {
        const std::string& d = m_env.names.upper(m_tok.name);
        if (d != "VIRTUAL" && d != "OVERRIDE" && d != "STDCALL" && d != "REINTRODUCE" && d != "DYNAMIC" &&
            d != "OVERLOAD" && d != "ABSTRACT")
            break;
        advance();
        accept(Tok::Semicolon);
    }
    if (!m_tok.is(Tok::Eof))
        fail(MessageCode::Expected, ";");
    m.kind = Member::Kind::Method;
    m.name = name;
    m.isConstructor = isCtor;
    return true;
}

// Parses a single type definition from registration text and gives the new type the caller's name.
const Type* Parser::parseTypeText(NameId name)
{
    m_inDeclarationText = true;
    advance();
    const Type* t = parseType(name);
    accept(Tok::Semicolon);
    if (!m_tok.is(Tok::Eof))
        fail(MessageCode::Expected, ";");
    return t;
}

// Reads a list of type names, optionally separated by commas. The first is the property type and
// the rest are appended as index types. Names are looked up only among globals. A non-identifier
// or a name that is not a type returns false instead of throwing, and so does empty text.
bool Parser::parsePropertyTypes(const Type*& type, std::vector<const Type*>& indexTypes)
{
    m_inDeclarationText = true;
    advance();
    type = nullptr;
    while (!m_tok.is(Tok::Eof)) {
        if (!m_tok.isIdent())
            return false;
        Symbol* s = m_env.lookup(m_tok.name);
        if (!s || s->kind != SymKind::Type)
            return false;
        if (!type)
            type = s->type;
        else
            indexTypes.push_back(s->type);
        advance();
        accept(Tok::Comma);
    }
    return type != nullptr;
}

} // namespace pascal
