// The Change Format dialog.
#include "tools/convert_image_form.h"

#include "tools/tools_ui.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tools {

// format() and setFormat treat a row number as an ImageFormat value, so the order of the added
// items must match that enumeration. JPG is preselected the same way.
TConvertImage::TConvertImage(QWidget* parent) : QDialog(parent)
{
    setObjectName("ConvertImage");
    setWindowTitle("Change Format");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel("Image Format : ", this);
    label->setObjectName("Label1");
    m_format = new QComboBox(this);
    m_format->setObjectName("ComboBox1");
    for (ImageFormat f : {ImageFormat::Bmp, ImageFormat::Jpg, ImageFormat::Gif, ImageFormat::Png})
        m_format->addItem(formatCaption(f));
    m_format->setCurrentIndex(static_cast<int>(ImageFormat::Jpg));
    m_format->setAccessibleName("Image format");
    label->setBuddy(m_format);
    row->addWidget(label);
    row->addWidget(m_format, 1);
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* convert = buttons->addButton("Convert", QDialogButtonBox::AcceptRole);
    convert->setObjectName("Button1");
    convert->setDefault(true);
    QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cancel->setObjectName("Button2");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

ImageFormat TConvertImage::format() const
{
    // A row of -1, meaning no selection, is clamped to 0, the first format listed.
    return static_cast<ImageFormat>(std::max(0, m_format->currentIndex()));
}

void TConvertImage::setFormat(ImageFormat format)
{
    m_format->setCurrentIndex(static_cast<int>(format));
}

// Runs the dialog through the UI. Cancel or close returns the given picture unchanged, and Convert
// returns its image converted to the chosen format.
components::StoredPicture TConvertImage::run(ToolsUi& ui, const components::StoredPicture& picture,
                                             QWidget* parent)
{
    TConvertImage dialog(parent);
    if (ui.execDialog(dialog) != QDialog::Accepted)
        return picture;
    return convertPicture(picture.image, dialog.format());
}

} // namespace tools
