// The Make Template dialog TMakeTemplate of Save As Template: the template's name and description.
// Make refuses a name that cannot be a file name (with a message) and keeps the dialog open.
#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;

namespace frame {
class Prompter;
}

namespace projectfiles {

class TMakeTemplate : public QDialog {
    Q_OBJECT
public:
    explicit TMakeTemplate(frame::Prompter& prompter, QWidget* parent = nullptr);

    // The name field preset, the description empty.
    void prepare(const QString& name);
    // The name as typed, without blanks at its ends.
    QString templateName() const;
    QStringList descriptionLines() const;

    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* descriptionField() const { return m_description; }

    void accept() override;

private:
    frame::Prompter& m_prompter;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_description = nullptr;
};

} // namespace projectfiles
