// The Templates dialog; see templates_form.h.
#include "projectfiles/templates_form.h"

#include "platform/text_encoding.h"
#include "platform/whole_file.h"
#include "projectfiles/texts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace projectfiles {

namespace {

// A description is a few lines; a larger file is not one.
constexpr std::size_t kMaxDescription = 64 * 1024;

} // namespace

// Builds the template list on the left, the picture and description on the right and the buttons
// below. The list's row-change signal is wired to showSelected, so every change of selection
// refreshes the right side.
TTemplates::TTemplates(QWidget* parent) : QDialog(parent)
{
    setObjectName("Templates");
    setWindowTitle(sectionText("Templates", "Caption", "New from Template"));

    auto* listLabel = new QLabel(QStringLiteral("&Templates:"), this);
    listLabel->setObjectName("LabelTemplates");
    m_list = new QListWidget(this);
    m_list->setObjectName("TemplateList");
    m_list->setAccessibleName(QStringLiteral("Templates"));
    m_list->setAccessibleDescription(
        QStringLiteral("Enter or a double click starts a project from the template."));
    listLabel->setBuddy(m_list);

    auto* pictureLabel = new QLabel(QStringLiteral("Preview:"), this);
    pictureLabel->setObjectName("LabelPreview");
    m_picture = new QLabel(this);
    m_picture->setObjectName("TemplatePicture");
    m_picture->setAccessibleName(QStringLiteral("Picture of the template's form"));
    // The box is two pixels larger than the template picture size in each direction, which leaves
    // room for the styled frame drawn around the scaled picture.
    m_picture->setFixedSize(project::kTemplatePictureWidth + 2, project::kTemplatePictureHeight + 2);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setAlignment(Qt::AlignCenter);

    auto* descriptionLabel = new QLabel(QStringLiteral("&Description:"), this);
    descriptionLabel->setObjectName("LabelDescription");
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName("TemplateDescription");
    m_description->setAccessibleName(QStringLiteral("Description of the template"));
    // The description is only shown here and is never edited or written back.
    m_description->setReadOnly(true);
    descriptionLabel->setBuddy(m_description);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("BtnOK");
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("BtnCancel");

    auto* left = new QVBoxLayout;
    left->addWidget(listLabel);
    left->addWidget(m_list, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(pictureLabel);
    right->addWidget(m_picture);
    right->addWidget(descriptionLabel);
    right->addWidget(m_description, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
    resize(520, 400);

    // The row the signal carries is not used: showSelected reads the list's current row itself.
    connect(m_list, &QListWidget::currentRowChanged, this, &TTemplates::showSelected);
    // A double click also makes the item current, so after accept, selectedPath names the template
    // that was activated.
    connect(m_list, &QListWidget::itemActivated, this, [this] { accept(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TTemplates::fill(const std::vector<project::TemplateEntry>& templates)
{
    // m_templates is replaced before the list is touched, so any row-change signal that clear or
    // addItem emits indexes the new entries, and list rows map one to one onto m_templates.
    m_templates = templates;
    m_list->clear();
    for (const project::TemplateEntry& t : m_templates)
        m_list->addItem(QString::fromStdString(t.name));
    // With no templates the list stays empty, nothing is selected and the preview stays cleared.
    if (m_templates.empty())
        return false;
    selectTemplate(0);
    return true;
}

// showSelected is also called directly because setCurrentRow emits no signal when the row is
// already current, as it can be after a refill. Otherwise the preview would keep the old
// template's picture and description.
void TTemplates::selectTemplate(int row)
{
    m_list->setCurrentRow(row);
    showSelected();
}

QString TTemplates::selectedPath() const
{
    const int row = m_list->currentRow();
    // Returns an empty string both for no selection (row -1) and for a row with no entry in
    // m_templates.
    if (row < 0 || row >= static_cast<int>(m_templates.size()))
        return {};
    return QString::fromStdString(m_templates[static_cast<std::size_t>(row)].file.string());
}

void TTemplates::showSelected()
{
    const int row = m_list->currentRow();
    // Clearing first means that an invalid row, or a template missing its picture or description,
    // shows empty places rather than the previous template's.
    m_picture->clear();
    m_description->clear();
    if (row < 0 || row >= static_cast<int>(m_templates.size()))
        return;
    // templateFiles derives the picture and description paths from the template's project file.
    const project::TemplateFiles files =
        project::templateFiles(m_templates[static_cast<std::size_t>(row)].file);
    // A missing or unreadable picture or description leaves its place empty.
    const QPixmap picture(QString::fromStdString(files.picture.string()));
    // A missing or unreadable picture file gives a null pixmap, so nothing is set.
    if (!picture.isNull())
        m_picture->setPixmap(picture.scaled(project::kTemplatePictureWidth, project::kTemplatePictureHeight,
                                            Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The read is bounded by kMaxDescription, and when it yields no text the description stays
    // empty. The text is converted from the ANSI encoding to UTF-8 and its CRLF line ends become
    // LF for the editor.
    if (const auto text = platform::readWholeFile(files.description, kMaxDescription))
        m_description->setPlainText(QString::fromStdString(platform::ansiToUtf8(*text))
                                        .replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

} // namespace projectfiles
