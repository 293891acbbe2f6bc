// The Picture Editor (TImagEdit): the one dialog in which every picture-valued property is edited.
// It loads a picture from a file in any format the stored-picture decoder reads, saves it, clears
// it, copies it to and pastes it from the clipboard, changes its format and applies the special
// effects, and shows it with the name of its kind.
//
// The inspector's picture properties call it in one of five modes:
//
//       std::optional<std::string> value = tools::TImagEdit::edit(ui, mode, currentValue, parent);
//       if (value) { write *value to the property; tell the inspector; }
//       mark the project modified (in every case).
//
//   mode          property                                      value written back
//   Picture       TImage.Picture, TPicShow.Picture/BgPicture,   a TPicture value of any graphic class
//                 TScrollingCredits.BackgroundImage
//   ShapedForm    TCoolForm.Picture                             a TPicture value holding a bitmap (the
//                                                               shaped form builds its mask from one)
//   ImageButton   TImgBtn.Pic, PicUp, PicDown                   a TPicture value of any graphic class
//   Icon          a form's Icon (TIcon)                         TIcon data; the dialogs offer icons only
//   Glyph         TBitBtn/TSpeedButton.Glyph (TBitmap)          TBitmap data; the dialogs offer bitmaps
//
// An empty string written back means "no picture" (Clear). "Cancel" gives nothing, and the property
// keeps its value. A value that cannot be decoded (a metafile) is shown as an empty frame with a
// cross and comes back byte for byte unless the user replaced it.
#pragma once

#include "components/picture_data.h"

#include <QDialog>
#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace tools {

class ToolsUi;

enum class PictureEditMode { Picture, ShapedForm, ImageButton, Icon, Glyph };

// The stored form of the property a mode edits.
components::GraphicData graphicDataOf(PictureEditMode mode);
// The open and save filter of a mode (classic "Description|pattern" text): every picture format,
// icons only, or bitmaps only.
QString pictureFilter(PictureEditMode mode);

class TImagEdit : public QDialog {
    Q_OBJECT
public:
    explicit TImagEdit(ToolsUi& ui, QWidget* parent = nullptr);

    void setMode(PictureEditMode mode);
    PictureEditMode mode() const { return m_mode; }
    void setPicture(const components::StoredPicture& picture);
    const components::StoredPicture& picture() const { return m_picture; }
    // The value to write back for the mode (see the table above).
    std::string storedValue() const;

    // The commands of the buttons.
    void load();
    void save();
    void clear();
    void pasteFromClipboard();
    void copyToClipboard();
    void changeFormat();
    void specialEffects();

    QLabel* kindLabel() const { return m_kind; }
    QMenu* clipboardMenu() const { return m_clipboardMenu; }

    // Opens the editor on a stored value in a mode; the value to write back on "Ok", else nothing.
    static std::optional<std::string> edit(ToolsUi& ui, PictureEditMode mode, std::string_view stored,
                                           QWidget* parent = nullptr);

private:
    void showPicture();
    void updateClipboardMenu();

    ToolsUi& m_ui;
    PictureEditMode m_mode = PictureEditMode::Picture;
    components::StoredPicture m_picture;
    QLabel* m_view;
    QLabel* m_kind;
    QMenu* m_clipboardMenu;
    QAction* m_pasteAction;
};

} // namespace tools
