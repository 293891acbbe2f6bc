// Parser: expressions, designators, calls and member access.
#include "pascal/parser.h"

namespace pascal {

namespace {
Expr* checkReadable(Expr* e, Parser*)
{
    return e;
}
} // namespace

static bool isRelational(const Token& t, BinOp& op)
{
    switch (t.kind) {
    case Tok::Eq:
        op = BinOp::Eq;
        return true;
    case Tok::Ne:
        op = BinOp::Ne;
        return true;
    case Tok::Lt:
        op = BinOp::Lt;
        return true;
    case Tok::Le:
        op = BinOp::Le;
        return true;
    case Tok::Gt:
        op = BinOp::Gt;
        return true;
    case Tok::Ge:
        op = BinOp::Ge;
        return true;
    case Tok::Ident:
        if (t.name == KW_IN) {
            op = BinOp::In;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Parses one comparison level: a simple expression, then at most one relational operator or `is`
// test, so `a < b < c` stops after `a < b` and leaves the rest of the tokens to the caller. The
// token's shortCircuit flag is passed on to binary unchanged.
Expr* Parser::parseExpr()
{
    DepthGuard guard(*this);
    Expr* l = parseSimple();
    BinOp op;
    // `is` sits at the relational level. Its right side must name a class type, and its left side
    // must be a class instance or nil. The result is always Boolean, and only the class is kept,
    // in klass.
    if (m_tok.isKeyword(KW_IS)) {
        std::uint32_t pos = m_tok.offset;
        advance();
        const Type* t = parseTypeName();
        // The position of the `is` keyword is used for the mismatch message, not the position of
        // either operand.
        if (t->kind != TK::Class || (l->type->kind != TK::Class && l->type->kind != TK::Nil))
            failAt(pos, MessageCode::TypeMismatch);
        Expr* e = newExpr(EK::Is, m_env.tBoolean, pos);
        e->a = l;
        e->klass = t->cls;
        e->depth = l->depth + 1;
        return e;
    }
    // isRelational both tests the token and fills op. On false, op stays unset and is never read.
    if (isRelational(m_tok, op)) {
        std::uint32_t pos = m_tok.offset;
        bool sc = m_tok.shortCircuit;
        advance();
        Expr* r = parseSimple();
        return binary(op, l, r, pos, sc);
    }
    return l;
}

// The additive level folds left, so `a - b - c` becomes (a - b) - c. The loop ends at the first
// token that is not +, -, or or xor, and returns what it has built so far.
Expr* Parser::parseSimple()
{
    Expr* l = parseTerm();
    for (;;) {
        BinOp op;
        if (m_tok.is(Tok::Plus))
            op = BinOp::Add;
        else if (m_tok.is(Tok::Minus))
            op = BinOp::Sub;
        else if (m_tok.isKeyword(KW_OR))
            op = BinOp::Or;
        else if (m_tok.isKeyword(KW_XOR))
            op = BinOp::Xor;
        else
            return l;
        // The operator's own offset and short-circuit flag are read before advance moves past the
        // operator token.
        std::uint32_t pos = m_tok.offset;
        bool sc = m_tok.shortCircuit;
        advance();
        Expr* r = parseTerm();
        l = binary(op, l, r, pos, sc);
    }
}

// The multiplicative level folds left in the same way as parseSimple. `as` is handled here, so `x
// as T` binds as tightly as `*`.
Expr* Parser::parseTerm()
{
    Expr* l = parseFactor();
    for (;;) {
        BinOp op;
        if (m_tok.is(Tok::Star))
            op = BinOp::Mul;
        else if (m_tok.is(Tok::Slash))
            op = BinOp::FDiv;
        else if (m_tok.isKeyword(KW_DIV))
            op = BinOp::IDiv;
        else if (m_tok.isKeyword(KW_MOD))
            op = BinOp::Mod;
        else if (m_tok.isKeyword(KW_AND))
            op = BinOp::And;
        else if (m_tok.isKeyword(KW_SHL))
            op = BinOp::Shl;
        else if (m_tok.isKeyword(KW_SHR))
            op = BinOp::Shr;
        else if (m_tok.isKeyword(KW_AS)) {
            // `as` has no right operand to fold. It wraps l in an As node whose type is the named
            // class, then continues the loop, so `x as A as B` nests as two casts.
            std::uint32_t pos = m_tok.offset;
            advance();
            const Type* t = parseTypeName();
            if (t->kind != TK::Class || (l->type->kind != TK::Class && l->type->kind != TK::Nil))
                failAt(pos, MessageCode::TypeMismatch);
            // The cast node takes l's position rather than the keyword's, so later messages point
            // at the start of the operand.
            Expr* e = newExpr(EK::As, t, l->pos);
            e->a = l;
            e->klass = t->cls;
            e->depth = l->depth + 1;
            l = e;
            continue;
        } else
            return l;
        std::uint32_t pos = m_tok.offset;
        bool sc = m_tok.shortCircuit;
        advance();
        Expr* r = parseFactor();
        l = binary(op, l, r, pos, sc);
    }
}

// Parses one operand: a literal, a parenthesised expression, a set constructor, a unary sign, @,
// not, nil, or a designator. Anything else is reported as a missing expression.
Expr* Parser::parseFactor()
{
    DepthGuard guard(*this);
    std::uint32_t pos = m_tok.offset;
    switch (m_tok.kind) {
    case Tok::Int: {
        std::int64_t v = m_tok.ival;
        advance();
        // An integer literal that fits in 32 bits is typed Integer, and a larger one is typed
        // Int64. For example, 3000000000 is above INT32_MAX, so it becomes an Int64 constant.
        const Type* t = (v >= INT32_MIN && v <= INT32_MAX) ? m_env.tInteger : m_env.tInt64;
        return makeConst(t, Value::integer(v), pos);
    }
    case Tok::Float: {
        double v = m_tok.fval;
        advance();
        return makeConst(m_env.tExtended, Value::real(v), pos);
    }
    case Tok::String: {
        std::string s = std::move(m_tok.sval);
        advance();
        // 'a' #13#10 'b': literals with blanks between them are one string, as when they touch
        while (m_tok.is(Tok::String)) {
            // The length limit is checked before each append, so a joined literal can never grow
            // past kMaxStringLength.
            if (s.size() + m_tok.sval.size() > kMaxStringLength)
                fail(MessageCode::DataTypeTooLarge);
            s += m_tok.sval;
            advance();
        }
        // A literal of exactly one byte becomes a Char constant holding that byte's unsigned
        // value. For example, 'A' gives Char 65, while '' and 'AB' stay strings.
        if (s.size() == 1)
            return makeConst(m_env.tChar, Value::integer(static_cast<unsigned char>(s[0])), pos);
        return makeConst(m_env.tString, Value::string(s), pos);
    }
    case Tok::LParen: {
        advance();
        Expr* e = parseExpr();
        expect(Tok::RParen);
        // A parenthesised expression takes further selectors only when . or [ follows directly, as
        // in `(obj).Field` or `(s)[1]`.
        if (m_tok.is(Tok::Dot) || m_tok.is(Tok::LBracket))
            return checkReadable(parseSelectors(e, false), this);
        return e;
    }
    case Tok::LBracket:
        return parseSetConstructor();
    case Tok::Minus:
    case Tok::Plus: {
        bool neg = m_tok.is(Tok::Minus);
        advance();
        // the lowest Int64 is written as the negation of a number one beyond the highest
        if (neg && m_tok.is(Tok::Float) &&
            m_lex.text().substr(m_tok.offset, m_tok.length) == "9223372036854775808") {
            advance();
            return makeConst(m_env.tInt64, Value::integer(INT64_MIN), pos);
        }
        Expr* e = parseFactor();
        // A unary plus builds no node. It only checks that the operand is numeric or a Variant,
        // and then returns the operand itself.
        if (!neg) {
            if (!e->type->isNumeric() && e->type->kind != TK::Variant)
                failAt(pos, MessageCode::TypeMismatch);
            return e;
        }
        return unary(UnOp::Neg, e, pos);
    }
    case Tok::At: {
        advance();
        // With addressOf set, parseDesignator returns the bare identifier without selectors. Only
        // a routine yields ProcAddr, so taking the address of any variable is rejected.
        Expr* e = parseDesignator(false, true);
        if (e->kind != EK::ProcAddr)
            failAt(pos, MessageCode::NotSupported, "@ of a variable");
        // The address node is moved to the @ token, so messages point at the operator.
        e->pos = pos;
        return e;
    }
    case Tok::Ident:
        if (m_tok.name == KW_NOT) {
            advance();
            Expr* e = parseFactor();
            return unary(UnOp::Not, e, pos);
        }
        if (m_tok.name == KW_NIL) {
            advance();
            return makeConst(m_env.tNil, Value::nilObject(), pos);
        }
        // Any other reserved word here, such as `begin`, cannot start an operand.
        if (NameTable::isKeyword(m_tok.name))
            fail(MessageCode::Custom, "Expression expected");
        return checkReadable(parseDesignator(false), this);
    case Tok::Eof:
        fail(MessageCode::UnexpectedEndOfFile);
    default:
        fail(MessageCode::Custom, "Expression expected");
    }
}

// Items are stored in pairs, low then high, with a null high for a single element. So `[1, 3..5]`
// holds four entries: 1, null, 3, 5.
Expr* Parser::parseSetConstructor()
{
    std::uint32_t pos = m_tok.offset;
    advance(); // [
    std::vector<Expr*> items;
    bool ordinal = true, allConst = true;
    const Type* elem = nullptr;
    if (!m_tok.is(Tok::RBracket)) {
        for (;;) {
            Expr* lo = parseExpr();
            Expr* hi = nullptr;
            if (accept(Tok::DotDot))
                hi = parseExpr();
            // The element type is narrowed to the common ordinal type of every bound seen so far.
            // One non-ordinal item or one incompatible pair turns the whole constructor into a
            // non-set, and after that no more element types are merged.
            for (Expr* x : {lo, hi}) {
                if (!x)
                    continue;
                if (!x->type->isOrdinal()) {
                    ordinal = false;
                } else if (ordinal) {
                    const Type* c = elem ? commonOrdinal(elem, x->type) : x->type;
                    if (!c)
                        ordinal = false;
                    else
                        elem = c;
                }
                if (x->kind != EK::Const)
                    allConst = false;
            }
            // A range such as `x..y` is only meaningful in a set. With non-ordinal bounds, it is
            // rejected at the high bound.
            if (hi && !ordinal)
                failAt(hi->pos, MessageCode::TypeMismatch);
            items.push_back(lo);
            items.push_back(hi);
            // At 200000 entries the constructor holds 100000 items. It is stopped there, before it
            // can grow further.
            if (items.size() > 200000)
                fail(MessageCode::NestingTooDeep);
            if (!accept(Tok::Comma))
                break;
        }
    }
    expect(Tok::RBracket);
    Expr* e = newExpr(EK::SetCons, nullptr, pos);
    e->nargs = static_cast<std::uint32_t>(items.size());
    e->args = m_arena.array<Expr>(items.size());
    // The depth of a node is one more than its deepest child, with null high bounds skipped. The
    // minimum is 1 for an empty `[]`.
    std::uint32_t depth = 1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        e->args[i] = items[i];
        if (items[i])
            depth = std::max(depth, items[i]->depth + 1);
    }
    e->depth = depth;
    // An empty `[]` gets the shared empty-set type. A constructor of ordinal items gets a fresh
    // set type over the merged element type.
    if (items.empty()) {
        e->type = m_env.tEmptySet;
    } else if (ordinal) {
        Type* t = m_env.newType(TK::Set, "set");
        t->elem = elem;
        e->type = t;
        if (allConst) {
            SetRep* s = rep::newSet();
            Value v;
            v.adoptSet(s);
            // A set of constants is folded into a bit set held in 64-bit words. Element k goes to
            // word k >> 6, bit k & 63, so 70 lands in bits[1], bit 6.
            for (std::size_t i = 0; i < items.size() && !e->flag; i += 2) {
                std::int64_t a = constValue(items[i]).rawInt();
                std::int64_t b = items[i + 1] ? constValue(items[i + 1]).rawInt() : a;
                // Only elements 0 to 255 fit in the set. A non-empty range reaching outside that
                // span flags the node and records the offending item's position. A reversed range
                // such as 5..3 adds nothing, because its inner loop never runs.
                if ((a < 0 || b > 255 || a > 255 || b < 0) && a <= b) {
                    // no set, but still an open array argument (Format('%d', [-1])): the error
                    // waits until the constructor is used as a set
                    e->flag = true;
                    e->imm = items[i]->pos;
                    break;
                }
                for (std::int64_t k = a; k <= b; ++k)
                    s->bits[k >> 6] |= std::uint64_t(1) << (k & 63);
            }
            // kept as a constructor (an open array argument reads it as such), with its value
            if (!e->flag) {
                // The folded value is stored in the parser's constant pool, and its index is
                // attached to the node. A flagged node gets no constant.
                m_consts.push_back(std::move(v));
                e->constIndex = static_cast<int>(m_consts.size() - 1);
            }
        }
    } else {
        e->type = m_env.tArrayOfConst; // only an open array parameter takes it
    }
    return e;
}

// --- designators ----------------------------------------------------------------------------------

Expr* Parser::lookupWith(NameId name, std::uint32_t pos, bool statement)
{
    // The innermost `with` is searched first. The token is consumed only on a hit, and a miss
    // returns null so the name falls through to normal lookup.
    for (auto it = m_with.rbegin(); it != m_with.rend(); ++it) {
        const Type* t = it->type;
        if (t->kind == TK::Record) {
            int f = t->fieldIndex(name);
            if (f >= 0) {
                advance();
                // A record field found through `with` becomes a Field node on the with-expression.
                // imm holds the field's index.
                Expr* e = newExpr(EK::Field, t->fields[static_cast<std::size_t>(f)].type, pos);
                e->a = it->base;
                e->imm = f;
                e->depth = it->base->depth + 1;
                return e;
            }
        } else if (t->kind == TK::Class) {
            const Member* m = t->cls->find(name);
            if (m) {
                advance();
                return parseMemberAccess(it->base, t->cls, name, pos, statement);
            }
        }
    }
    return nullptr;
}

Expr* Parser::parseDesignator(bool statement, bool addressOf)
{
    DepthGuard guard(*this);
    // Only in statement position can a designator start with a parenthesis, as in `(obj).Method;`.
    // In an expression, parseFactor handles parentheses itself.
    if (statement && m_tok.is(Tok::LParen)) {
        advance();
        Expr* e = parseExpr();
        expect(Tok::RParen);
        return parseSelectors(e, statement);
    }
    if (!m_tok.isIdent()) {
        if (m_tok.is(Tok::Eof))
            fail(MessageCode::UnexpectedEndOfFile);
        fail(MessageCode::IdentifierExpected);
    }
    Expr* e = parseIdentifier(statement, addressOf);
    if (addressOf)
        return e;
    return parseSelectors(e, statement);
}

// Resolves one name. The order is: fields and members of active `with` expressions, then the
// current routine's own scope, then the environment.
Expr* Parser::parseIdentifier(bool statement, bool addressOf)
{
    std::uint32_t pos = m_tok.offset;
    NameId n = m_tok.name;
    if (!m_with.empty()) {
        if (Expr* w = lookupWith(n, pos, statement))
            return w;
    }
    Symbol* sym = nullptr;
    if (m_ctx) {
        auto it = m_ctx->scope.find(n);
        if (it != m_ctx->scope.end())
            sym = it->second;
    }
    if (!sym)
        sym = m_env.lookup(n);
    if (!sym)
        fail(MessageCode::UnknownIdentifier, std::string(m_lex.text().substr(m_tok.offset, m_tok.length)));
    advance();
    switch (sym->kind) {
    case SymKind::Var:
        return makeVar(sym, pos);
    // Each use of a constant marks it used and copies its value into a new Const node.
    case SymKind::Const:
        sym->used = true;
        return makeConst(sym->type, sym->value, pos);
    case SymKind::Type: {
        const Type* t = sym->type;
        // A type name followed by ( is a cast, such as `Integer(c)` or `TFoo(obj)`.
        if (m_tok.is(Tok::LParen))
            return parseTypecast(t, pos);
        // A class name alone is a class reference, typed as that class's reference type, for
        // example for calling a constructor.
        if (t->kind == TK::Class) {
            Expr* e = newExpr(EK::ClassRef, t->cls->refType, pos);
            e->klass = t->cls;
            return e;
        }
        Expr* e = newExpr(EK::TypeRef, m_env.tTypeName, pos);
        e->imm = 0;
        e->klass = nullptr;
        e->routine = nullptr;
        e->member = nullptr;
        e->sym = sym;
        return e;
    }
    case SymKind::Routine: {
        Routine* r = sym->routine;
        sym->used = true;
        if (addressOf) {
            Expr* e = newExpr(EK::ProcAddr, nullptr, pos);
            Type* pt = m_env.newType(TK::Proc, "procedure");
            pt->sig = r->sig;
            e->type = pt;
            e->routine = r;
            return e;
        }
        // Inside a function, `Name := ...` in statement position assigns the result variable
        // instead of calling the function again. Any other use of the name is a call, including a
        // recursive one.
        if (m_ctx && m_ctx->routine == r && r->sig.result && m_tok.is(Tok::Assign) && statement)
            return makeVar(m_ctx->result, pos);
        return parseCallArgs(r, pos, statement);
    }
    case SymKind::Intrinsic:
        return parseIntrinsic(static_cast<Intrinsic>(sym->index), pos, statement);
    }
    fail(MessageCode::UnknownIdentifier, spell(n));
}

// Reads comma-separated expressions up to the closing token. An immediate close gives an empty
// list.
void Parser::parseArgList(std::vector<Expr*>& args, Tok close)
{
    if (accept(close))
        return;
    for (;;) {
        args.push_back(parseExpr());
        // At most 250 arguments are accepted. The 251st fails.
        if (args.size() > 250)
            fail(MessageCode::InvalidNumberOfParameters);
        if (accept(close))
            return;
        if (!accept(Tok::Comma))
            failExpected(close == Tok::RParen ? ")" : "]");
    }
}

// The argument count must equal the parameter count exactly. The result is an arena array of the
// checked and converted arguments, and n receives the count.
Expr** Parser::checkArgs(const Signature& sig, std::vector<Expr*>& args, std::uint32_t pos, std::uint32_t& n)
{
    if (args.size() != sig.params.size())
        failAt(pos, MessageCode::InvalidNumberOfParameters);
    n = static_cast<std::uint32_t>(args.size());
    Expr** out = m_arena.array<Expr>(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Param& p = sig.params[i];
        Expr* a = args[i];
        // A var or out argument must be a writable location and not a property. Its type must
        // match the parameter's exactly, or be a descendant class, or, for an open array
        // parameter, be an array of the same element type.
        if (p.mode == ParamMode::Var || p.mode == ParamMode::Out) {
            if (a->kind == EK::Prop)
                failAt(a->pos, MessageCode::VariableExpected);
            requireLvalue(a);
            bool ok = sameType(p.type, a->type);
            if (!ok && p.type->kind == TK::Class && a->type->kind == TK::Class)
                ok = a->type->cls->descendsFrom(p.type->cls);
            if (!ok && p.type->kind == TK::OpenArray)
                ok = (a->type->kind == TK::DynArray || a->type->kind == TK::Array) &&
                     sameType(p.type->elem, a->type->elem);
            if (!ok)
                failAt(a->pos, MessageCode::TypeMismatch);
            out[i] = a;
            continue;
        }
        // A parameterless procedure named as the argument to a procedural-type parameter has
        // already been parsed as a call with no arguments. That call is turned back into the
        // procedure's address.
        if (p.type->kind == TK::Proc && a->kind == EK::Call && a->nargs == 0 && a->routine &&
            !a->routine->sig.result) {
            out[i] = procAddress(a->routine, p.type, a->pos);
            continue;
        }
        out[i] = convert(a, p.type, a->pos);
    }
    return out;
}

// The routine's signature must be compatible with the target procedural type. The node is typed as
// the target, not as the routine.
Expr* Parser::procAddress(Routine* r, const Type* target, std::uint32_t pos)
{
    if (!procCompatible(target->sig, r->sig))
        failAt(pos, MessageCode::TypeMismatch);
    Expr* e = newExpr(EK::ProcAddr, target, pos);
    e->routine = r;
    return e;
}

Expr* Parser::parseCallArgs(Routine* r, std::uint32_t pos, bool statement)
{
    (void)statement;
    std::vector<Expr*> args;
    if (accept(Tok::LParen))
        parseArgList(args, Tok::RParen);
    // A routine without a result is typed Void, so using its call as a value is caught wherever
    // the types are checked.
    Expr* e = newExpr(EK::Call, r->sig.result ? r->sig.result : m_env.tVoid, pos);
    e->routine = r;
    e->args = checkArgs(r->sig, args, pos, e->nargs);
    std::uint32_t depth = 1;
    for (std::uint32_t i = 0; i < e->nargs; ++i)
        depth = std::max(depth, e->args[i]->depth + 1);
    e->depth = depth;
    return e;
}

// A null obj means access through a class reference. It is allowed only for methods, so a property
// access needs an instance.
Expr* Parser::parseMemberAccess(Expr* obj, const ClassInfo* cls, NameId name, std::uint32_t pos,
                                bool statement)
{
    (void)statement;
    const Member* m = cls->find(name);
    if (!m)
        failAt(pos, MessageCode::NotAMember, cls->spelling + "\n" + spell(name));
    std::uint32_t depth = obj ? obj->depth + 1 : 1;
    if (m->kind == Member::Kind::Method) {
        std::vector<Expr*> args;
        if (accept(Tok::LParen))
            parseArgList(args, Tok::RParen);
        // A constructor call is typed as the class itself, whatever the signature's result.
        const Type* rt = m->isConstructor ? cls->type : (m->sig.result ? m->sig.result : m_env.tVoid);
        Expr* e = newExpr(EK::Method, rt, obj ? obj->pos : pos);
        e->a = obj;
        e->member = m;
        e->klass = cls;
        e->args = checkArgs(m->sig, args, pos, e->nargs);
        for (std::uint32_t i = 0; i < e->nargs; ++i)
            depth = std::max(depth, e->args[i]->depth + 1);
        e->depth = depth;
        return e;
    }
    if (!obj)
        failAt(pos, MessageCode::NotAMember, cls->spelling + "\n" + spell(name));
    std::vector<Expr*> args;
    // An indexed property must be followed by brackets with exactly as many indexes as it
    // declares. Each index is converted to its declared type.
    if (!m->indexTypes.empty()) {
        if (!accept(Tok::LBracket))
            failExpected("[");
        parseArgList(args, Tok::RBracket);
        if (args.size() != m->indexTypes.size())
            failAt(pos, MessageCode::InvalidNumberOfParameters);
    }
    Expr* e = newExpr(EK::Prop, m->type, obj->pos);
    e->imm = pos; // where the property is named, for the messages about it
    e->a = obj;
    e->member = m;
    e->nargs = static_cast<std::uint32_t>(args.size());
    e->args = m_arena.array<Expr>(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        e->args[i] = convert(args[i], m->indexTypes[i], args[i]->pos);
        depth = std::max(depth, e->args[i]->depth + 1);
    }
    e->depth = depth;
    return e;
}

// Applies selectors after a base expression until none follows: .member, [index], a call of a
// procedural value, and ^.
Expr* Parser::parseSelectors(Expr* e, bool statement)
{
    for (;;) {
        std::uint32_t pos = m_tok.offset;
        // Reading through a write-only property, as in `P.X` or `P[1]`, is rejected at the
        // position where the property is named, which is stored in imm.
        auto readable = [&](Expr* x) {
            if (x->kind == EK::Prop && x->member->access == PropertyAccess::WriteOnly)
                failAt(static_cast<std::uint32_t>(x->imm), MessageCode::PropertyWriteOnly,
                       spell(x->member->name));
        };
        if (m_tok.is(Tok::Dot)) {
            readable(e);
            advance();
            std::uint32_t mpos = m_tok.offset;
            NameId name;
            if (m_tok.kind == Tok::Ident) {
                name = m_tok.name;
                advance();
            } else {
                name = expectIdent();
            }
            const Type* t = e->type;
            if (t->kind == TK::Record) {
                int f = t->fieldIndex(name);
                if (f < 0)
                    failAt(mpos, MessageCode::UnknownIdentifier, spell(name));
                Expr* x = newExpr(EK::Field, t->fields[static_cast<std::size_t>(f)].type, mpos);
                x->a = e;
                x->imm = f;
                x->depth = e->depth + 1;
                e = x;
            } else if (t->kind == TK::Class) {
                e = parseMemberAccess(e, t->cls, name, mpos, statement);
            } else if (t->kind == TK::ClassRef) {
                // Through a class reference, only methods can be reached, such as `TFoo.Create`.
                // Fields and properties are rejected here.
                const Member* m = t->cls->find(name);
                if (!m || m->kind != Member::Kind::Method)
                    failAt(mpos, MessageCode::NotAMember, t->cls->spelling + "\n" + spell(name));
                e = parseMemberAccess(nullptr, t->cls, name, mpos, statement);
            } else {
                failAt(pos, MessageCode::Custom, "Record, object or class type required");
            }
        } else if (m_tok.is(Tok::LBracket)) {
            readable(e);
            const Type* t = e->type;
            // Brackets on a class instance go to its default property. Unlike array indexing, all
            // its indexes sit in one bracket pair.
            if (t->kind == TK::Class) {
                const Member* dp = t->cls->findDefault();
                if (!dp)
                    failAt(pos, MessageCode::Custom, "Array type required");
                advance();
                std::vector<Expr*> args;
                parseArgList(args, Tok::RBracket);
                if (args.size() != dp->indexTypes.size())
                    failAt(pos, MessageCode::InvalidNumberOfParameters);
                Expr* x = newExpr(EK::Prop, dp->type, e->pos);
                x->imm = pos;
                x->a = e;
                x->member = dp;
                x->nargs = static_cast<std::uint32_t>(args.size());
                x->args = m_arena.array<Expr>(args.size());
                std::uint32_t depth = e->depth + 1;
                for (std::size_t i = 0; i < args.size(); ++i) {
                    x->args[i] = convert(args[i], dp->indexTypes[i], args[i]->pos);
                    depth = std::max(depth, x->args[i]->depth + 1);
                }
                x->depth = depth;
                e = x;
                continue;
            }
            advance();
            // `a[i, j]` is read as `a[i][j]`. After each comma the type is taken again from the
            // element just indexed.
            for (;;) {
                t = e->type;
                Expr* ix = parseExpr();
                Expr* x = nullptr;
                if (t->kind == TK::Array) {
                    x = newExpr(EK::Index, t->elem, pos);
                    // A static array whose index type is Integer takes its index as Int64.
                    // Otherwise the index is converted to the array's own index type. imm holds
                    // the low bound, to be subtracted later.
                    x->b =
                        convert(ix, t->indexType->kind == TK::Integer ? m_env.tInt64 : t->indexType, ix->pos);
                    x->imm = t->low;
                    // A constant index is checked against the bounds now. For `array[1..10]`, the
                    // index 11 fails, and so does 0.
                    if (ix->kind == EK::Const) {
                        std::int64_t v = constValue(ix).rawInt();
                        if (v < t->low || v > t->high)
                            failAt(ix->pos, MessageCode::ConstantOutOfRange);
                    }
                } else if (t->kind == TK::DynArray || t->kind == TK::OpenArray) {
                    x = newExpr(EK::Index, t->elem, pos);
                    x->b = convert(ix, m_env.tInt64, ix->pos);
                    x->imm = 0;
                } else if (t->kind == TK::String) {
                    x = newExpr(EK::StrIndex, m_env.tChar, pos);
                    x->b = convert(ix, m_env.tInt64, ix->pos);
                } else if (t->kind == TK::Variant) {
                    failAt(pos, MessageCode::NotSupported, "Variant array");
                } else {
                    failAt(pos, MessageCode::Custom, "Array type required");
                }
                x->a = e;
                // The indexed node takes its base's position, so a long chain is reported from its
                // start.
                x->pos = e->pos;
                x->depth = std::max(e->depth, x->b->depth) + 1;
                e = x;
                if (accept(Tok::Comma))
                    continue;
                expect(Tok::RBracket);
                break;
            }
        } else if (m_tok.is(Tok::LParen) && e->type->kind == TK::Proc && e->kind != EK::ProcAddr) {
            readable(e);
            advance();
            std::vector<Expr*> args;
            parseArgList(args, Tok::RParen);
            const Signature& sig = e->type->sig;
            Expr* x = newExpr(EK::ProcCall, sig.result ? sig.result : m_env.tVoid, e->pos);
            x->a = e;
            x->args = checkArgs(sig, args, pos, x->nargs);
            std::uint32_t depth = e->depth + 1;
            for (std::uint32_t i = 0; i < x->nargs; ++i)
                depth = std::max(depth, x->args[i]->depth + 1);
            x->depth = depth;
            e = x;
        } else if (m_tok.is(Tok::Caret)) {
            fail(MessageCode::NotSupported, "pointer");
        } else {
            break;
        }
    }
    // A write-only property may end a designator only in statement position, where it can be an
    // assignment target.
    if (!statement && e->kind == EK::Prop && e->member->access == PropertyAccess::WriteOnly)
        failAt(static_cast<std::uint32_t>(e->imm), MessageCode::PropertyWriteOnly, spell(e->member->name));
    return e;
}

// Parses the parenthesised operand of the cast `T(expr)`. The result always takes the position of
// the type name.
Expr* Parser::parseTypecast(const Type* to, std::uint32_t pos)
{
    expect(Tok::LParen);
    Expr* e = parseExpr();
    expect(Tok::RParen);
    const Type* from = e->type;
    Expr* r = nullptr;
    // retype keeps the bits but changes the static type. A constant becomes a new constant of the
    // target type, and anything else is wrapped in a Conv::None node.
    auto retype = [&] {
        if (e->kind == EK::Const) {
            Expr* c = makeConst(to, constValue(e), pos);
            return c;
        }
        Expr* x = newExpr(EK::Conv, to, pos);
        x->op = static_cast<std::uint8_t>(Conv::None);
        x->a = e;
        x->depth = e->depth + 1;
        return x;
    };
    switch (to->kind) {
    case TK::Class:
        // A class cast is accepted only from a class instance or nil. Anything else leaves r null
        // and is reported as a mismatch below.
        if (from->kind == TK::Class || from->kind == TK::Nil)
            r = retype();
        break;
    case TK::Integer:
    case TK::Char:
    case TK::Bool:
    case TK::Enum:
        if (from->isOrdinal()) {
            // A constant ordinal is folded now. Boolean takes any nonzero value as true, so
            // Boolean(2) is true. Other targets wrap the value to their integer kind.
            if (e->kind == EK::Const) {
                std::int64_t v = constValue(e).rawInt();
                if (to->kind == TK::Bool)
                    r = makeConst(to, Value::boolean(v != 0), pos);
                else
                    r = makeConst(to, Value::integer(wrapIntKind(v, to->ik)), pos);
            } else {
                Expr* x = newExpr(EK::Conv, to, pos);
                x->op = static_cast<std::uint8_t>(Conv::Narrow);
                // A non-constant narrowing records the target kind in imm, using 255 as the marker
                // for Boolean.
                x->imm = to->kind == TK::Bool ? 255 : static_cast<std::int64_t>(to->ik);
                x->a = e;
                x->depth = e->depth + 1;
                r = x;
            }
        } else if (from->kind == TK::Variant) {
            r = convert(e, to, pos);
        }
        break;
    default:
        // Any other target type goes through tryConvert, and a null result from it is reported as
        // a type mismatch.
        r = tryConvert(e, to);
        break;
    }
    if (!r)
        failAt(pos, MessageCode::TypeMismatch);
    r->pos = pos;
    return r;
}

} // namespace pascal
