// The two larger text editors: the string list editor (TfrmStringsEdit) for every string list
// property, the notebook's pages and the quick edit's lists, and the rich text editor (TfrmRichEdit)
// for rich text. Both sit in the same frame (TfrmCustomEdit): a toolbar and menu with Open (F3), Save
// (F2, while there is text), Undo, Cut, Copy, Paste, Select All and Delete, and the buttons OK, Cancel
// and Help; Ctrl+Enter closes with OK, Esc moves the focus to Cancel.
//
// The rich text editor reads and writes the stored rich text with the views' RTF module, so what it
// saves reads back the same and saves again byte for byte.
#pragma once

#include "designer/inspector/inspector_options.h"

#include <QDialog>
#include <string>
#include <vector>

class QAction;
class QFontComboBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace tools {
class ToolsUi;
}

namespace designer::inspector {

class TfrmCustomEdit : public QDialog {
    Q_OBJECT
public:
    TfrmCustomEdit(tools::ToolsUi& ui, QWidget* parent = nullptr);

    QToolBar* toolBar() const { return m_toolBar; }
    QAction* openAction() const { return m_open; }
    QAction* saveAction() const { return m_save; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    // Called by the derived editor once its text widget exists.
    void setEditor(QWidget* editor);
    virtual bool isEmpty() const = 0;
    virtual void loadFile(const std::string& bytes) = 0;
    virtual std::string fileBytes() const = 0;
    virtual QString fileFilter() const = 0;
    virtual QString fileSuffix() const = 0;
    void updateActions();
    void keyPressEvent(QKeyEvent* event) override;

    tools::ToolsUi& m_ui;

private:
    void open();
    void save();

    QToolBar* m_toolBar;
    QAction *m_open, *m_save, *m_undo, *m_cut, *m_copy, *m_paste, *m_selectAll, *m_delete;
    QPushButton *m_ok, *m_cancel;
    QWidget* m_editor = nullptr;
};

class TfrmStringsEdit : public TfrmCustomEdit {
    Q_OBJECT
public:
    explicit TfrmStringsEdit(tools::ToolsUi& ui, QWidget* parent = nullptr);

    void setLines(const std::vector<std::string>& lines);
    std::vector<std::string> lines() const;
    QPlainTextEdit* memo() const { return m_memo; }

protected:
    bool isEmpty() const override;
    void loadFile(const std::string& bytes) override;
    std::string fileBytes() const override;
    QString fileFilter() const override;
    QString fileSuffix() const override;

private:
    QPlainTextEdit* m_memo;
};

class TfrmRichEdit : public TfrmCustomEdit {
    Q_OBJECT
public:
    TfrmRichEdit(tools::ToolsUi& ui, ColorBox::ColorChooser chooser, QWidget* parent = nullptr);

    // The stored rich text (RTF, or plain text taken as such).
    void setRichText(const std::string& rtf);
    std::string richText() const;
    QTextEdit* editor() const { return m_edit; }

    // The formatting commands, on the selection (or the word at the caret).
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setStrikeOut(bool on);
    void setAlignment(Qt::Alignment alignment);
    void setBullets(bool on);
    void setFontFamily(const QString& family);
    void setFontSize(double points);
    void setTextColor(const QColor& color); // invalid: the default colour
    void chooseFont();

    QAction* boldAction() const { return m_bold; }
    QAction* italicAction() const { return m_italic; }
    QAction* underlineAction() const { return m_underline; }
    QAction* strikeAction() const { return m_strike; }
    QAction* bulletsAction() const { return m_bullets; }

protected:
    bool isEmpty() const override;
    void loadFile(const std::string& bytes) override;
    std::string fileBytes() const override;
    QString fileFilter() const override;
    QString fileSuffix() const override;

private:
    void mergeFormat(const QTextCharFormat& format);
    void showFormat();

    ColorBox::ColorChooser m_chooser;
    QTextEdit* m_edit;
    QAction *m_bold, *m_italic, *m_underline, *m_strike, *m_left, *m_center, *m_right, *m_bullets;
    QFontComboBox* m_family;
    QComboBox* m_size;
    QToolButton* m_color;
};

} // namespace designer::inspector
