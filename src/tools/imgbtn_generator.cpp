// The image-button generator: template thirds, the off-screen drawing of the states, the dialog.
#include "tools/imgbtn_generator.h"

#include "tools/tools_ui.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tools {

// Builds the three state pictures of an image button. buttonTemplates lists the template bitmaps,
// splitTemplate cuts a loaded strip into three equal-height thirds, and renderButtonState
// stretches one third to the chosen width and paints the text centred on it. The dialog keeps the
// selected template's thirds in m_thirds and one font per state in m_fonts; each change of
// template, text, width or font calls updatePreviews, which renders through result() the same
// pictures run() returns on Ok. run() returns nothing on Cancel or when no template was loaded.
QStringList buttonTemplates(const QString& folder)
{
    QDir dir(folder);
    // Only readable regular files are listed, sorted by name without regard to case; the names are
    // relative and are joined with the folder by the constructor.
    return dir.entryList({QStringLiteral("*.bmp")}, QDir::Files | QDir::Readable,
                         QDir::Name | QDir::IgnoreCase);
}

ButtonStates splitTemplate(const QImage& strip)
{
    ButtonStates out;
    // A null strip has height 0, so h is 0 either way; rows past 3 * h are dropped, e.g. 100 rows
    // give thirds of 33 and row 99 is unused.
    const int h = strip.height() / 3;
    if (strip.isNull() || h <= 0)
        return out;
    for (int i = 0; i < 3; ++i)
        out[static_cast<size_t>(i)] = strip.copy(0, i * h, strip.width(), h);
    return out;
}

QImage renderButtonState(const QImage& third, int width, const QString& text, const QFont& font,
                         const QColor& color)
{
    if (third.isNull() || width <= 0)
        return QImage();
    // Converting first gives QPainter a format it can draw on; only the width is stretched, the
    // third's height is kept.
    QImage out = third.convertToFormat(QImage::Format_RGB32)
                     .scaled(width, third.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color);
    // The text is one line centred in the picture; text wider than the picture is cut off at its
    // edges.
    painter.drawText(out.rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
    return out;
}

TGenerateImgBtnImags::TGenerateImgBtnImags(ToolsUi& ui, const QString& templateFolder, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_folder(templateFolder)
{
    setObjectName("GenerateImgBtnImags");
    setWindowTitle(text("GenerateImgBtn"));
    setModal(true);
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel("&Templates :", this);
    listLabel->setObjectName("Label1");
    m_list = new QListWidget(this);
    m_list->setObjectName("ListBox1");
    m_list->setAccessibleName("Templates");
    m_list->setMinimumWidth(140);
    for (const QString& name : buttonTemplates(templateFolder)) {
        auto* item = new QListWidgetItem(QFileInfo(name).completeBaseName(), m_list);
        // The full path is kept under Qt::UserRole for selectTemplate, while the item shows only
        // the base name.
        item->setData(Qt::UserRole, QDir(templateFolder).filePath(name));
    }
    listLabel->setBuddy(m_list);
    left->addWidget(listLabel);
    left->addWidget(m_list, 1);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* grid = new QGridLayout;
    auto* textLabel = new QLabel("Te&xt :", this);
    textLabel->setObjectName("Label2");
    m_text = new QLineEdit(text("YourText"), this);
    m_text->setObjectName("Edit1");
    textLabel->setBuddy(m_text);
    auto* widthLabel = new QLabel("&Width :", this);
    widthLabel->setObjectName("Label3");
    m_width = new QSpinBox(this);
    m_width->setObjectName("SpinEdit1");
    m_width->setRange(kMinWidth, kMaxWidth);
    widthLabel->setBuddy(m_width);
    grid->addWidget(textLabel, 0, 0);
    grid->addWidget(m_text, 0, 1);
    grid->addWidget(widthLabel, 1, 0);
    grid->addWidget(m_width, 1, 1);
    right->addLayout(grid);

    const char* fontCaptions[] = {"&Normal Font", "On Mouse &Over Font", "On Mouse &Click Font"};
    const char* stateNames[] = {"Normal", "Mouse over", "Mouse click"};
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        auto* preview = new QLabel(this);
        // Previews are kMaxWidth wide so the widest allowed picture fits.
        preview->setMinimumSize(kMaxWidth, 40);
        preview->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        preview->setAccessibleName(QString::fromLatin1(stateNames[i]));
        m_previews[static_cast<size_t>(i)] = preview;
        auto* font = new QPushButton(fontCaptions[i], this);
        font->setObjectName(QStringLiteral("FontBtn%1").arg(i + 1));
        // The lambda captures the row index, so each button opens the font dialog for its own
        // state.
        connect(font, &QPushButton::clicked, this, [this, i] { chooseFont(i); });
        row->addWidget(preview, 1);
        row->addWidget(font);
        right->addLayout(row);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton("&Ok", this);
    ok->setObjectName("OkBtn");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelBtn");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    QFont base = font();
    base.setBold(true);
    // All three states start with the dialog's own font made bold.
    m_fonts = {base, base, base};
    connect(m_list, &QListWidget::currentRowChanged, this, &TGenerateImgBtnImags::selectTemplate);
    connect(m_text, &QLineEdit::textChanged, this, &TGenerateImgBtnImags::updatePreviews);
    connect(m_width, &QSpinBox::valueChanged, this, &TGenerateImgBtnImags::updatePreviews);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The connections above must already exist: selecting row 0 emits currentRowChanged, which
    // loads the first template and fills the previews.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void TGenerateImgBtnImags::selectTemplate(int index)
{
    if (index < 0 || index >= m_list->count())
        return;
    QImageReader reader(m_list->item(index)->data(Qt::UserRole).toString());
    const QImage strip = reader.read();
    const ButtonStates thirds = splitTemplate(strip);
    // A strip under three rows and an unreadable file both give null thirds; the message shows the
    // reader's error only when reading failed, and the previous thirds and width stay.
    if (thirds[0].isNull()) {
        m_ui.message(strip.isNull() ? reader.errorString() : text("SError"), text("SError"), Icon::Error);
        return;
    }
    m_thirds = thirds;
    {
        // Blocking the spin box keeps valueChanged from rendering once more before the explicit
        // updatePreviews below.
        const QSignalBlocker quiet(m_width);
        // The width starts at the strip's own width, kept within 20…440.
        m_width->setValue(std::clamp(strip.width(), kMinWidth, kMaxWidth));
    }
    updatePreviews();
}

void TGenerateImgBtnImags::setText(const QString& value)
{
    // Setting the text emits textChanged, which refreshes the previews.
    m_text->setText(value);
}

void TGenerateImgBtnImags::setButtonWidth(int width)
{
    // QSpinBox clamps the value to kMinWidth…kMaxWidth, and a change refreshes the previews
    // through valueChanged.
    m_width->setValue(width);
}

void TGenerateImgBtnImags::setStateFont(int state, const QFont& font)
{
    // State numbers outside 0…2 are ignored.
    if (state < 0 || state > 2)
        return;
    m_fonts[static_cast<size_t>(state)] = font;
    updatePreviews();
}

void TGenerateImgBtnImags::chooseFont(int state)
{
    QFont f = stateFont(state);
    // The font is edited in place and applied only when the dialog reports acceptance.
    if (m_ui.chooseFont(f))
        setStateFont(state, f);
}

ButtonStates TGenerateImgBtnImags::result() const
{
    ButtonStates out;
    for (size_t i = 0; i < 3; ++i)
        out[i] = renderButtonState(m_thirds[i], m_width->value(), m_text->text(), m_fonts[i]);
    return out;
}

void TGenerateImgBtnImags::updatePreviews()
{
    const ButtonStates states = result();
    for (size_t i = 0; i < 3; ++i)
        m_previews[i]->setPixmap(QPixmap::fromImage(states[i]));
}

std::optional<ButtonStates> TGenerateImgBtnImags::run(ToolsUi& ui, const QString& templateFolder,
                                                      QWidget* parent)
{
    TGenerateImgBtnImags dialog(ui, templateFolder, parent);
    if (ui.execDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    const ButtonStates states = dialog.result();
    // A null normal picture means no template was loaded, so Ok still yields nothing.
    if (states[0].isNull())
        return std::nullopt;
    return states;
}

} // namespace tools
