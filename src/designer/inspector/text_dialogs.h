// The small text dialogs of the property editors and the quick edit menu: the multi-line text editor
// (TStrEditDlg, captions of labels and buttons), the single-line caption editor (TSLCaptionEditor)
// and the marquee's scroll-text dialog (TScrollTextDlg).
//
// The caption editors give back their text without trailing characters below code 32 (a caption
// typed with line breaks at its end is stored without them).
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace tools {
class ToolsUi;
}

namespace designer::inspector {

class TStrEditDlg : public QDialog {
    Q_OBJECT
public:
    explicit TStrEditDlg(QWidget* parent = nullptr);
    void setText(const QString& text);
    // The text without its trailing control characters, lines joined with CR LF.
    QString text() const;
    QPlainTextEdit* memo() const { return m_memo; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* m_memo;
};

class TSLCaptionEditor : public QDialog {
    Q_OBJECT
public:
    explicit TSLCaptionEditor(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
    QLineEdit* edit() const { return m_edit; }

private:
    QLineEdit* m_edit;
};

class TScrollTextDlg : public QDialog {
    Q_OBJECT
public:
    explicit TScrollTextDlg(tools::ToolsUi& ui, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
    void setStripControlCodes(bool on);
    bool stripControlCodes() const;
    QLineEdit* edit() const { return m_edit; }
    QCheckBox* stripCheck() const { return m_strip; }

    // "&Load from file...": a text file as one string, lines joined with CR LF, control characters
    // made blanks when "&Strip control codes" is ticked.
    void loadFromFile();

private:
    tools::ToolsUi& m_ui;
    QLineEdit* m_edit;
    QCheckBox* m_strip;
};

// A text file's lines joined with CR LF (UTF-8, or the Windows code page of files made there), and
// the same with every character below code 32 made a blank.
QString scrollTextOfFile(const std::string& bytes);
QString stripControlCodes(QString text);

} // namespace designer::inspector
