// The alignment dialog.
#include "designer/align_dialog.h"

#include "platform/ini_file.h"
#include "platform/lang.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace designer {

// Each key with its English text. The table lists every key that applyTexts() looks up and gives
// the fallback when the language file has no value.
const std::vector<std::pair<const char*, const char*>>& TAlignForm::texts()
{
    static const std::vector<std::pair<const char*, const char*>> t = {
        {"AL1", "Alignment"},  {"HOR", "Horizontal"},       {"VER", "Vertical"},
        {"BTNOK", "OK"},       {"BTNCANCEL", "Cancel"},     {"H1", "&No changes"},
        {"H2", "&Left sides"}, {"H3", "&Right sides"},      {"H4", "&Space equally"},
        {"H5", "&Centers"},    {"H6", "Center in &window"}, {"V1", "&No changes"},
        {"V2", "&Tops"},       {"V3", "&Bottoms"},          {"V4", "&Space equally"},
        {"V5", "&Centers"},    {"V6", "Center in &window"},
    };
    return t;
}

TAlignForm::TAlignForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("AlignForm");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    // `group` is a reference to the member pointer, so each call also stores its button group. The
    // buttons get ids 0..5, which horizontal(), vertical() and setChoice() cast to and from the
    // alignment enums.
    auto makeGroup = [this](const char* name, QButtonGroup*& group) {
        auto* box = new QGroupBox(this);
        box->setObjectName(name);
        auto* column = new QVBoxLayout(box);
        group = new QButtonGroup(box);
        for (int i = 0; i < 6; ++i) {
            auto* radio = new QRadioButton(box);
            radio->setObjectName(QStringLiteral("%1%2").arg(name).arg(i + 1));
            group->addButton(radio, i);
            column->addWidget(radio);
        }
        return box;
    };
    m_horizontalBox = makeGroup("RadioGroup1", m_horizontal);
    m_verticalBox = makeGroup("RadioGroup2", m_vertical);
    groups->addWidget(m_horizontalBox);
    groups->addWidget(m_verticalBox);
    layout->addLayout(groups);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(this);
    m_ok->setObjectName("BitBtn1");
    // OK answers Enter. Help has autoDefault off, so it never takes the default role when it has
    // focus.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName("BitBtn2");
    m_help = new QPushButton(QStringLiteral("?"), this);
    m_help->setObjectName("BitBtn3");
    m_help->setAccessibleName(QStringLiteral("Help"));
    m_help->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    // Runs last because it sets texts and checks buttons on the widgets made above.
    prepare();
}

void TAlignForm::applyTexts()
{
    platform::IniFile ini;
    const auto file = platform::currentLanguageFile();
    // Without a language file the ini stays empty, so every lookup falls back to the English text.
    if (!file.empty())
        ini.load(file);
    auto text = [&ini](const char* key) {
        for (const auto& [k, english] : texts())
            if (std::string_view(k) == key) {
                std::string v = ini.readString("Alignment", key, english);
                // An empty value in the language file also falls back to English. A key missing
                // from texts() gives an empty string.
                return QString::fromStdString(platform::clipLookup(v.empty() ? std::string(english) : v));
            }
        return QString();
    };
    setWindowTitle(text("AL1"));
    m_horizontalBox->setTitle(text("HOR"));
    m_verticalBox->setTitle(text("VER"));
    m_ok->setText(text("BTNOK"));
    m_cancel->setText(text("BTNCANCEL"));
    for (int i = 0; i < 6; ++i) {
        // The temporary QByteArray lives until the end of the whole statement, so the constData()
        // pointer stays valid through the lookup.
        m_horizontal->button(i)->setText(text(QStringLiteral("H%1").arg(i + 1).toLatin1().constData()));
        m_vertical->button(i)->setText(text(QStringLiteral("V%1").arg(i + 1).toLatin1().constData()));
    }
}

// Each time the dialog is prepared it starts at no change in both directions, with focus on the
// first horizontal choice.
void TAlignForm::prepare()
{
    applyTexts();
    setChoice(HAlign::None, VAlign::None);
    m_horizontal->button(0)->setFocus();
}

HAlign TAlignForm::horizontal() const
{
    // checkedId() is -1 when no button is checked, and max() turns that into id 0, the first
    // choice.
    return static_cast<HAlign>(std::max(0, m_horizontal->checkedId()));
}

VAlign TAlignForm::vertical() const
{
    return static_cast<VAlign>(std::max(0, m_vertical->checkedId()));
}

void TAlignForm::setChoice(HAlign h, VAlign v)
{
    m_horizontal->button(static_cast<int>(h))->setChecked(true);
    m_vertical->button(static_cast<int>(v))->setChecked(true);
}

} // namespace designer
