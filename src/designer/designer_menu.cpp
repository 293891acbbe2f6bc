// The designer's context menu and its preparation.
#include "designer/designer_menu.h"

#include "designer/form_designer.h"
#include "frame/prompter.h"

#include <QAction>
#include <QMenu>

namespace designer {

namespace {

// The lock commands in the order of the menu, with the flag each toggles.
struct LockEntry {
    // Object name of the menu action; action() and prepare() look the entry up by this string.
    const char* name;
    // The lock flag that the entry shows and that prepare() reads through FormDesigner::locks().
    vcl::DesignLock lock;
};
// The constructor's captions array is matched to this table by index, so both must keep the same
// order and length. prepare() walks this table again to enable and check each lock entry.
constexpr LockEntry kLockEntries[] = {
    {"Nodelete1", vcl::NoDelete},     {"Nomove1", vcl::NoMove}, {"Noresize1", vcl::NoResize},
    {"Noinsertin1", vcl::NoInsertIn}, {"Nocopy1", vcl::NoCopy},
};

} // namespace

// Builds the whole menu tree once. Only the header, the quick edit menu and the Visible menu are
// kept as members. Every other entry is reached later by its object name through action().
DesignerMenu::DesignerMenu(QWidget* parent) : QObject(parent)
{
    m_menu = new QMenu(parent);
    m_menu->setObjectName("TBXPopupMenu2");
    // Created with an empty caption; prepare() fills it from headerText(). It is disabled and bold
    // so it reads as a title rather than a command.
    m_header = add(m_menu, "TBXItem53", QString());
    m_header->setEnabled(false);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_menu->addSeparator();
    m_quickEdit = m_menu->addMenu(QStringLiteral("&Quick edit"));
    m_quickEdit->setObjectName("QuickEdit1");
    // A placeholder that prepare() hides as soon as the quick edit menu holds any other visible
    // action.
    add(m_quickEdit, "QuickEditEmpty1", QStringLiteral("(Empty)"))->setEnabled(false);
    m_menu->addSeparator();

    // addMenu() records the menu in m_submenus. Position, Edit, Control, Misc and Form go there,
    // but quick edit and Visible do not, because they are created with QMenu::addMenu directly.
    QMenu* position = addMenu("Position1", QStringLiteral("Position"));
    add(position, "TBXItem27", QStringLiteral("Align to grid"));
    add(position, "TBXItem55", QStringLiteral("Align"));

    QMenu* edit = addMenu("Edit2", QStringLiteral("Edit"));
    add(edit, "Copy111", QStringLiteral("Copy (Ctrl+C)"));
    add(edit, "Cut11", QStringLiteral("Cut (Ctrl+X)"));
    add(edit, "Paste11", QStringLiteral("Paste (Ctrl+V)"));
    add(edit, "TBXItem26", QStringLiteral("Delete (Del)"));
    edit->addSeparator();
    add(edit, "TBXItem32", QStringLiteral("Select All"));

    QMenu* control = addMenu("Control1", QStringLiteral("Control"));
    add(control, "TBXItem31", QStringLiteral("Bring To Front"));
    add(control, "TBXItem30", QStringLiteral("Send To Back"));

    QMenu* misc = addMenu("Misc1", QStringLiteral("Misc"));
    const QString captions[] = {QStringLiteral("No delete"), QStringLiteral("No move"),
                                QStringLiteral("No resize"), QStringLiteral("No insert in"),
                                QStringLiteral("No copy")};
    for (int i = 0; i < 5; ++i) {
        // The loop bound 5 must equal the size of kLockEntries and of captions.
        QAction* a = add(misc, kLockEntries[i].name, captions[i]);
        a->setCheckable(true);
        // The lock flag is stored as an int in the action's data, so a handler can tell which flag
        // to toggle from the action alone.
        a->setData(static_cast<int>(kLockEntries[i].lock));
    }
    misc->addSeparator();
    m_visible = misc->addMenu(QStringLiteral("Visible"));
    m_visible->setObjectName("Visible1");
    // The Visible submenu's own action is made checkable so that prepare() can show the
    // selection's current Visible value on it.
    m_visible->menuAction()->setCheckable(true);
    add(m_visible, "TBXItem29", QStringLiteral("Set Visible to False"));
    add(m_visible, "TBXItem28", QStringLiteral("Set Visible to True"));

    QMenu* form = addMenu("FormMenu1", QStringLiteral("Form"));
    add(form, "TBXItem34", QStringLiteral("Save Form To File"));
    add(form, "TBXItem35", QStringLiteral("Load Form From File"));

    m_menu->addSeparator();
    add(m_menu, "TBXItem45", QStringLiteral("Show &Editor"));
}

// Names are expected to be unique in the tree. With a repeated name, action() would return only
// one of the matching entries.
QAction* DesignerMenu::add(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

QMenu* DesignerMenu::addMenu(const char* name, const QString& caption)
{
    QMenu* m = m_menu->addMenu(caption);
    m->setObjectName(name);
    m_submenus << m;
    return m;
}

QAction* DesignerMenu::action(const QString& name) const
{
    // findChild searches recursively, so this reaches actions in submenus too. It returns nullptr
    // for an unknown name. prepare() dereferences the result directly, so every name it asks for
    // must be one created in the constructor.
    return m_menu->findChild<QAction*>(name);
}

QString DesignerMenu::headerText(const FormDesigner& designer)
{
    // Exactly one selected component gives "name: class". Any other count, including zero, uses
    // the localised count text.
    const auto& sel = designer.selection();
    if (sel.size() == 1)
        return QString::fromStdString(sel.front()->name() + ": " + sel.front()->classInfo().name);
    return frame::lang("SSITEMSSELECTED", {QString::number(sel.size())});
}

void DesignerMenu::prepare(const FormDesigner& designer)
{
    const auto& sel = designer.selection();
    const vcl::Component* form = designer.form();
    // Commands on controls are there while some selected component is not the form; the lock commands
    // act on the component at index 0.
    const bool first = !sel.empty() && sel.front() != form;
    // setSelection() never keeps the form together with controls. So a selection of {form} makes
    // both flags false, and then Delete, the z-order entries, the locks and Visible are all
    // disabled.
    const bool anyControl =
        std::any_of(sel.begin(), sel.end(), [form](const vcl::Component* c) { return c != form; });
    for (const char* name : {"TBXItem26", "TBXItem31", "TBXItem30"})
        action(name)->setEnabled(designer.isActive() && anyControl);
    const bool single = sel.size() == 1;
    for (const LockEntry& e : kLockEntries) {
        QAction* a = action(e.name);
        a->setEnabled(designer.isActive() && first);
        // Checks show only for a single selection. With several components the entries stay
        // enabled and act on index 0, but appear unchecked.
        a->setChecked(single && first && (designer.locks(*sel.front()) & e.lock));
    }
    // Checked unless exactly one non-form component with a Visible property is selected and that
    // value is false. For example, the form alone or two buttons leave it checked.
    // Short-circuiting means boolean("Visible") is read only in the single-component case.
    const bool visible = !(single && first && sel.front()->classInfo().findProperty("Visible")) ||
                         sel.front()->boolean("Visible");
    m_visible->menuAction()->setChecked(visible);
    m_visible->menuAction()->setEnabled(designer.isActive() && anyControl);
    m_header->setText(headerText(designer));
    action("Copy111")->setEnabled(designer.canCopy());
    action("Cut11")->setEnabled(designer.canCut());
    action("Paste11")->setEnabled(designer.canPaste());
    // Quick edit entries come from the quick edit menu's own work; "(Empty)" shows while it has none.
    bool anyQuick = false;
    // Any visible action other than the placeholder counts, so hidden entries do not suppress
    // "(Empty)".
    for (QAction* a : m_quickEdit->actions())
        if (a->objectName() != QLatin1String("QuickEditEmpty1") && a->isVisible())
            anyQuick = true;
    action("QuickEditEmpty1")->setVisible(!anyQuick);
}

} // namespace designer
