// Parser: statements.
#include "pascal/parser.h"

namespace pascal {

// Nodes are allocated from the parser's arena and are not freed one by one; the caller fills in
// every field besides kind and pos.
Stmt* Parser::newStmt(SK kind, std::uint32_t pos)
{
    Stmt* s = m_arena.make<Stmt>();
    s->kind = kind;
    s->pos = pos;
    return s;
}

// Used by parseStatementList to accept a missing ';'. A '(' counts because a statement may begin
// with a parenthesized typecast. Statement keywords count. Any other identifier counts unless it
// is reserved, so THEN or DO do not.
bool Parser::startsStatement(const Token& t) const
{
    if (t.is(Tok::LParen))
        return true;
    if (t.kind != Tok::Ident)
        return false;
    switch (t.name) {
    case KW_BEGIN:
    case KW_IF:
    case KW_WHILE:
    case KW_REPEAT:
    case KW_FOR:
    case KW_CASE:
    case KW_TRY:
    case KW_WITH:
        return true;
    default:
        return !NameTable::isKeyword(t.name);
    }
}

// Only an Exit node ends the flow, and a null statement gives false. parseStatementList uses this
// to warn about code after an Exit.
bool Parser::endsFlow(const Stmt* s) const
{
    return s && s->kind == SK::Exit;
}

Stmt* Parser::parseStatement()
{
    // The guard counts this call against kMaxDepth, so deeply nested input such as many begins
    // fails with NestingTooDeep instead of exhausting the stack. The count is restored when this
    // returns or throws.
    DepthGuard guard(*this);
    progress();
    std::uint32_t pos = m_tok.offset;
    switch (m_tok.kind) {
    case Tok::Ident:
        switch (m_tok.name) {
        case KW_BEGIN:
            return parseCompound();
        case KW_IF:
            return parseIf();
        case KW_WHILE:
            return parseWhile();
        case KW_REPEAT:
            return parseRepeat();
        case KW_FOR:
            return parseFor();
        case KW_CASE:
            return parseCase();
        case KW_TRY:
            return parseTry();
        case KW_WITH:
            return parseWith();
        case KW_GOTO:
            // fail never returns, so each unsupported keyword ends here and control never falls
            // into the next case.
            fail(MessageCode::NotSupported, "goto");
        case KW_INHERITED:
            fail(MessageCode::NotSupported, "inherited");
        case KW_RAISE:
            // A bare raise is accepted as a re-raise only when it is followed by ';', END or ELSE
            // and appears inside an except part (exceptDepth is raised by parseTry). Any other
            // raise is reported at the RAISE keyword.
            advance();
            if (m_ctx && m_ctx->exceptDepth > 0 &&
                (m_tok.is(Tok::Semicolon) || m_tok.isKeyword(KW_END) || m_tok.isKeyword(KW_ELSE)))
                return newStmt(SK::Reraise, pos);
            failAt(pos, MessageCode::NotSupported, "raise");
        case KW_END:
        case KW_ELSE:
        case KW_UNTIL:
        case KW_EXCEPT:
        case KW_FINALLY:
            // These keywords close an enclosing list or branch, so they are left unconsumed and an
            // empty statement stands in, as before END in "begin A; end".
            return newStmt(SK::Empty, pos);
        default:
            if (NameTable::isKeyword(m_tok.name))
                fail(MessageCode::IdentifierExpected);
            return parseSimpleStatement();
        }
    // The ';' itself is not consumed; the enclosing list accepts it.
    case Tok::Semicolon:
        return newStmt(SK::Empty, pos);
    case Tok::LParen: // (Sender as TButton).Caption := 'x';
        return parseSimpleStatement();
    case Tok::Int:
        // A number followed by ':' is a label, which is reported as unsupported; any other number
        // cannot start a statement.
        if (peek().is(Tok::Colon))
            fail(MessageCode::NotSupported, "label");
        fail(MessageCode::IdentifierExpected);
    case Tok::Eof:
        fail(MessageCode::UnexpectedEndOfFile);
    default:
        fail(MessageCode::IdentifierExpected);
    }
}

Stmt* Parser::parseCompound()
{
    // The position is taken before BEGIN is consumed, and it replaces the list's own position,
    // which would point at the first statement.
    std::uint32_t pos = m_tok.offset;
    expectKeyword(KW_BEGIN);
    Stmt* s = parseStatementList(KW_END);
    s->pos = pos;
    expectKeyword(KW_END);
    return s;
}

// Reads ';'-separated statements until terminator or terminator2 is current, and leaves that
// keyword for the caller. Empty statements are dropped, so "begin ; ; end" yields a block with n =
// 0.
Stmt* Parser::parseStatementList(NameId terminator, NameId terminator2)
{
    std::uint32_t pos = m_tok.offset;
    std::vector<Stmt*> list;
    // exited turns true after an Exit; warned limits the unreachable-code warning to one per list.
    bool exited = false, warned = false;
    for (;;) {
        Stmt* s = parseStatement();
        if (s->kind != SK::Empty) {
            if (exited && !warned) {
                diag(MessageKind::Warning, MessageCode::UnreachableCode, {}, s->pos);
                warned = true;
            }
            list.push_back(s);
            if (endsFlow(s))
                exited = true;
        }
        if (accept(Tok::Semicolon))
            continue;
        if (m_tok.isKeyword(terminator) || (terminator2 != kNoName && m_tok.isKeyword(terminator2)))
            break;
        if (m_tok.is(Tok::Eof))
            fail(MessageCode::UnexpectedEndOfFile);
        // Here the previous ';' was already consumed and ELSE produced an empty statement, which
        // is exactly the shape "A; else".
        if (m_tok.isKeyword(KW_ELSE) && s->kind == SK::Empty) // if C then A; else B;
            fail(MessageCode::Custom, "';' not allowed before 'ELSE'");
        // Scripts written for the original engine may leave out the ';' between two statements:
        // the next statement is read as if it were there, and the user is told.
        if (s->kind != SK::Empty && startsStatement(m_tok)) {
            // Nothing is consumed; the next iteration's parseStatement reads the token that
            // startsStatement accepted.
            diag(MessageKind::Hint, MessageCode::SemicolonMissing, {}, m_tok.offset);
            continue;
        }
        // Anything else after a statement, for example a stray ')', ends the compile.
        failExpected(";");
    }
    // The statements are copied into an arena array so the block does not point into the local
    // vector.
    Stmt* b = newStmt(SK::Block, pos);
    b->n = static_cast<std::uint32_t>(list.size());
    b->list = m_arena.array<Stmt>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        b->list[i] = list[i];
    return b;
}

// An else-if chain becomes nested nodes: "if a then X else if b then Y else Z" gives If(a, X,
// If(b, Y, Z)). The returned node is the first one, and each later If hangs from the previous
// one's s2.
Stmt* Parser::parseIf()
{
    // else-if chains are read in a loop, so a long chain is no deep recursion
    Stmt* first = nullptr;
    Stmt* cur = nullptr;
    for (;;) {
        // The position is that of the IF token, which advance then consumes. On later rounds IF is
        // the token right after ELSE.
        Stmt* s = newStmt(SK::If, m_tok.offset);
        advance(); // IF
        s->a = toBoolean(parseExpr());
        expectKeyword(KW_THEN);
        s->s1 = parseStatement();
        if (cur)
            cur->s2 = s;
        else
            first = s;
        cur = s;
        if (!acceptKeyword(KW_ELSE))
            break;
        // An ELSE not followed by IF is the final branch, read as one statement, and the chain
        // ends there.
        if (!m_tok.isKeyword(KW_IF)) {
            cur->s2 = parseStatement();
            break;
        }
    }
    return first;
}

Stmt* Parser::parseWhile()
{
    Stmt* s = newStmt(SK::While, m_tok.offset);
    advance();
    s->a = toBoolean(parseExpr());
    expectKeyword(KW_DO);
    // loopDepth counts enclosing loop bodies so Break and Continue are accepted only inside one.
    // It is restored so statements after the loop see the outer count.
    ++m_ctx->loopDepth;
    s->s1 = parseStatement();
    --m_ctx->loopDepth;
    return s;
}

Stmt* Parser::parseRepeat()
{
    Stmt* s = newStmt(SK::Repeat, m_tok.offset);
    advance();
    ++m_ctx->loopDepth;
    // The body is a list ended by UNTIL, so it needs no begin/end; the condition is read after the
    // loop count is restored.
    s->s1 = parseStatementList(KW_UNTIL);
    --m_ctx->loopDepth;
    expectKeyword(KW_UNTIL);
    s->a = toBoolean(parseExpr());
    return s;
}

Stmt* Parser::parseFor()
{
    Stmt* s = newStmt(SK::For, m_tok.offset);
    advance();
    std::uint32_t vpos = m_tok.offset;
    Expr* v = parseDesignator(false);
    // The control variable must be a plain variable of ordinal type. A field or array element
    // fails with VariableExpected at the variable.
    if (v->kind != EK::Var)
        failAt(vpos, MessageCode::VariableExpected);
    if (!v->type->isOrdinal())
        failAt(vpos, MessageCode::TypeMismatch);
    markWritten(v);
    s->a = v;
    expect(Tok::Assign);
    // Both bounds are converted to the control variable's type, so a bound that cannot convert
    // fails with TypeMismatch.
    s->b = convert(parseExpr(), v->type, m_tok.offset);
    if (acceptKeyword(KW_DOWNTO))
        s->downto = true;
    else
        expectKeyword(KW_TO);
    std::uint32_t epos = m_tok.offset;
    s->c = convert(parseExpr(), v->type, epos);
    expectKeyword(KW_DO);
    ++m_ctx->loopDepth;
    s->s1 = parseStatement();
    --m_ctx->loopDepth;
    return s;
}

Stmt* Parser::parseCase()
{
    Stmt* s = newStmt(SK::Case, m_tok.offset);
    advance();
    std::uint32_t spos = m_tok.offset;
    Expr* sel = parseExpr();
    const Type* st = sel->type;
    // A Variant selector is converted to String, and the labels are then converted to String as
    // well.
    if (st->kind == TK::Variant) {
        sel = convert(sel, m_env.tString, spos);
        st = sel->type;
    }
    if (!st->isOrdinal() && st->kind != TK::String)
        failAt(spos, MessageCode::TypeMismatch);
    s->a = sel;
    expectKeyword(KW_OF);
    std::vector<CaseArm> arms;
    while (!m_tok.isKeyword(KW_END) && !m_tok.isKeyword(KW_ELSE)) {
        std::vector<Expr*> labels;
        for (;;) {
            std::uint32_t lpos = m_tok.offset;
            // Each label is a constant expression converted to the selector's type.
            Expr* lo = convert(constExpr(), st, lpos);
            Expr* hi = nullptr;
            if (accept(Tok::DotDot)) {
                std::uint32_t hpos = m_tok.offset;
                hi = convert(constExpr(), st, hpos);
            }
            // Labels are stored as (low, high) pairs, with high null for a single value. For
            // example, "1, 3..5:" gives [1, null, 3, 5] and nlabels = 4.
            labels.push_back(lo);
            labels.push_back(hi);
            if (!accept(Tok::Comma))
                break;
        }
        expect(Tok::Colon);
        CaseArm arm;
        arm.nlabels = static_cast<std::uint32_t>(labels.size());
        arm.labels = m_arena.array<Expr>(labels.size());
        for (std::size_t i = 0; i < labels.size(); ++i)
            arm.labels[i] = labels[i];
        arm.body = parseStatement();
        arms.push_back(arm);
        // The ';' after the last arm is optional, but it is required between arms.
        if (!accept(Tok::Semicolon)) {
            if (!m_tok.isKeyword(KW_END) && !m_tok.isKeyword(KW_ELSE))
                failExpected(";");
        }
    }
    if (acceptKeyword(KW_ELSE))
        s->s2 = parseStatementList(KW_END);
    expectKeyword(KW_END);
    s->narms = static_cast<std::uint32_t>(arms.size());
    s->arms = m_arena.objects<CaseArm>(arms.size());
    for (std::size_t i = 0; i < arms.size(); ++i)
        s->arms[i] = arms[i];
    return s;
}

Stmt* Parser::parseTry()
{
    std::uint32_t pos = m_tok.offset;
    advance();
    // The body ends at whichever of EXCEPT or FINALLY comes first.
    Stmt* body = parseStatementList(KW_EXCEPT, KW_FINALLY);
    Stmt* s;
    if (acceptKeyword(KW_EXCEPT)) {
        s = newStmt(SK::TryExcept, pos);
        // A handler starting with ON (compared upper-cased, so "on" matches too) is rejected; only
        // a plain statement list is supported.
        if (m_tok.isIdent() && m_env.names.upper(m_tok.name) == "ON")
            fail(MessageCode::NotSupported, "on");
        // exceptDepth is raised only around the except part, which is what lets a bare raise there
        // become a re-raise. The finally part does not get this.
        ++m_ctx->exceptDepth;
        s->s2 = parseStatementList(KW_END);
        --m_ctx->exceptDepth;
    } else {
        expectKeyword(KW_FINALLY);
        s = newStmt(SK::TryFinally, pos);
        s->s2 = parseStatementList(KW_END);
    }
    expectKeyword(KW_END);
    // The body is attached last because the node's kind depends on the keyword that followed it.
    s->s1 = body;
    return s;
}

Stmt* Parser::parseWith()
{
    std::uint32_t pos = m_tok.offset;
    advance();
    std::vector<Stmt*> setup;
    std::size_t scopes = 0;
    for (;;) {
        std::uint32_t epos = m_tok.offset;
        Expr* e = parseExpr();
        const Type* t = e->type;
        if (t->kind != TK::Record && t->kind != TK::Class)
            failAt(epos, MessageCode::Custom, "Record, object or class type required");
        Expr* base = e;
        // Class values, and record values that are not lvalues such as function results, are
        // stored once in an unnamed hidden local, and member accesses in the body go through that
        // local. A record lvalue is used directly, so writes through with change the record
        // itself.
        if (t->kind == TK::Class || !isLvalue(e)) {
            // evaluated once into a hidden local
            Symbol* h = m_env.newSymbol(SymKind::Var, kNoName);
            h->vk = VarKind::Local;
            h->type = t;
            h->used = true;
            // The hidden local takes the next frame slot of the current routine.
            h->index = static_cast<int>(m_ctx->slots.size());
            m_ctx->slots.push_back(h);
            base = makeVar(h, epos);
            Stmt* a = newStmt(SK::Assign, epos);
            a->a = base;
            a->b = e;
            setup.push_back(a);
        }
        m_with.push_back(WithScope{t, base});
        ++scopes;
        if (!accept(Tok::Comma))
            break;
    }
    expectKeyword(KW_DO);
    Stmt* body = parseStatement();
    // Exactly the scopes this with pushed are popped, so its members are not visible after the
    // body while outer scopes stay.
    m_with.resize(m_with.size() - scopes);
    // For example, "with F(), R do S", where R is a record variable, gives Block(h := F(); S);
    // without hidden locals the body is returned alone.
    if (setup.empty())
        return body;
    setup.push_back(body);
    Stmt* b = newStmt(SK::Block, pos);
    b->n = static_cast<std::uint32_t>(setup.size());
    b->list = m_arena.array<Stmt>(setup.size());
    for (std::size_t i = 0; i < setup.size(); ++i)
        b->list[i] = setup[i];
    return b;
}

Stmt* Parser::makeAssign(Expr* target, Expr* value, std::uint32_t pos)
{
    if (target->kind == EK::Prop) {
        if (target->member->access == PropertyAccess::ReadOnly)
            failAt(static_cast<std::uint32_t>(target->imm), MessageCode::PropertyReadOnly,
                   spell(target->member->name));
    } else {
        if (!isLvalue(target))
            failAt(target->pos, MessageCode::VariableExpected);
        markWritten(target);
    }
    const Type* tt = target->type;
    // For a procedural target, a call with no arguments to a routine without a result (P := Proc)
    // is taken as that routine's address. An explicit address is also checked by procAddress
    // against the target type. Every other value goes through implicit conversion.
    if (tt->kind == TK::Proc && value->kind == EK::Call && value->nargs == 0 && value->routine &&
        !value->routine->sig.result)
        value = procAddress(value->routine, tt, value->pos);
    else if (tt->kind == TK::Proc && value->kind == EK::ProcAddr)
        value = procAddress(value->routine, tt, value->pos);
    else
        value = convert(value, tt, value->pos);
    Stmt* s = newStmt(SK::Assign, pos);
    s->a = target;
    s->b = value;
    return s;
}

// Delphi's way of assigning a routine to a procedural variable or an event, without @
// (Button1.OnClick := Button1Click): a script routine named on its own that could not be called there
// anyway, having parameters or no result. Anything else is left to the expression parser.
Expr* Parser::scriptRoutineAddress(const Type* target)
{
    // Returning null means the caller parses an ordinary expression.
    if (!target || target->kind != TK::Proc || !m_tok.isIdent() || NameTable::isKeyword(m_tok.name))
        return nullptr;
    const Tok after = peek().kind;
    // The name must be the whole value, followed by ';', a keyword such as END, or end of file, so
    // "X := F + 1" returns null here.
    if (after != Tok::Semicolon && !(after == Tok::Ident && NameTable::isKeyword(peek().name)) &&
        after != Tok::Eof)
        return nullptr;
    for (const auto& w : m_with) // a member of a with object hides the routine
        if ((w.type->kind == TK::Record && w.type->fieldIndex(m_tok.name) >= 0) ||
            (w.type->kind == TK::Class && w.type->cls->find(m_tok.name)))
            return nullptr;
    // The current routine's scope is searched before the environment, so a local of the same name
    // hides a global routine.
    Symbol* sym = nullptr;
    if (m_ctx) {
        auto it = m_ctx->scope.find(m_tok.name);
        if (it != m_ctx->scope.end())
            sym = it->second;
    }
    if (!sym)
        sym = m_env.lookup(m_tok.name);
    if (!sym || sym->kind != SymKind::Routine || sym->routine->kind != RoutineKind::Script)
        return nullptr;
    const Signature& sig = sym->routine->sig;
    // A routine without parameters that has a result can be called here, so it is left to be
    // parsed as a call.
    if (sig.params.empty() && sig.result)
        return nullptr;
    std::uint32_t pos = m_tok.offset;
    Expr* e = parseDesignator(false, true);
    e->pos = pos;
    return e;
}

Stmt* Parser::parseSimpleStatement()
{
    std::uint32_t pos = m_tok.offset;
    // The designator is parsed in statement mode. If ':=' follows, the statement is an assignment;
    // otherwise the designator must be something that can be called.
    Expr* e = parseDesignator(true);
    if (m_tok.is(Tok::Assign)) {
        advance();
        Expr* v = scriptRoutineAddress(e->type);
        if (!v)
            v = parseExpr();
        return makeAssign(e, v, pos);
    }
    switch (e->kind) {
    case EK::Call:
    case EK::Method:
    case EK::ProcCall: {
        Stmt* s = newStmt(SK::Call, pos);
        s->a = e;
        return s;
    }
    case EK::Intrinsic: {
        auto id = static_cast<Intrinsic>(e->op);
        if (id == Intrinsic::Exit) {
            Stmt* s = newStmt(SK::Exit, pos);
            // Exit keeps its first argument as b when there is one, and null otherwise.
            s->b = e->nargs ? e->args[0] : nullptr;
            return s;
        }
        if (id == Intrinsic::Break || id == Intrinsic::Continue) {
            if (m_ctx->loopDepth == 0)
                failAt(pos, MessageCode::BreakOutsideLoop);
            return newStmt(id == Intrinsic::Break ? SK::Break : SK::Continue, pos);
        }
        Stmt* s = newStmt(SK::Call, pos);
        s->a = e;
        return s;
    }
    default:
        break;
    }
    // A procedural variable, property, field or element named alone is called through. This works
    // only if it takes no parameters. The call's type is the signature's result type, or void when
    // there is none.
    if (e->type->kind == TK::Proc &&
        (e->kind == EK::Var || e->kind == EK::Prop || e->kind == EK::Field || e->kind == EK::Index)) {
        if (!e->type->sig.params.empty())
            failAt(pos, MessageCode::InvalidNumberOfParameters);
        Expr* x = newExpr(EK::ProcCall, e->type->sig.result ? e->type->sig.result : m_env.tVoid, pos);
        x->a = e;
        x->depth = e->depth + 1;
        Stmt* s = newStmt(SK::Call, pos);
        s->a = x;
        return s;
    }
    // Any other designator, such as a plain variable "X;", ends with ":= expected".
    failExpected(":=");
}

} // namespace pascal
