// The printing windows: the studio's print dialog (the script or the design form), the page setup
// dialog (margins, options, header and footer) and the print preview.
#pragma once

#include "editor/print_settings.h"
#include "editor/script_printer.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QRadioButton;
class QStatusBar;
class QTextEdit;
class QToolBar;
class QAction;

namespace editor {

class EditorUi;

class TELPrint : public QDialog {
    Q_OBJECT
public:
    explicit TELPrint(QWidget* parent = nullptr);
    bool printForm() const;
    void setPrintForm(bool on);
    FormPrintSource::Scale formScale() const;
    void setFormScale(FormPrintSource::Scale scale);
    QGroupBox* formOptions() const { return m_options; }

private:
    QRadioButton* m_code = nullptr;
    QRadioButton* m_form = nullptr;
    QGroupBox* m_options = nullptr;
    QRadioButton* m_proportional = nullptr;
    QRadioButton* m_fit = nullptr;
    QRadioButton* m_none = nullptr;
};

class TPageSetupDlg : public QDialog {
    Q_OBJECT
public:
    TPageSetupDlg(EditorUi& ui, QWidget* parent = nullptr);

    void load(const PrintSettings& settings);
    // False (after saying "Invalid number!") when a margin entry is not a number.
    bool store(PrintSettings& settings);

    // The margin entries by their captions' names ("Left", "Right", …), in the chosen units.
    QLineEdit* marginEdit(const QString& name) const;
    QComboBox* units() const { return m_units; }
    // The header's (0) and footer's (1) text fields: left, center, right.
    QTextEdit* textField(int part, int position) const { return m_texts[part][position]; }

    void accept() override;

private:
    QWidget* buildMarginsPage();
    QWidget* buildHeaderFooterPage();
    void unitsChanged(int index);
    void insertPlaceholder(const QString& placeholder);
    void setSelectionFont(const std::function<void(QFont&)>& change);

    EditorUi& m_ui;
    PrintSettings m_settings;
    std::vector<std::pair<QString, QLineEdit*>> m_margins;
    QComboBox* m_units = nullptr;
    int m_shownUnits = 0;
    QCheckBox* m_mirror = nullptr;
    QCheckBox* m_lineNumbers = nullptr;
    QCheckBox* m_numbersInMargin = nullptr;
    QCheckBox* m_syntax = nullptr;
    QCheckBox* m_colors = nullptr;
    QCheckBox* m_wrap = nullptr;
    std::array<std::array<QTextEdit*, 3>, 2> m_texts{};
    std::array<QCheckBox*, 2> m_mirrorPosition{};
    std::array<QCheckBox*, 2> m_line{};
    std::array<QCheckBox*, 2> m_box{};
    std::array<QCheckBox*, 2> m_shadow{};
    std::array<QColor, 2> m_lineColor{}, m_shadowColor{};
    QTextEdit* m_lastText = nullptr;
};

// The zoom after a click on the page: the left button doubles it (at most 400 %, and results above
// 398 % become 400 %), or gives 100 % in the whole-page view; any other button halves it (at least
// 25 %).
int previewZoomAfterClick(int percent, bool leftButton, bool wholePage);

class TTestPrintPreviewDlg : public QDialog {
    Q_OBJECT
public:
    TTestPrintPreviewDlg(ScriptPrinter& printer, QsciScintilla& editor, EditorUi& ui,
                         QWidget* parent = nullptr);

    QPrintPreviewWidget* preview() const { return m_preview; }
    QToolBar* toolBar() const { return m_toolbar; }
    QAction* action(const QString& name) const;
    int currentPage() const;
    int pageCount() const;
    int zoomPercent() const;
    bool wholePage() const;
    QString pageText() const; // the status bar's page panel
    void clickZoom(bool leftButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setZoom(int percent);
    void updatePage();
    void printNow();

    ScriptPrinter& m_printer;
    QsciScintilla& m_editor;
    EditorUi& m_ui;
    QPrintPreviewWidget* m_preview = nullptr;
    QToolBar* m_toolbar = nullptr;
    QLabel* m_pagePanel = nullptr;
    int m_zoom = 100;
};

} // namespace editor
