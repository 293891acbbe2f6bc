// The completion and parameter-hint requests over the caret's line.
#include "editor/completion_source.h"

#include "editor/script_symbols.h"
#include "platform/text_encoding.h"
#include "script/interface_model.h"
#include "script/list_generator.h"

#include <QDir>
#include <QFileInfo>

namespace editor {
namespace {

using Kind = pascal::ScriptSymbol::Kind;

// The delimiters that end an object text and its trailing identifier.
bool isDelimiter(QChar c)
{
    // Comma and ')' are not delimiters, so a call such as "F(a, b)" stays whole inside an object
    // text, and the ')' branch of complete() can then inspect it.
    switch (c.unicode()) {
    case '.':
    case ' ':
    case '(':
    case '[':
    case ':':
    case '=':
    case '+':
    case '-':
    case '*':
    case '/':
        return true;
    default:
        return false;
    }
}

// Converts through UTF-8, the encoding of the script model's std::string fields and of the
// list-file paths.
std::string std8(const QString& s)
{
    return s.toStdString();
}

QString q8(const std::string& s)
{
    return QString::fromStdString(s);
}

// "(A: Integer; var S: string): TLabel" from "function F(A: Integer; var S: string): TLabel".
QString afterName(const pascal::ScriptSymbol& s)
{
    // Returns empty when the name does not occur in the declaration, and the match ignores letter
    // case.
    const QString decl = q8(s.declaration);
    const int at = decl.indexOf(q8(s.name), 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : decl.mid(at + static_cast<int>(s.name.size()));
}

// The parameter items of a script routine, written as the hint lists write them.
QStringList scriptParamItems(const pascal::ScriptSymbol& s)
{
    // A routine whose rest does not open with '(' (no parameter list) gives no items.
    const QString rest = afterName(s);
    if (!rest.startsWith(QLatin1Char('(')))
        return {};
    const int close = rest.lastIndexOf(QLatin1Char(')'));
    // For the rest "(A: Integer; var S: string): TLabel", close is the last ')', so the inner text
    // "A: Integer; var S: string" splits into "A: Integer" and "var S: string". The loop below
    // then gives ["A: Integer;", "var S: string"].
    QStringList items = rest.mid(1, close - 1).split(QStringLiteral("; "));
    for (int i = 0; i + 1 < items.size(); ++i)
        items[i] += QLatin1Char(';');
    return items;
}

} // namespace

QString findFileNoCase(const QString& folder, const QString& relative)
{
    const QString exact = QDir(folder).filePath(relative);
    // The exact spelling is tried first, so the common case costs no directory listing.
    if (QFileInfo(exact).isFile())
        return exact;
    QString current = folder;
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Walks one segment at a time. Intermediate segments match directories, the last one matches
    // files, and hidden entries count. The first entry that matches without regard to case is
    // taken. For example, "code/Tstrings.lst" can resolve to "Code/TStrings.lst".
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const QDir dir(current);
        const QStringList entries =
            dir.entryList((last ? QDir::Files : QDir::Dirs) | QDir::Hidden | QDir::NoDotAndDotDot);
        QString match;
        for (const QString& e : entries) {
            if (e.compare(parts[i], Qt::CaseInsensitive) == 0) {
                match = e;
                break;
            }
        }
        // Any segment without a match ends the search, as does an empty relative path, because
        // current then stays the folder and fails the isFile test.
        if (match.isEmpty())
            return {};
        current = dir.filePath(match);
    }
    return QFileInfo(current).isFile() ? current : QString();
}

CompletionSource::CompletionSource(QString dataDir) : m_dataDir(std::move(dataDir))
{}

void CompletionSource::loadStartupLists()
{
    const QString file = findFileNoCase(m_dataDir, QStringLiteral("ParamCompletion.lst"));
    // A missing file leaves an empty list, so later paramHint calls can only find script routines.
    m_params = file.isEmpty() ? script::ParamCompletionList()
                              : script::ParamCompletionList::load(std::filesystem::path(std8(file)));
}

bool CompletionSource::isIdentifierChar(QChar c)
{
    const ushort u = c.unicode();
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_')
        return true;
    // Besides ASCII letters, digits and '_', the Latin-1 letters U+00C0 to U+00FF count. The
    // multiplication and division signs at U+00D7 and U+00F7 are excluded.
    return u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7;
}

void CompletionSource::readRecords(const std::vector<script::CompletionRecord>& records,
                                   CompletionList& out) const
{
    // Rows accumulate across several list files, so the reservation adds to the current size. Both
    // lists grow in step so that index i names the same row in display and insert.
    out.display.reserve(out.display.size() + static_cast<int>(records.size()));
    out.insert.reserve(out.insert.size() + static_cast<int>(records.size()));
    for (const auto& r : records) {
        out.insert.append(q8(r.name));
        out.display.append(q8(script::completionDisplayRow(r)));
    }
}

void CompletionSource::readClassList(const QString& className, CompletionList& out) const
{
    const QString file =
        findFileNoCase(m_dataDir, QStringLiteral("code/") + className + QStringLiteral(".lst"));
    if (!file.isEmpty())
        readRecords(script::readCompletionRecords(script::readListLines(std::filesystem::path(std8(file)))),
                    out);
}

void CompletionSource::generalList(CompletionList& out, int row) const
{
    // Rows come in this order: form objects, then the script's declarations in scope at the row,
    // then the support routines of funcs.lst.
    for (const FormObject& o : m_form) {
        out.insert.append(o.name);
        out.display.append(
            q8(script::completionDisplayRow({"var", std8(o.name), " : " + std8(o.className) + ";"})));
    }
    if (m_symbols) {
        for (const pascal::ScriptSymbol* s : m_symbols->visibleAt(row)) {
            script::CompletionRecord r{"", s->name, ""};
            switch (s->kind) {
            case Kind::Variable:
            case Kind::Parameter:
                r.kind = "var";
                r.remainder = " : " + s->typeName + ";";
                break;
            case Kind::Constant:
                r.kind = "constant";
                // A constant without a declared type shows only ";" after its name.
                r.remainder = s->typeName.empty() ? ";" : " : " + s->typeName + ";";
                break;
            case Kind::Type:
                r.kind = "type";
                r.remainder = ";";
                break;
            case Kind::Routine:
                // Only a routine with no type name whose declaration starts with "procedure"
                // (case-sensitive) is labelled a procedure; every other routine is labelled a
                // function.
                r.kind = s->typeName.empty() && s->declaration.rfind("procedure", 0) == 0 ? "procedure"
                                                                                          : "function";
                r.remainder = std8(afterName(*s)) + ";";
                break;
            }
            out.insert.append(q8(r.name));
            out.display.append(q8(script::completionDisplayRow(r)));
        }
    }
    const QString funcs = findFileNoCase(m_dataDir, QStringLiteral("funcs.lst"));
    // funcs.lst is read at every request, so edits to it show at the next completion.
    if (!funcs.isEmpty())
        readRecords(script::readCompletionRecords(script::readListLines(std::filesystem::path(std8(funcs)))),
                    out);
}

bool CompletionSource::isFormObject(const QString& word) const
{
    // MainForm and Self count as form objects even when the form list is empty.
    if (word.compare(QLatin1String("MainForm"), Qt::CaseInsensitive) == 0 ||
        word.compare(QLatin1String("Self"), Qt::CaseInsensitive) == 0)
        return true;
    for (const FormObject& o : m_form) {
        if (o.name.compare(word, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString CompletionSource::formClassOf(const QString& word) const
{
    // An unknown word is returned unchanged and used as a class name. For example, "TStringList"
    // reads code/TStringList.lst.
    QString cls = word;
    if (word.compare(QLatin1String("MainForm"), Qt::CaseInsensitive) == 0 ||
        word.compare(QLatin1String("Self"), Qt::CaseInsensitive) == 0 ||
        (!m_form.empty() && m_form.front().name.compare(word, Qt::CaseInsensitive) == 0))
        cls = QStringLiteral("TForm");
    if (word.compare(QLatin1String("InternalPlayList"), Qt::CaseInsensitive) == 0)
        cls = QStringLiteral("TInternalPlayList");
    // Components start at index 1 because index 0 is the form itself. The loop does not stop at a
    // match, so the last component with the name decides. For example, {Button1, TButton} at index
    // 1 turns "Button1" into "TButton".
    for (std::size_t i = 1; i < m_form.size(); ++i) {
        if (m_form[i].name.compare(word, Qt::CaseInsensitive) == 0)
            cls = m_form[i].className;
    }
    return cls;
}

QString CompletionSource::classOfObject(const QString& word, int row) const
{
    if (m_symbols) {
        if (const pascal::ScriptSymbol* s = m_symbols->resolve(std8(word), row)) {
            // A resolved symbol without a class gives empty, and the Result fallback is tried only
            // when the word resolves to nothing.
            if (!s->className.empty())
                return q8(s->className);
        } else if (word.compare(QLatin1String("Result"), Qt::CaseInsensitive) == 0) {
            // Inside a function, Result stands for the enclosing routine's class.
            const pascal::ScriptSymbol* routine = m_symbols->routineAt(row);
            if (routine && !routine->className.empty())
                return q8(routine->className);
        }
    }
    return {};
}

void CompletionSource::objectList(const QString& word, int row, CompletionList& out) const
{
    try {
        // A script variable, parameter or function of a class: that class and its ancestors, nearest
        // first.
        const QString scriptClass = classOfObject(word, row);
        if (!scriptClass.isEmpty()) {
            const script::InterfaceModel& model = script::InterfaceModel::system();
            std::string cls = std8(scriptClass);
            // Reads the class list, then each parent's list. The walk ends when a class has no
            // entry or no parent, and the guard caps it at 64 steps so that cyclic parent links
            // still end.
            for (int guard = 0; !cls.empty() && guard < 64; ++guard) {
                readClassList(q8(cls), out);
                const script::ClassEntry* entry = model.findClass(cls);
                cls = entry ? entry->parent : std::string();
            }
            // Script-declared objects skip the form and InternalPlayList handling below.
            return;
        }

        const QString cls = formClassOf(word);
        readClassList(cls, out);
        if (word.compare(QLatin1String("InternalPlayList"), Qt::CaseInsensitive) == 0) {
            // InternalPlayList also offers the members of the two string-list classes.
            readClassList(QStringLiteral("Tstrings"), out);
            readClassList(QStringLiteral("TstringList"), out);
        }
        if (isFormObject(word)) {
            const script::InterfaceModel& model = script::InterfaceModel::system();
            const std::string own = std8(cls);
            // Its own class was already read above, so only the listed ancestors it derives from
            // are added.
            for (const std::string& ancestor : script::completionAncestorClasses()) {
                if (!platform::equalsNoCase(own, ancestor) && model.isA(own, ancestor))
                    readClassList(QString::fromStdString(ancestor), out);
            }
        }
    } catch (...) {
        // Whatever was read before the failure is shown.
    }
}

CompletionList CompletionSource::complete(const QString& line, int column, int row) const
{
    CompletionList out;
    // Column is 1-based, so line.at(column - 2) is the character just before the caret. For line
    // "Button1." and column 9 that character is the '.'.
    if (line.size() < 2 || column < 2) {
        generalList(out, row);
        return out;
    }
    // A caret past the end of the line counts as a blank and so cancels.
    const QChar c = column - 2 < line.size() ? line.at(column - 2) : QLatin1Char(' ');
    if (c == QLatin1Char(' ') || c == QLatin1Char('=') || c == QLatin1Char(':')) {
        out.cancelled = true;
        return out;
    }

    QString objectText;
    if (c == QLatin1Char('.')) {
        // After a dot, the object text is the whole line with one trailing dot removed.
        objectText = line.endsWith(QLatin1Char('.')) ? line.chopped(1) : line;
    } else {
        // Scans back from the caret to the delimiter before the partly typed name. For "
        // Button1.Cap" with the caret after "Cap", i stops at 10 (the dot) and the object text
        // becomes "  Button1". With no delimiter, the three blanks below leave an empty word and
        // so select the general list.
        int i = std::min(column - 1, static_cast<int>(line.size())); // 1-based position
        while (i > 1 && !isDelimiter(line.at(i - 1)))
            --i;
        objectText = i <= 1 ? QStringLiteral("   ") : line.left(i - 1);
    }

    int start = static_cast<int>(objectText.size());
    // The word is the run after the last delimiter of the object text. For "  Button1" this is
    // "Button1".
    while (start > 0 && !isDelimiter(objectText.at(start - 1)))
        --start;
    QString word = objectText.mid(start);

    // A call of a script function before the dot: F(…). stands for F's result.
    if (objectText.endsWith(QLatin1Char(')')) && m_symbols) {
        // Matches parentheses backward to the '(' that balances the final ')'. For "MakeLabel(1)",
        // p stops at index 9 and the callee is "MakeLabel". An unbalanced text leaves p at -1 and
        // therefore no callee.
        int depth = 0, p = static_cast<int>(objectText.size()) - 1;
        for (; p >= 0; --p) {
            if (objectText.at(p) == QLatin1Char(')'))
                ++depth;
            else if (objectText.at(p) == QLatin1Char('(') && --depth == 0)
                break;
        }
        int nameStart = p;
        while (nameStart > 0 && isIdentifierChar(objectText.at(nameStart - 1)))
            --nameStart;
        const QString callee = p > 0 ? objectText.mid(nameStart, p - nameStart) : QString();
        const pascal::ScriptSymbol* s = callee.isEmpty() ? nullptr : m_symbols->resolve(std8(callee), row);
        // Only a script routine with a class replaces the word; classOfObject then resolves the
        // callee to its result class.
        if (s && s->kind == Kind::Routine && !s->className.empty())
            word = callee;
    }

    if (word.isEmpty())
        generalList(out, row);
    else
        objectList(word, row, out);
    return out;
}

ParamHint CompletionSource::paramHint(const QString& line, int column, int row) const
{
    ParamHint hint;
    const int length = static_cast<int>(line.size());
    // A caret past the end of the line is clamped to the line's length.
    int p = column - 1 > length ? length : column - 1; // 1-based position
    int n = 0;
    const pascal::ScriptSymbol* scriptRoutine = nullptr;
    auto at = [&line](int pos) { return line.at(pos - 1); };
    // Scans left from the caret, counting commas at the current nesting level and skipping
    // balanced groups. For "Foo(a, Bar(b), c" with the caret at the end, the group "Bar(b)" is
    // skipped, two commas are counted and Foo is found, so index 2 is the third parameter.
    while (p > 0 && !hint.found) {
        const QChar ch = at(p);
        if (ch == QLatin1Char(',')) {
            ++n;
            --p;
        } else if (ch == QLatin1Char(')')) {
            int depth = 1;
            --p;
            while (p > 0 && depth > 0) {
                if (at(p) == QLatin1Char(')'))
                    ++depth;
                else if (at(p) == QLatin1Char('('))
                    --depth;
                --p;
            }
            if (p > 0)
                --p;
        } else if (ch == QLatin1Char('(')) {
            const int s = p;
            int q = s - 1;
            // Characters between the name and its '(' are skipped, so "Foo (" still finds Foo.
            while (q > 0 && !isIdentifierChar(at(q)))
                --q;
            if (q > 0) {
                const int end = q;
                while (q > 0 && isIdentifierChar(at(q)))
                    --q;
                // q is the 1-based position before the name, which is the 0-based index of its
                // first character.
                const QString name = line.mid(q, end - q);
                // The start-up list is checked first, by upper-case name, so a listed routine
                // takes precedence over a script routine of the same name.
                if (m_params.knows(std8(name.toUpper()))) {
                    hint.found = true;
                    hint.function = name;
                } else if (m_symbols) {
                    const pascal::ScriptSymbol* sym = m_symbols->resolve(std8(name), row);
                    if (sym && sym->kind == Kind::Routine) {
                        hint.found = true;
                        hint.function = name;
                        scriptRoutine = sym;
                    }
                }
            }
            if (!hint.found)
                p = s - 1;
        } else {
            --p;
        }
    }
    if (!hint.found)
        return hint;
    hint.index = n;
    if (scriptRoutine) {
        hint.items = scriptParamItems(*scriptRoutine);
    } else {
        // Items for a listed routine come from the start-up list under the name as written.
        for (const std::string& item : m_params.hintFor(std8(hint.function)))
            hint.items.append(q8(item));
    }
    return hint;
}

} // namespace editor
