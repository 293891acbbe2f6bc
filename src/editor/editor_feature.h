// The code editor's services as a feature of the studio: completion and parameter hints, code
// templates (Ctrl+J), search and replace, go to line, bookmarks, printing, script export and the
// editor options dialog. It claims their commands in the frame's Edit and File menus, keeps the
// editor's own keys off every key a menu uses, carries the bookmarks between the editor and the
// project, and reads and writes its settings: the search settings, the completion window's size,
// the print layout, data/CodeTemplates.dci and Editor.opt.
#pragma once

#include "editor/editor_options.h"
#include "frame/studio_frame.h"

#include <memory>

namespace script {
class EventLists;
}

namespace editor {

class CodeCompletion;
class CodeTemplateCompletion;
class EditorPrinting;
class EditorSearch;
class EditorUi;
class FormPrintSource;

class EditorFeature : public frame::Feature {
    Q_OBJECT
public:
    explicit EditorFeature(QObject* parent = nullptr);
    ~EditorFeature() override;

    void install(frame::StudioFrame& frame) override;
    void readSettings() override;
    void writeSettings() override;
    void projectReplaced(project::Project& current) override;
    void collectProject(project::Project& current) override;
    void updateCommandStates() override;
    void themeChanged(const QColor& dockColor) override;
    void closing() override;

    // The design form for "Print Edited Form"; without one only the script prints.
    void setFormPrintSource(FormPrintSource* form);

    // The parts, for the tests.
    EditorOptions& options() { return m_options; }
    CodeCompletion& completion() { return *m_completion; }
    CodeTemplateCompletion& templates() { return *m_templates; }
    EditorSearch& search() { return *m_search; }
    EditorPrinting& printing() { return *m_printing; }
    EditorUi& ui() { return *m_ui; }

    // The File menu's Editor Options.
    void editorOptions();
    // Bookmark n from the Edit menu: cleared when its item is checked, else set at the caret.
    void toggleBookmark(int number);

private:
    void reserveMenuKeys();
    void updateBookmarkItems();

    frame::StudioFrame* m_frame = nullptr;
    std::unique_ptr<EditorUi> m_ui;
    std::unique_ptr<script::EventLists> m_lists;
    EditorOptions m_options;
    CodeCompletion* m_completion = nullptr;
    CodeTemplateCompletion* m_templates = nullptr;
    EditorSearch* m_search = nullptr;
    EditorPrinting* m_printing = nullptr;
    QColor m_themeColor;
    QList<int> m_reservedKeys;
};

} // namespace editor
