// The editor options dialog (File > Editor Options): the pages Display, Keystrokes, Color, "Code
// Insigth" (the code templates) and Designer (the design form's grid).
//
// The dialog edits copies: the options are read from the options object when it opens and written
// back on OK; the templates are an editing copy of the live list; Cancel discards both. Only the
// Designer page's two check boxes write at once to the settings store, as the designer reads them.
#pragma once

#include "editor/code_editor.h"
#include "editor/code_templates.h"
#include "editor/editor_keys.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QKeySequenceEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace editor {

class EditorOptions;
class EditorUi;

// The template name and description dialog of the Code Insigth page.
class TCodeTempEditor : public QDialog {
    Q_OBJECT
public:
    explicit TCodeTempEditor(QWidget* parent = nullptr);
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* descriptionEdit() const { return m_description; }

private:
    QLineEdit* m_name = nullptr;
    QLineEdit* m_description = nullptr;
};

struct DesignerGrid {
    bool visible = true;
    bool snap = true;
    int x = 8, y = 8;
    // The stored values (Show Grid, Snap To Grid, Grid.X, Grid.Y).
    static DesignerGrid read();
};

class TEditorOptionsDialog : public QDialog {
    Q_OBJECT
public:
    TEditorOptionsDialog(EditorUi& ui, QWidget* parent = nullptr);

    // Fills the pages; the grid as the designer has it now.
    void load(const EditorOptions& options, const CodeTemplateList& templates, const DesignerGrid& grid);
    // Writes the pages into the options object (after OK).
    void store(EditorOptions& options) const;
    // The editing copy of the templates.
    const CodeTemplateList& templates() const { return m_templates; }
    // The grid as entered: steps parsed as whole numbers (-1 for text that is not one), clamped to 2..32.
    DesignerGrid grid() const;

    QTabWidget* pages() const { return m_pages; }
    // The Code Insigth page's parts, for the keyboard and for tests.
    QTreeWidget* templateList() const { return m_templateList; }
    CodeEditor* templateCode() const { return m_templateCode; }
    void addTemplate();
    void editTemplate();
    void deleteTemplate();

    void setThemeColor(const QColor& color);

private:
    QWidget* buildDisplayPage();
    QWidget* buildKeysPage();
    QWidget* buildColorPage();
    QWidget* buildTemplatesPage();
    QWidget* buildDesignerPage();

    void refreshTemplateRows();
    void selectTemplateByName(const QString& name);
    void showTemplate(int row);
    void storeTemplateCode();

    void fillKeyRows();
    void keyRowChanged();
    void colorElementChanged();
    void updateColorSample();

    EditorUi& m_ui;
    QTabWidget* m_pages = nullptr;

    // Display.
    QCheckBox* m_gutterVisible = nullptr;
    QCheckBox* m_lineNumbers = nullptr;
    QSpinBox* m_rightEdge = nullptr;
    QPushButton* m_rightEdgeColor = nullptr;
    QPushButton* m_background = nullptr;
    QPushButton* m_fontButton = nullptr;
    QSpinBox* m_tabWidth = nullptr;
    QSpinBox* m_lineSpacing = nullptr;
    QCheckBox* m_autoIndent = nullptr;
    QCheckBox* m_tabsToSpaces = nullptr;
    QCheckBox* m_specialChars = nullptr;
    QFont m_font;
    QColor m_edgeColor, m_backColor;
    bool m_fontChanged = false, m_edgeColorChanged = false, m_backColorChanged = false;
    std::vector<std::string> m_optionFlags;

    // Keystrokes.
    QTreeWidget* m_keyList = nullptr;
    QKeySequenceEdit* m_key1 = nullptr;
    QKeySequenceEdit* m_key2 = nullptr;
    QList<KeyStroke> m_strokes; // every command with its keys as shown
    QList<KeyStroke> m_defaults;

    // Color.
    QListWidget* m_elements = nullptr;
    QPushButton* m_foreground = nullptr;
    QPushButton* m_backgroundOfText = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_underline = nullptr;
    CodeEditor* m_colorSample = nullptr;
    std::array<CodeEditor::TextStyle, CodeEditor::kTextElementCount> m_textStyles{};
    bool m_fillingColor = false;

    // Code Insigth.
    QTreeWidget* m_templateList = nullptr;
    CodeEditor* m_templateCode = nullptr;
    CodeTemplateList m_templates;
    int m_shownTemplate = -1;
    bool m_deleting = false;
    bool m_showingTemplate = false;

    // Designer.
    QCheckBox* m_showGrid = nullptr;
    QCheckBox* m_snapToGrid = nullptr;
    QSpinBox* m_gridX = nullptr;
    QSpinBox* m_gridY = nullptr;
};

// The dialog as the File menu runs it. On OK the options are applied to the editor, the editing
// copy of the templates is written to the template file (a failure is ignored) and the live list
// is read again from that file, and the grid goes to the designer through applyGrid. True on OK.
bool runEditorOptions(EditorUi& ui, CodeEditor& editor, EditorOptions& options,
                      CodeTemplateCompletion& templates, const std::filesystem::path& installDir,
                      const std::function<void(const DesignerGrid&)>& applyGrid, QWidget* parent = nullptr);

} // namespace editor
