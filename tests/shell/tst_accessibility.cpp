// The main window as a screen reader meets it: every interactive widget and every panel in its
// accessibility tree has a name, and the parts whose name does not say how they are used a
// description, in the studio's language. The walk takes whatever the window holds, so the panels and
// widgets that features add are held to the same rule.
#include "editor/code_editor.h"
#include "shell/status_bar.h"
#include "studio_fixture.h"

#include <QAccessible>
#include <QDockWidget>
#include <QLabel>
#include <QToolBar>

using namespace lmbtest;

namespace {

// Roles a user acts on, or that group the window into parts; a screen reader announces them by name.
bool needsName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::Link:
    case QAccessible::HotkeyField:
    case QAccessible::MenuItem:
    case QAccessible::MenuBar:
    case QAccessible::ToolBar:
    case QAccessible::StatusBar:
    case QAccessible::ProgressBar:
    case QAccessible::Window:
    case QAccessible::Pane:
    case QAccessible::Grouping:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface* iface)
{
    QObject* o = iface->object();
    const QString role = QString::number(iface->role(), 16);
    if (!o)
        return QString("a node of role 0x%1 without an object").arg(role);
    QString path;
    for (QObject* p = o->parent(); p; p = p->parent()) {
        if (!p->objectName().isEmpty()) {
            path = p->objectName();
            break;
        }
    }
    return QString("%1 \"%2\" (role 0x%3, in %4)")
        .arg(o->metaObject()->className(), o->objectName(), role, path);
}

// Parts whose name does not tell how they are used (an editor, a list, a tree, the status bar) are
// described as well.
bool needsDescription(QAccessible::Role role)
{
    return role == QAccessible::EditableText || role == QAccessible::List || role == QAccessible::Tree ||
           role == QAccessible::Table || role == QAccessible::StatusBar;
}

// Walks the tree below `iface`; what lacks a name or a description it needs goes to `faults`. The
// texts of the status bar's panels count as parts too (those shown): an empty panel is named by its
// purpose.
void collectFaults(QAccessibleInterface* iface, QStringList& faults, bool inStatusBar = false, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 64)
        return;
    const QAccessible::Role role = iface->role();
    const bool statusPanel = inStatusBar && role == QAccessible::StaticText && !iface->state().invisible;
    if ((needsName(role) || statusPanel) && iface->text(QAccessible::Name).trimmed().isEmpty())
        faults << "no name: " + describe(iface);
    if ((needsDescription(role) || statusPanel) && iface->text(QAccessible::Description).trimmed().isEmpty())
        faults << "no description: " + describe(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        collectFaults(iface->child(i), faults, inStatusBar || role == QAccessible::StatusBar, depth + 1);
}

QString nameOf(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QString languageFile(const char* stem)
{
    return QString::fromStdString((distDir() / "language" / (std::string(stem) + ".lng")).string());
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void everyPartOfTheMainWindowHasAName_data();
    void everyPartOfTheMainWindowHasAName();
    void namesFollowTheLanguage();
};

void TestAccessibility::everyPartOfTheMainWindowHasAName_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English";
    QTest::newRow("French") << "French";
}

void TestAccessibility::everyPartOfTheMainWindowHasAName()
{
    QFETCH(QString, language);
    Studio s;
    s.main->LoadLanguage(languageFile(language.toLatin1().constData()));
    // A panel floated and the status bar busy: parts that come and go are named as well.
    s.main->panel("TBXDockablePanel1")->setFloating(true);
    s.main->status().showProgress("Compiling script ", 40);
    QStringList faults;
    collectFaults(QAccessible::queryAccessibleInterface(s.main.get()), faults);
    for (const QString& f : faults)
        qWarning("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), "parts of the main window a screen reader cannot tell apart, listed above");
}

void TestAccessibility::namesFollowTheLanguage()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    QWidget* statusBar = m.findChild<QWidget*>("StatusBar1");
    QWidget* messages = m.findChild<QWidget*>("ListView1");
    QWidget* floatButton = m.panel("pnlInspector")->findChild<QWidget*>("FloatButton");
    QVERIFY(statusBar && messages && floatButton);
    auto emptyPanelName = [&] {
        // Panel 1 shows nothing until there is progress or a result: it is named by its purpose.
        for (QLabel* l : statusBar->findChildren<QLabel*>()) {
            if (l->text().isEmpty() && l->pixmap().isNull() && !l->accessibleName().isEmpty())
                return nameOf(l);
        }
        return QString();
    };

    m.LoadLanguage(languageFile("French"));
    QCOMPARE(nameOf(statusBar), QString::fromUtf8("Barre d'état"));
    QCOMPARE(nameOf(floatButton), QString::fromUtf8("Détacher"));
    QCOMPARE(nameOf(m.codeEditor()), QString("Script"));
    QVERIFY(QAccessible::queryAccessibleInterface(messages)
                ->text(QAccessible::Description)
                .startsWith("Les messages"));
    QCOMPARE(emptyPanelName(), QString("Progression"));
    QCOMPARE(nameOf(m.findChild<QWidget*>("TBXMainMenu")), m.toolbar(1)->windowTitle());

    m.LoadLanguage(languageFile("English"));
    QCOMPARE(nameOf(statusBar), QString("Status bar"));
    QCOMPARE(nameOf(floatButton), QString("Float"));
    QVERIFY(QAccessible::queryAccessibleInterface(messages)
                ->text(QAccessible::Description)
                .startsWith("Messages of"));
    QCOMPARE(emptyPanelName(), QString("Progress"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
