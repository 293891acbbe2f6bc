// The Picture Editor dialog.
#include "tools/picture_editor.h"

#include "platform/whole_file.h"
#include "tools/convert_image_form.h"
#include "tools/effect_form.h"
#include "tools/picture_formats.h"
#include "tools/tools_ui.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tools {

using components::GraphicData;
using components::StoredPicture;

namespace {

// Upper bound on a picture file that load will read: 256 << 20 bytes, which is 256 MiB. The size
// is checked before the file is opened, so a larger file is never read and the load beeps just as
// it does for an unreadable file.
constexpr qint64 kMaxPictureFile = 256ll << 20;

} // namespace

// Only Icon and Glyph have stored forms of their own. Picture, ShapedForm and ImageButton all fall
// to the default and store a Picture value, so the bitmap rule of ShapedForm is kept in
// storedValue and not here.
GraphicData graphicDataOf(PictureEditMode mode)
{
    switch (mode) {
    case PictureEditMode::Icon:
        return GraphicData::Icon;
    case PictureEditMode::Glyph:
        return GraphicData::Bitmap;
    default:
        return GraphicData::Picture;
    }
}

// Uses the same three-way split as graphicDataOf, so the file dialogs offer exactly what the
// mode's stored form can hold. load and save pass the looked-up text through qtFilter before they
// use it.
QString pictureFilter(PictureEditMode mode)
{
    switch (mode) {
    case PictureEditMode::Icon:
        return text("SICOFIL");
    case PictureEditMode::Glyph:
        return text("SBITMAPFILL");
    default:
        return text("SFIL");
    }
}

// Builds the fixed-size picture view and its kind label on the left and the command column on the
// right. showPicture runs once at the end so both labels are filled even before edit calls
// setPicture.
TImagEdit::TImagEdit(ToolsUi& ui, QWidget* parent) : QDialog(parent), m_ui(ui)
{
    setObjectName("ImagEdit");
    setWindowTitle(text("PICTEDIT"));
    setModal(true);
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    m_view = new QLabel(this);
    m_view->setObjectName("Image1");
    // showPicture scales to this label's contents rectangle. The fixed size keeps that box stable,
    // and the frame makes the box slightly smaller than 320×240.
    m_view->setFixedSize(320, 240);
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setFrameShape(QFrame::StyledPanel);
    m_view->setAutoFillBackground(true);
    m_view->setAccessibleName("Picture");
    m_kind = new QLabel(this);
    m_kind->setAlignment(Qt::AlignCenter);
    m_kind->setAccessibleName("Picture kind");
    left->addWidget(m_view);
    left->addWidget(m_kind);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    // Each button is appended to the right column when it is made, so the order of these calls is
    // the order of the column from top to bottom.
    auto button = [this, right](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        right->addWidget(b);
        return b;
    };
    QPushButton* ok = button("OkBtn", "&Ok");
    ok->setDefault(true);
    QPushButton* cancel = button("CancelBtn", "Cancel");
    right->addSpacing(12);
    QPushButton* load = button("LoadBtn", "&Load...");
    QPushButton* save = button("SaveBtn", "&Save...");
    QPushButton* clearButton = button("ClearBtn", "C&lear");
    auto* clipboard = new QToolButton(this);
    clipboard->setObjectName("ClipboardBtn");
    clipboard->setText("Clip&board");
    clipboard->setPopupMode(QToolButton::InstantPopup);
    clipboard->setToolButtonStyle(Qt::ToolButtonTextOnly);
    clipboard->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_clipboardMenu = new QMenu(clipboard);
    m_clipboardMenu->setObjectName("ClipboardMenu");
    // The paste action is kept in a member so updateClipboardMenu can enable or disable it later.
    m_pasteAction = m_clipboardMenu->addAction("Load from clipboard", this, &TImagEdit::pasteFromClipboard);
    m_pasteAction->setObjectName("LoadFromClipboard1");
    m_clipboardMenu->addAction("Save to clipboard", this, &TImagEdit::copyToClipboard)
        ->setObjectName("SaveToClipboard1");
    clipboard->setMenu(m_clipboardMenu);
    // The paste item is re-checked every time the menu opens, because the clipboard can change
    // while the dialog stays open.
    connect(m_clipboardMenu, &QMenu::aboutToShow, this, &TImagEdit::updateClipboardMenu);
    right->addWidget(clipboard);
    right->addSpacing(12);
    QPushButton* convert = button("ConvertBtn", "Change &Format");
    QPushButton* effects = button("EffectsBtn", "&Special Effects");
    right->addStretch(1);
    QPushButton* help = button("HelpBtn", "&Help");
    layout->addLayout(right);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(load, &QPushButton::clicked, this, &TImagEdit::load);
    connect(save, &QPushButton::clicked, this, &TImagEdit::save);
    connect(clearButton, &QPushButton::clicked, this, &TImagEdit::clear);
    connect(convert, &QPushButton::clicked, this, &TImagEdit::changeFormat);
    connect(effects, &QPushButton::clicked, this, &TImagEdit::specialEffects);
    connect(help, &QPushButton::clicked, this, [this] { m_ui.showHelpTopic(26); });
    showPicture();
}

// Only stores the mode and does not redraw. Load, paste, save and the conversions read the mode
// when they run, so it must be set before any of them is used.
void TImagEdit::setMode(PictureEditMode mode)
{
    m_mode = mode;
}

// Every change of picture goes through here, so the view and the kind label always match
// m_picture.
void TImagEdit::setPicture(const StoredPicture& picture)
{
    m_picture = picture;
    showPicture();
}

// No picture gives an empty string. In ShapedForm mode, a decoded picture that is not a bitmap is
// re-encoded as a TBitmap Picture value; for example, a loaded PNG comes back as a bitmap. Bitmaps
// and undecodable data such as metafiles come back as their stored bytes, unchanged.
std::string TImagEdit::storedValue() const
{
    if (m_picture.isEmpty())
        return {};
    // The shaped form keeps its mask picture as a bitmap.
    if (m_mode == PictureEditMode::ShapedForm && m_picture.isDecoded() &&
        kindOf(m_picture) != PictureKind::Bitmap)
        return pictureFromImage(m_picture.image, GraphicData::Picture, "TBitmap").bytes;
    return m_picture.bytes;
}

void TImagEdit::load()
{
    // If the user cancels the dialog, the path is empty and the current picture is kept.
    const QString filter = qtFilter(pictureFilter(m_mode));
    const QString path = m_ui.openFileName({text("PICTEDIT"), filter, {}, {}});
    if (path.isEmpty())
        return;
    QFile file(path);
    std::optional<StoredPicture> loaded;
    // A file that is too large, cannot be opened, or that pictureFromFile cannot read leaves
    // loaded empty. That beeps and keeps the old picture.
    if (file.size() <= kMaxPictureFile && file.open(QIODevice::ReadOnly))
        loaded = pictureFromFile(file.readAll(), graphicDataOf(m_mode));
    if (!loaded) {
        m_ui.beep();
        return;
    }
    setPicture(*loaded);
}

// With no picture there is nothing to write, so save beeps instead of opening a dialog.
void TImagEdit::save()
{
    if (m_picture.isEmpty()) {
        m_ui.beep();
        return;
    }
    // Kinds with no extension (Other) get an all-files filter instead of the mode's filter,
    // because no pattern in that filter would match their data.
    const QString extension = defaultExtension(kindOf(m_picture));
    const QString filter = extension.isEmpty() ? QStringLiteral("*.* (*)") : qtFilter(pictureFilter(m_mode));
    const QString path = m_ui.saveFileName({text("PICTEDIT"), filter, extension, {}});
    if (path.isEmpty())
        return;
    // An empty result from fileBytes and a failed atomic write both report the error with the
    // path. writeFileAtomically is meant to leave the target untouched on failure.
    const QByteArray bytes = fileBytes(m_picture, graphicDataOf(m_mode));
    if (bytes.isEmpty() || !platform::writeFileAtomically(platform::pathFromText(path.toStdString()),
                                                          std::string_view(bytes.constData(), bytes.size())))
        m_ui.message(text("ErrorSaving", {path}), text("SError"), Icon::Error);
}

void TImagEdit::clear()
{
    setPicture(StoredPicture());
}

// There is no image when the clipboard has no MIME data or no image in it, and that becomes an
// empty picture. In Picture mode the paste is stored under the TBitmap class; Icon and Glyph pass
// an empty class and use their own forms. Anything that does not end up decoded shows the error
// and keeps the current picture.
void TImagEdit::pasteFromClipboard()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const QImage image = data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    const GraphicData kind = graphicDataOf(m_mode);
    const StoredPicture pasted =
        image.isNull() ? StoredPicture()
                       : pictureFromImage(image, kind, kind == GraphicData::Picture ? "TBitmap" : "");
    if (!pasted.isDecoded()) {
        m_ui.message(text("SUNABLETOPASTE"), text("SError"), Icon::Error);
        return;
    }
    setPicture(pasted);
}

// Only a decoded image can go to the clipboard. An empty picture or an undecodable one (a
// metafile) beeps instead.
void TImagEdit::copyToClipboard()
{
    if (!m_picture.isDecoded()) {
        m_ui.beep();
        return;
    }
    QApplication::clipboard()->setImage(m_picture.image);
}

// canConvert refuses no picture, icons, metafiles and Targa images. An undecodable picture is
// refused too, because the converter needs its image.
void TImagEdit::changeFormat()
{
    if (!canConvert(kindOf(m_picture)) || !m_picture.isDecoded()) {
        m_ui.beep();
        return;
    }
    const StoredPicture converted = TConvertImage::run(m_ui, m_picture, this);
    // If the result has the same bytes as the current picture, the stored value has not changed,
    // so the picture is not reset.
    if (converted.bytes == m_picture.bytes)
        return;
    // A bitmap property holds bitmaps whatever the format chosen; the picture keeps the new format.
    if (graphicDataOf(m_mode) == GraphicData::Bitmap)
        setPicture(pictureFromImage(converted.image, GraphicData::Bitmap));
    else
        setPicture(converted);
}

// Applies the same refusals as changeFormat. If the effect form returns no image, the picture
// stays as it was.
void TImagEdit::specialEffects()
{
    if (!canConvert(kindOf(m_picture)) || !m_picture.isDecoded()) {
        m_ui.beep();
        return;
    }
    const std::optional<QImage> result = TEffectForm::run(m_ui, m_picture.image, this);
    if (!result)
        return;
    // The result is re-encoded in the mode's stored form, and Picture mode uses the TBitmap class.
    // So an effect applied to a JPEG in Picture mode leaves a bitmap.
    const GraphicData kind = graphicDataOf(m_mode);
    setPicture(pictureFromImage(*result, kind, kind == GraphicData::Picture ? "TBitmap" : ""));
}

// Three states are possible. A decoded image is shown, and scaled down only when it is larger than
// the box: a 640×480 image is shrunk with its aspect ratio kept, while a 100×100 image is shown at
// its own size. Undecodable data gets a drawn placeholder. No picture gives a null pixmap, which
// empties the view.
void TImagEdit::showPicture()
{
    const QSize box = m_view->contentsRect().size();
    QPixmap shown;
    if (m_picture.isDecoded()) {
        const QImage& image = m_picture.image;
        // Stretched only when larger than the view.
        shown = QPixmap::fromImage(image.width() > box.width() || image.height() > box.height()
                                       ? image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                       : image);
    } else if (!m_picture.isEmpty()) {
        // The placeholder is half the size of the box and starts transparent, so only what
        // paintUndecodable draws is visible.
        shown = QPixmap(box / 2);
        shown.fill(Qt::transparent);
        QPainter painter(&shown);
        components::paintUndecodable(painter, shown.rect());
    }
    m_view->setPixmap(shown);
    // The kind text is also used as the view's accessible description, so screen readers announce
    // the same kind that sighted users see.
    m_kind->setText(m_picture.isEmpty() ? text("NOPIC") : kindName(kindOf(m_picture)));
    m_view->setAccessibleDescription(m_kind->text());
}

void TImagEdit::updateClipboardMenu()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    m_pasteAction->setEnabled(data && data->hasImage());
}

// The dialog lives on the stack for the length of one edit. The mode is set first so that the
// commands use it. The stored value is decoded in the mode's own form. Any result other than
// Accepted gives nothing, and the caller's value stays as it was.
std::optional<std::string> TImagEdit::edit(ToolsUi& ui, PictureEditMode mode, std::string_view stored,
                                           QWidget* parent)
{
    TImagEdit dialog(ui, parent);
    dialog.setMode(mode);
    dialog.setPicture(components::decodePicture(stored, graphicDataOf(mode)));
    if (ui.execDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.storedValue();
}

} // namespace tools
