// What the two pop-ups of the script editor offer, decided from the caret's line alone: the rows of
// the completion list (members of an object's class, or the general list of the form's objects and
// the support routines) and the parameter hint of the call around the caret.
//
// Both come from the list files of the data folder, which the studio generates from the script
// interface: ParamCompletion.lst is read once, the three-line lists (funcs.lst, code/<Class>.lst) at
// every request, so an edited list shows at the next request. File names are found without regard
// to letter case ("Tstrings.lst" finds TStrings.lst). RepMaj.lst holds the interface's identifiers in
// their declared spelling; the generated records already spell them so, so the lists are shown as
// read.
//
// Beyond the lists, the script's own declarations take part: its variables, constants, types and
// routines in the general list, the class of a script variable, parameter or function result after
// a dot, and the script's routines in parameter hints.
#pragma once

#include "script/list_files.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace editor {

class ScriptSymbolIndex;

// The file under folder whose relative path equals `relative` without regard to letter case (exact
// spelling first); empty when there is none.
QString findFileNoCase(const QString& folder, const QString& relative);

struct CompletionList {
    bool cancelled = false; // the pop-up does not open
    QStringList display;    // formatted rows
    QStringList insert;     // the identifier each row inserts
};

struct ParamHint {
    bool found = false;
    QString function;  // as written before the parenthesis
    int index = 0;     // the parameter the caret is in (0-based)
    QStringList items; // the hint's items (one per parameter, normally)
};

class CompletionSource {
public:
    struct FormObject {
        QString name;
        QString className;
    };

    explicit CompletionSource(QString dataDir = {});

    // The start-up list; missing files leave it empty.
    void loadStartupLists();
    void setParamList(script::ParamCompletionList list) { m_params = std::move(list); }
    const script::ParamCompletionList& paramList() const { return m_params; }

    // The design form first, then the components it owns in component order.
    void setForm(std::vector<FormObject> objects) { m_form = std::move(objects); }
    // The script's declarations (may be null); row is the caret's 1-based line for scoping.
    void setSymbols(const ScriptSymbolIndex* symbols) { m_symbols = symbols; }

    QString dataDir() const { return m_dataDir; }

    // The completion request for a line and the caret's 1-based column on it.
    CompletionList complete(const QString& line, int column, int row = 0) const;
    // The parameter hint request.
    ParamHint paramHint(const QString& line, int column, int row = 0) const;

    // The class a name stands for after a dot, as the list files are named; empty when it stands for
    // nothing known (a plain name then reads the list of that name, as a class name).
    QString classOfObject(const QString& word, int row) const;

    static bool isIdentifierChar(QChar c);

private:
    void readClassList(const QString& className, CompletionList& out) const;
    void readRecords(const std::vector<script::CompletionRecord>& records, CompletionList& out) const;
    void generalList(CompletionList& out, int row) const;
    void objectList(const QString& word, int row, CompletionList& out) const;
    bool isFormObject(const QString& word) const;
    QString formClassOf(const QString& word) const;

    QString m_dataDir;
    script::ParamCompletionList m_params;
    std::vector<FormObject> m_form;
    const ScriptSymbolIndex* m_symbols = nullptr;
};

} // namespace editor
