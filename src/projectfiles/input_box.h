// The project wizard's question: a caption, a prompt and a field with the default value, as a
// system input box shows them. OK answers the field's text; Cancel keeps the default.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace projectfiles {

class TInputBox : public QDialog {
    Q_OBJECT
public:
    explicit TInputBox(QWidget* parent = nullptr);

    void prepare(const QString& caption, const QString& prompt, const QString& value);
    QString value() const;

    QLabel* prompt() const { return m_prompt; }
    QLineEdit* field() const { return m_field; }

private:
    QLabel* m_prompt = nullptr;
    QLineEdit* m_field = nullptr;
};

} // namespace projectfiles
