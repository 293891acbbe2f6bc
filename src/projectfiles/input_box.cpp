// The input box; see input_box.h.
#include "projectfiles/input_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace projectfiles {

// The dialog is built once and reused: prepare sets its texts for each question, and value reads
// the field after the dialog has run.
TInputBox::TInputBox(QWidget* parent) : QDialog(parent)
{
    setObjectName("InputBox");
    m_prompt = new QLabel(this);
    m_prompt->setWordWrap(true);
    m_field = new QLineEdit(this);
    m_field->setObjectName("InputField");
    // With the field as the buddy, a mnemonic in the prompt moves focus to the field.
    m_prompt->setBuddy(m_field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
    setMinimumWidth(340);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TInputBox::prepare(const QString& caption, const QString& prompt, const QString& value)
{
    setWindowTitle(caption);
    m_prompt->setText(prompt);
    // With an empty prompt, screen readers still get a name for the field: the caption.
    m_field->setAccessibleName(prompt.isEmpty() ? caption : prompt);
    m_field->setText(value);
    // The default is selected, so the first key typed replaces it.
    m_field->selectAll();
    m_field->setFocus();
}

QString TInputBox::value() const
{
    return m_field->text();
}

} // namespace projectfiles
