// Wiring the editor's services into the studio's frame.
#include "editor/editor_feature.h"

#include "editor/code_completion.h"
#include "editor/code_editor.h"
#include "editor/code_templates.h"
#include "editor/completion_popup.h"
#include "editor/editor_options_dialog.h"
#include "editor/editor_printing.h"
#include "editor/editor_search.h"
#include "editor/editor_ui.h"
#include "editor/script_export.h"
#include "platform/path_macros.h"
#include "platform/settings.h"
#include "project/project_model.h"
#include "script/event_handlers.h"
#include "script/form_info.h"

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <algorithm>

namespace editor {
namespace {

namespace st = platform::settings;

std::filesystem::path installDir()
{
    // The data folder, the templates and the editor options are all located from this directory.
    return platform::sourceDir();
}

// The editor's questions answered by the frame: its prompter, its dialog flag, its language.
class FrameUi : public EditorUi {
public:
    // m_theme refers to the feature's theme colour, so colours set by a later themeChanged call
    // reach later dialogs. The feature must therefore outlive this object.
    FrameUi(frame::StudioFrame& frame, const QColor& theme) : m_frame(frame), m_theme(theme) {}

    void message(const QString& text, const QString& caption, Icon icon) override
    {
        const frame::DialogScope open(m_frame);
        // Any icon other than Error or Warning is shown as information.
        m_frame.prompter().message(text, caption,
                                   icon == Icon::Error     ? frame::MessageIcon::Error
                                   : icon == Icon::Warning ? frame::MessageIcon::Warning
                                                           : frame::MessageIcon::Information);
    }
    int execDialog(QDialog& dialog) override
    {
        m_frame.translateWindow(&dialog);
        // An invalid colour, the default before any theme change, leaves the dialog's palette as
        // it is.
        if (m_theme.isValid()) {
            QPalette pal = dialog.palette();
            pal.setColor(QPalette::Window, m_theme);
            dialog.setPalette(pal);
        }
        return m_frame.runDialog(dialog);
    }
    void setStatusText(const QString& text) override { m_frame.status().setPanelText(0, text); }
    QRect clientRect() const override
    {
        QMainWindow& w = m_frame.window();
        // Without a central widget, the whole main window serves as the client area; the result is
        // in global coordinates.
        QWidget* client = w.centralWidget() ? w.centralWidget() : &w;
        return QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
    }
    QString saveFileName(const FileRequest& request) override
    {
        frame::FileDialogRequest r;
        r.title = request.title;
        r.filter = request.filter;
        r.defaultSuffix = request.defaultSuffix;
        // Every save request asks before it overwrites an existing file.
        r.overwritePrompt = true;
        const frame::DialogScope open(m_frame);
        return m_frame.prompter().saveFileName(r);
    }
    void helpTopic(int topic) override { m_frame.helpTopic(topic); }
    void markModified() override { m_frame.setModified(true); }

private:
    frame::StudioFrame& m_frame;
    const QColor& m_theme;
};

void enableSubmenu(frame::StudioFrame& f, const QString& name)
{
    if (QMenu* m = f.menu(name)) {
        m->menuAction()->setProperty("lmbPending", QVariant());
        m->menuAction()->setEnabled(true);
    }
}

} // namespace

EditorFeature::EditorFeature(QObject* parent) : frame::Feature(parent)
{
    setObjectName("EditorFeature");
}

EditorFeature::~EditorFeature() = default;

void EditorFeature::install(frame::StudioFrame& f)
{
    m_frame = &f;
    // Created first because search and printing keep a reference to this object.
    m_ui = std::make_unique<FrameUi>(f, m_themeColor);
    CodeEditor& e = f.editor();
    const std::filesystem::path data = installDir() / "data";

    m_completion = new CodeCompletion(&e);
    // The source must know the data folder before loadStartupLists searches it.
    m_completion->source() = CompletionSource(QString::fromStdString(data.string()));
    m_completion->source().loadStartupLists();
    // The feature owns the event lists; completion keeps only a pointer, so m_lists must live as
    // long as m_completion.
    m_lists = std::make_unique<script::EventLists>(script::EventLists::load(data));
    m_completion->setEventLists(m_lists.get());
    // The form is described anew at each request, and no designed form gives nullopt.
    m_completion->setFormProvider([&f]() -> std::optional<script::DesignFormInfo> {
        const vcl::Component* form = f.designedForm();
        if (!form)
            return std::nullopt;
        return script::describeForm(*form);
    });
    m_templates = new CodeTemplateCompletion(&e);
    m_search = new EditorSearch(&e, *m_ui);
    m_printing = new EditorPrinting(&e, *m_ui);
    // The title is taken at print time from the project's current file name.
    m_printing->setTitleProvider([&f] { return QString::fromStdString(f.project().fileName.string()); });

    // Edit menu.
    connect(f.claimCommand("Find1"), &QAction::triggered, m_search, &EditorSearch::find);
    connect(f.claimCommand("FindNext1"), &QAction::triggered, m_search, &EditorSearch::findNext);
    connect(f.claimCommand("FindPrevious1"), &QAction::triggered, m_search, &EditorSearch::findPrevious);
    connect(f.claimCommand("Replace1"), &QAction::triggered, m_search, &EditorSearch::replace);
    QAction* goTo = f.claimCommand("GoTo1");
    connect(goTo, &QAction::triggered, this, [this, goTo] { m_search->goToLine(goTo->text()); });
    enableSubmenu(f, "ToggleBookmarks1");
    enableSubmenu(f, "GotoBookmarks1");
    // The go commands are checkable so that their check marks show which bookmarks are set.
    for (int i = 0; i < CodeEditor::kBookmarkCount; ++i) {
        connect(f.claimCommand(QStringLiteral("ToggleBookmark%1").arg(i)), &QAction::triggered, this,
                [this, i] { toggleBookmark(i); });
        QAction* go = f.claimCommand(QStringLiteral("GotoBookmark%1").arg(i));
        go->setCheckable(true);
        // The check marks are refreshed after the jump.
        connect(go, &QAction::triggered, this, [this, i] {
            m_frame->editor().gotoBookmark(i);
            updateBookmarkItems();
        });
    }
    // The bookmark check marks are brought up to date each time the Edit menu opens.
    if (QMenu* edit = f.menu("Edit1"))
        connect(edit, &QMenu::aboutToShow, this, &EditorFeature::updateBookmarkItems);
    // Bookmarks are stored in the project (see collectProject), so toggling one marks the project
    // modified.
    connect(&e, &CodeEditor::bookmarkToggled, this, [this] {
        m_frame->setModified(true);
        updateBookmarkItems();
    });

    // File menu.
    connect(f.claimCommand("TBXItem24"), &QAction::triggered, m_printing, &EditorPrinting::print);
    QAction* preview = f.claimCommand("TBXItem23");
    connect(preview, &QAction::triggered, this, [this, preview] { m_printing->preview(preview->text()); });
    connect(f.claimCommand("TBXItem22"), &QAction::triggered, m_printing, &EditorPrinting::pageSetup);
    connect(f.claimCommand("TBXItem21"), &QAction::triggered, m_printing, &EditorPrinting::printerSetup);
    enableSubmenu(f, "ExportScriptTo1");
    QAction* html = f.claimCommand("TBXItem106");
    QAction* rtf = f.claimCommand("TBXItem107");
    connect(html, &QAction::triggered, this, [this] { exportScript(*m_ui, m_frame->editor(), false); });
    connect(rtf, &QAction::triggered, this, [this] { exportScript(*m_ui, m_frame->editor(), true); });
    if (QMenu* exportMenu = f.menu("ExportScriptTo1")) {
        // Both export items are enabled only when the editor holds at least one line, and this is
        // decided each time the menu opens.
        connect(exportMenu, &QMenu::aboutToShow, this, [this, html, rtf] {
            const bool any = !m_frame->editor().lines().isEmpty();
            html->setEnabled(any);
            rtf->setEnabled(any);
        });
    }
    connect(f.claimCommand("EditorOptions1"), &QAction::triggered, this, &EditorFeature::editorOptions);
}

void EditorFeature::readSettings()
{
    CodeEditor& e = m_frame->editor();
    m_search->settings() = SearchSettings::read();
    CompletionPopup* popup = m_completion->completionPopup();
    // The popup's current size serves as the default when no setting is stored.
    popup->setListWidth(st::search::CompletionWidth.read(popup->listWidth()));
    popup->setVisibleLines(st::search::CompletionLines.read(popup->visibleLines()));
    m_printing->settings() = PrintSettings::read();
    m_templates->setTemplates(CodeTemplateList::load(codeTemplatesReadPath(installDir())));
    m_options = EditorOptions::load(editorOptionsReadPath(installDir()));
    m_options.applyTo(e);
    reserveMenuKeys();
}

void EditorFeature::writeSettings()
{
    // Each file's failure is ignored and the other settings are still written.
    m_search->settings().write();
    const CompletionPopup* popup = m_completion->completionPopup();
    st::search::CompletionLines.write(popup->visibleLines());
    st::search::CompletionWidth.write(popup->listWidth());
    m_printing->settings().write();
    try {
        // Unchanged templates are not written again (an installed studio then keeps no copy of
        // its own in the user's folder).
        const CodeTemplateList& live = m_templates->templates();
        // Compares the live templates with what the read path loads and saves only when they
        // differ.
        if (live.toText() != CodeTemplateList::load(codeTemplatesReadPath(installDir())).toText())
            live.save(codeTemplatesWritePath(installDir()));
    } catch (...) {
    }
    try {
        // A failure here is ignored as well, so it does not stop the rest of closing.
        m_options.save(editorOptionsWritePath(installDir()));
    } catch (...) {
    }
}

void EditorFeature::projectReplaced(project::Project& current)
{
    // Restores the project's bookmarks and then syncs the menu check marks with them.
    m_frame->editor().setBookmarks(current.bookmarks);
    updateBookmarkItems();
}

void EditorFeature::collectProject(project::Project& current)
{
    current.bookmarks = m_frame->editor().bookmarks();
}

void EditorFeature::updateCommandStates()
{
    // Replace is unavailable while a test run is active.
    if (QAction* replace = m_frame->action("Replace1"))
        replace->setEnabled(!m_frame->testRunActive());
    reserveMenuKeys();
}

void EditorFeature::themeChanged(const QColor& dockColor)
{
    m_themeColor = dockColor;
}

void EditorFeature::closing()
{
    m_completion->closePopups();
}

void EditorFeature::setFormPrintSource(FormPrintSource* form)
{
    m_printing->setFormSource(form);
}

void EditorFeature::reserveMenuKeys()
{
    QList<int> keys;
    // Collects only the first key combination of each shortcut of every action under the main
    // window. For example, "Ctrl+K, Ctrl+B" contributes Ctrl+K, and duplicates are kept.
    for (const QAction* a : m_frame->window().findChildren<QAction*>()) {
        for (const QKeySequence& seq : a->shortcuts()) {
            if (!seq.isEmpty())
                keys.append(seq[0].toCombined());
        }
    }
    // Sorting makes the comparison independent of action order, and the editor is told only when
    // the set has changed.
    std::sort(keys.begin(), keys.end());
    if (keys == m_reservedKeys)
        return;
    m_reservedKeys = keys;
    m_frame->editor().setReservedKeys(keys);
}

void EditorFeature::updateBookmarkItems()
{
    const CodeEditor& e = m_frame->editor();
    for (int i = 0; i < CodeEditor::kBookmarkCount; ++i) {
        const bool set = e.isBookmarkSet(i);
        if (QAction* t = m_frame->action(QStringLiteral("ToggleBookmark%1").arg(i)))
            t->setChecked(set);
        if (QAction* g = m_frame->action(QStringLiteral("GotoBookmark%1").arg(i)))
            g->setChecked(set);
    }
}

void EditorFeature::toggleBookmark(int number)
{
    CodeEditor& e = m_frame->editor();
    if (e.isBookmarkSet(number))
        e.clearBookmark(number);
    else
        e.setBookmark(number, e.caretLine(), e.caretColumn());
    m_frame->setModified(true);
    updateBookmarkItems();
}

void EditorFeature::editorOptions()
{
    // The grid callback writes the designer's grid settings, and the reserved keys are gathered
    // again once the dialog returns.
    runEditorOptions(
        *m_ui, m_frame->editor(), m_options, *m_templates, installDir(),
        [](const DesignerGrid& grid) {
            // The designer takes its grid from these.
            st::general::ShowGrid.write(grid.visible);
            st::general::SnapToGrid.write(grid.snap);
            st::general::GridX.write(grid.x);
            st::general::GridY.write(grid.y);
        },
        &m_frame->window());
    reserveMenuKeys();
}

} // namespace editor
