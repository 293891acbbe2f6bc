// Code templates: named snippets of script inserted with Ctrl+J, kept in data/CodeTemplates.dci.
//
// The file holds one record per template: the line "[" + name + " | " + description + "]", the
// template's code (several lines), then a line break; so a code that ends with a line break is
// followed by an empty line. A "|" in the code marks where the caret goes after insertion.
//
// Ctrl+J completes the word before the caret: a template of exactly that name is inserted at once;
// otherwise a list of the templates whose names start with the word opens (all of them after a
// blank). Lines after the first are indented like the word's column.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <filesystem>

namespace editor {

class CodeEditor;
class CompletionPopup;

struct CodeTemplate {
    QString name;
    QString description;
    QString code; // lines separated by "\n"
    bool operator==(const CodeTemplate&) const = default;
};

class CodeTemplateList {
public:
    static CodeTemplateList parse(const QString& text);
    QString toText() const; // the record format, CR LF line ends

    // A missing or unreadable file gives an empty list.
    static CodeTemplateList load(const std::filesystem::path& file);
    // Written whole or not at all; false when the file cannot be written.
    bool save(const std::filesystem::path& file) const;

    QVector<CodeTemplate> items;

    // The first template of that name (without regard to case); -1 for none.
    int find(const QString& name) const;
};

// Where the template file is read from and written to for an install folder.
std::filesystem::path codeTemplatesReadPath(const std::filesystem::path& installDir);
std::filesystem::path codeTemplatesWritePath(const std::filesystem::path& installDir);

// The code with "|" taken out and where the caret goes (the first "|"; the end without one).
struct ExpandedTemplate {
    QString text;
    int caret = 0;
};
ExpandedTemplate expandTemplate(const QString& code, const QString& indent);

class CodeTemplateCompletion : public QObject {
    Q_OBJECT
public:
    explicit CodeTemplateCompletion(CodeEditor* editor);

    void setTemplates(const CodeTemplateList& list) { m_list = list; }
    const CodeTemplateList& templates() const { return m_list; }
    CompletionPopup* popup() const { return m_popup; }

    // Ctrl+J.
    void execute();
    // Replaces the word before the caret with a template.
    void insert(const CodeTemplate& t);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void insertChosen();

    CodeEditor* m_editor;
    CodeTemplateList m_list;
    CompletionPopup* m_popup = nullptr;
};

} // namespace editor
