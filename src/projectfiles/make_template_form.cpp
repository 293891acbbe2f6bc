// The Make Template dialog; see make_template_form.h.
#include "projectfiles/make_template_form.h"

#include "frame/prompter.h"
#include "project/templates.h"
#include "projectfiles/texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace projectfiles {

// Make goes through the overridden accept, so the name is checked before the dialog can close;
// Cancel rejects directly.
TMakeTemplate::TMakeTemplate(frame::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter)
{
    setObjectName("MakeTemplate");
    setWindowTitle(sectionText("MakeTemplate", "Caption", "Make Template"));

    auto* nameLabel = new QLabel(QStringLiteral("Template Name :"), this);
    nameLabel->setObjectName("label1");
    m_name = new QLineEdit(this);
    m_name->setObjectName("TemplateName");
    m_name->setAccessibleName(QStringLiteral("Template name"));
    nameLabel->setBuddy(m_name);
    auto* descriptionLabel = new QLabel(QStringLiteral("Template Description :"), this);
    descriptionLabel->setObjectName("label2");
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName("TemplateDescription");
    m_description->setAccessibleName(QStringLiteral("Template description"));
    // Tab moves to the next control instead of putting a tab character into the description.
    m_description->setTabChangesFocus(true);
    descriptionLabel->setBuddy(m_description);

    auto* make = new QPushButton(QStringLiteral("Make"), this);
    make->setObjectName("dxbutton1");
    make->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName("dxbutton2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(make);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    layout->addWidget(descriptionLabel);
    // Stretch factor 1: the description takes all the height the dialog gains when it is resized.
    layout->addWidget(m_description, 1);
    layout->addLayout(buttons);
    resize(380, 300);

    connect(make, &QPushButton::clicked, this, &TMakeTemplate::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The description is cleared here, so preparing the dialog again never keeps the text of an
// earlier template.
void TMakeTemplate::prepare(const QString& name)
{
    m_name->setText(name);
    m_name->selectAll();
    m_description->clear();
    m_name->setFocus();
}

QString TMakeTemplate::templateName() const
{
    return m_name->text().trimmed();
}

// Splits on line feeds only. An empty field gives one empty line, and a trailing newline gives a
// last empty line: "a\nb\n" gives "a", "b", "".
QStringList TMakeTemplate::descriptionLines() const
{
    return m_description->toPlainText().split(QLatin1Char('\n'));
}

void TMakeTemplate::accept()
{
    // Checks the trimmed name, which is the same text the caller later reads through templateName,
    // so "  x " is judged as "x".
    if (!project::isValidTemplateName(templateName().toStdString())) {
        m_prompter.message(lang("SBADTEMPLATENAME"), lang("SERROR"), frame::MessageIcon::Error);
        // Returning without the base accept keeps the dialog open, with focus back on the name so
        // it can be corrected.
        m_name->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace projectfiles
