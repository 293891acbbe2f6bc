// The Special Effects dialog.
#include "tools/effect_form.h"

#include "components/picture_data.h"
#include "platform/file_handle.h"
#include "tools/image_effects.h"
#include "tools/tools_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace tools {
namespace {

// Used both as the dialog's object name and as the section its texts are looked up in.
constexpr const char* kSection = "EffectForm";

// A picture shown at most `box` large, keeping its proportions.
QPixmap fitted(const QImage& image, const QSize& box)
{
    if (image.isNull())
        return QPixmap();
    const QImage shown = image.width() > box.width() || image.height() > box.height()
                             ? image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : image;
    return QPixmap::fromImage(shown);
}

} // namespace

TEffectForm::TEffectForm(ToolsUi& ui, QWidget* parent) : QDialog(parent), m_ui(ui)
{
    setObjectName(kSection);
    setWindowTitle(sectionText(kSection, "Caption", "Special Effects"));
    setModal(true);
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel("&Effects :", this);
    listLabel->setObjectName("Label2");
    m_list = new QListWidget(this);
    m_list->setObjectName("ListBox1");
    m_list->setAccessibleName("Effects");
    const auto effects = tools::effectList();
    // One row per effect in effectList order, so a row number is the effect index passed to
    // applyEffect.
    for (int i = 0; i < kEffectCount; ++i)
        m_list->addItem(sectionText(kSection, QStringLiteral("Effect%1").arg(i), effects[i].caption));
    listLabel->setBuddy(m_list);
    left->addWidget(listLabel);
    left->addWidget(m_list, 1);
    auto* previewLabel = new QLabel("Preview :", this);
    previewLabel->setObjectName("Label1");
    m_preview = new QLabel(this);
    m_preview->setFixedSize(128, 96);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setAccessibleName("Source picture");
    left->addWidget(previewLabel);
    left->addWidget(m_preview);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(360, 270);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setAccessibleName("Working picture");
    right->addWidget(m_picture, 1);

    auto* amountRow = new QHBoxLayout;
    m_amountLabel = new QLabel("&Amount :", this);
    m_amountLabel->setObjectName("Label3");
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName("TrackBar1");
    // Range 1 to 100, starting at 25; selectEffect sets each effect's own starting amount.
    m_slider->setRange(1, 100);
    m_slider->setValue(25);
    m_slider->setAccessibleName("Amount");
    m_amountLabel->setBuddy(m_slider);
    m_automatic = new QCheckBox("A&utomatic", this);
    m_automatic->setObjectName("CheckBox1");
    m_apply = new QPushButton("A&pply", this);
    m_apply->setObjectName("Button1");
    // Stays disabled until an effect is selected.
    m_apply->setEnabled(false);
    amountRow->addWidget(m_amountLabel);
    amountRow->addWidget(m_slider, 1);
    amountRow->addWidget(m_automatic);
    amountRow->addWidget(m_apply);
    right->addLayout(amountRow);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    // Shown only while apply runs.
    m_bar->hide();
    right->addWidget(m_bar);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton("&Save Image As...", this);
    save->setObjectName("Button2");
    auto* update = new QPushButton("Close && &Update", this);
    update->setObjectName("Button3");
    update->setDefault(true);
    auto* discard = new QPushButton("Close && &Discard", this);
    discard->setObjectName("Button4");
    buttons->addWidget(save);
    buttons->addStretch(1);
    buttons->addWidget(update);
    buttons->addWidget(discard);
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    connect(m_list, &QListWidget::currentRowChanged, this, &TEffectForm::selectEffect);
    // Moving the slider enables Apply once an effect is chosen. With Automatic checked, each step
    // reruns the effect from the source.
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        m_apply->setEnabled(selectedEffect() >= 0);
        if (m_automatic->isChecked() && selectedEffect() >= 0)
            apply();
    });
    connect(m_apply, &QPushButton::clicked, this, &TEffectForm::apply);
    connect(save, &QPushButton::clicked, this, &TEffectForm::saveImageAs);
    connect(update, &QPushButton::clicked, this, &QDialog::accept);
    connect(discard, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps an RGB32 copy as the source and resets the working picture to it, dropping any earlier
// result.
void TEffectForm::setSource(const QImage& image)
{
    m_source = image.convertToFormat(QImage::Format_RGB32);
    m_working = m_source;
    showPictures();
}

// Ignores indexes outside the list. The working picture goes back to the source, and the slider is
// loaded without its signal so Automatic does not apply yet. Fixed effects hide the slider and its
// label.
void TEffectForm::selectEffect(int effect)
{
    if (effect < 0 || effect >= kEffectCount)
        return;
    // A direct call only moves the list's selection; the list's signal then calls back with a
    // matching row.
    if (m_list->currentRow() != effect) {
        m_list->setCurrentRow(effect); // comes back here through the list's signal
        return;
    }
    m_working = m_source;
    const bool fixed = tools::effectList()[effect].fixed;
    {
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(initialAmount(effect));
    }
    m_slider->setVisible(!fixed);
    m_amountLabel->setVisible(!fixed);
    m_apply->setEnabled(true);
    showPictures();
}

int TEffectForm::selectedEffect() const
{
    return m_list->currentRow();
}

int TEffectForm::amount() const
{
    // The fixed effects hide the slider and count it as 1.
    const int effect = selectedEffect();
    return effect >= 0 && tools::effectList()[effect].fixed ? 1 : m_slider->value();
}

void TEffectForm::setAmount(int amount)
{
    m_slider->setValue(amount);
}

// Starts from the source every time, with a wait cursor and a progress bar fed by applyEffect's
// percent callback. If the effect throws, the working picture goes back to the source and an error
// is shown.
void TEffectForm::apply()
{
    const int effect = selectedEffect();
    if (effect < 0)
        return;
    m_working = m_source;
    m_apply->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bar->setValue(0);
    m_bar->show();
    try {
        m_working =
            applyEffect(effect, m_source, amount(), [this](int percent) { m_bar->setValue(percent); });
        QApplication::restoreOverrideCursor();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        m_working = m_source;
        m_bar->hide();
        m_ui.message(text("SEROREFFECT"), text("SError"), Icon::Error);
    }
    m_bar->hide();
    showPictures();
}

// Beeps when there is no working picture. Otherwise it saves a 24-bit BMP at the chosen path, with
// an error naming the path on failure.
void TEffectForm::saveImageAs()
{
    if (m_working.isNull()) {
        m_ui.beep();
        return;
    }
    const QString path = m_ui.saveFileName({windowTitle(), qtFilter("Bitmaps (*.bmp)|*.bmp"), "bmp", {}});
    if (path.isEmpty())
        return;
    if (!components::writeImageFile(m_working.convertToFormat(QImage::Format_RGB888), "BMP",
                                    platform::pathFromText(path.toStdString())))
        m_ui.message(text("ErrorSaving", {path}), text("SError"), Icon::Error);
}

// The preview shows the source and the large view shows the working picture, each fitted to its
// label's size.
void TEffectForm::showPictures()
{
    m_preview->setPixmap(fitted(m_source, m_preview->size()));
    m_picture->setPixmap(fitted(m_working, m_picture->minimumSize()));
}

// Close & Update returns the working picture, which equals the source if nothing was applied.
// Discard or closing the dialog returns nothing.
std::optional<QImage> TEffectForm::run(ToolsUi& ui, const QImage& image, QWidget* parent)
{
    TEffectForm dialog(ui, parent);
    dialog.setSource(image);
    const bool accepted = ui.execDialog(dialog) == QDialog::Accepted;
    if (!accepted)
        return std::nullopt;
    return dialog.working();
}

} // namespace tools
