// What the inspector's pages list and offer, and the changes it makes: filters of the two pages,
// common rows of a selection, value lists, the caption rules, changes that are all or nothing, and
// the notebook page editor, with undo and redo of each.
#include "designer/inspector/form_changes.h"
#include "designer/inspector/property_rows.h"
#include "inspector_fixture.h"
#include "platform/errors.h"
#include "vcl/property_editing.h"

#include <QTest>

using namespace designer::inspector;
using lmbtest::FakeDesigner;

namespace {

// Row names in row order, as a QStringList, so the tests can compare order as well as content.
QStringList names(const std::vector<vcl::PropertyRow>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << QString::fromStdString(r.name());
    return out;
}

QStringList texts(const std::vector<std::string>& list)
{
    QStringList out;
    for (const auto& s : list)
        out << QString::fromStdString(s);
    return out;
}

// Turns a braced list of pointers into the const-pointer vector that pageRows, rowText and
// rowChoices take.
std::vector<const vcl::Component*> sel(std::initializer_list<const vcl::Component*> list)
{
    return list;
}

// One change as the inspector makes it, through the designer's undo stack.
void change(FakeDesigner& d, std::vector<vcl::Component*> targets, std::vector<Assignment> a)
{
    std::vector<TargetChange> changes;
    for (vcl::Component* c : targets)
        changes.push_back({c, a});
    d.changeForm("Change", [&] { applyAssignments(*d.theForm, changes); });
}

} // namespace

class TestInspectorRows : public QObject {
    Q_OBJECT
private slots:
    void pagesFilterByClass_data();
    void pagesFilterByClass();
    void rowsAreAlphabeticalWithSetElementsInOrder();
    void severalComponentsShowTheirCommonRows();
    void referenceListsOfferFittingComponentsButNeverTheForm();
    void activePageListNeedsEverySelectedControlToBeANotebook();
    void styleNamesAreTheTransitionTable();
    void editorsFollowTheRegistrations_data();
    void editorsFollowTheRegistrations();
    void captionTexts_data();
    void captionTexts();

    void undoAndRedoRestoreSideEffectsAndNames();
    void aRefusedValueChangesNothing();
    void notebookPagesAreDeletedAddedAndRestored();
};

// A row gives the class, whether the events page is listed, and three name lists. "wanted" is
// compared exactly only when "present" and "absent" are both empty. So "agent events", with all
// three empty, requires the page to have no rows at all. The other rows only check that names are
// included or left out.
void TestInspectorRows::pagesFilterByClass_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("events");
    QTest::addColumn<QStringList>("wanted");  // exactly these rows
    QTest::addColumn<QStringList>("present"); // at least these
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("timer properties")
        << "TTimer" << false << QStringList{"Enabled", "Interval", "Name", "Tag"} << QStringList{}
        << QStringList{};
    QTest::newRow("timer events") << "TTimer" << true << QStringList{"OnTimer"} << QStringList{}
                                  << QStringList{};
    QTest::newRow("agent properties")
        << "TMSAgent" << false << QStringList{"Name", "Tag"} << QStringList{} << QStringList{};
    QTest::newRow("agent events") << "TMSAgent" << true << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("form events") << "TForm" << true << QStringList{}
                                 << QStringList{"OnCreate", "OnClick", "OnKeyDown"}
                                 << QStringList{"OnShow", "OnClose", "OnDragDrop", "OnConstrainedResize"};
    QTest::newRow("image button events") << "TImgBtn" << true << QStringList{} << QStringList{"OnClick"}
                                         << QStringList{"OnMouseDown", "OnMouseUp", "OnMouseEnter"};
    QTest::newRow("picture show events") << "TPicShow" << true << QStringList{} << QStringList{"OnClick"}
                                         << QStringList{"OnStart", "OnKeyDown", "OnEnter"};
    QTest::newRow("button properties")
        << "TButton" << false << QStringList{} << QStringList{"Caption", "Font", "Name", "Anchors"}
        << QStringList{"OnClick"};
}

void TestInspectorRows::pagesFilterByClass()
{
    QFETCH(QString, cls);
    QFETCH(bool, events);
    QFETCH(QStringList, wanted);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    FakeDesigner d;
    // The form already exists in the fake designer, so it is used instead of dropping a new TForm.
    vcl::Component& c = cls == "TForm" ? *d.theForm : d.add(cls.toLatin1().constData());
    // The second argument picks the events page and the third shows read-only rows. Here read-only
    // rows stay hidden.
    const QStringList rows = names(pageRows(sel({&c}), events, false));
    if (present.isEmpty() && absent.isEmpty())
        QCOMPARE(rows, wanted);
    for (const QString& p : present)
        QVERIFY2(rows.contains(p), qPrintable(p));
    for (const QString& a : absent)
        QVERIFY2(!rows.contains(a), qPrintable(a));
}

// The order is checked after upper-casing, so rows are sorted without regard to case.
void TestInspectorRows::rowsAreAlphabeticalWithSetElementsInOrder()
{
    FakeDesigner d;
    vcl::Component& b = d.add("TButton");
    const std::vector<vcl::PropertyRow> rows = pageRows(sel({&b}), false, false);
    QStringList upper;
    for (const QString& n : names(rows))
        upper << n.toUpper();
    QStringList sorted = upper;
    sorted.sort();
    QCOMPARE(upper, sorted);
    const vcl::PropertyRow anchors = vcl::rowFor(b, "Anchors");
    // Set elements follow the set's own order, not the alphabet.
    QCOMPARE(names(nestedRows(b, anchors, false)), (QStringList{"akLeft", "akTop", "akRight", "akBottom"}));
    const QStringList font = names(nestedRows(b, vcl::rowFor(b, "Font"), false));
    // Nested Font rows are alphabetical like the top level.
    QVERIFY(font.indexOf("Color") < font.indexOf("Name") && font.indexOf("Name") < font.indexOf("Style"));
    // Read-only properties only with the option.
    vcl::Component& fader = d.add("TTextFader");
    // The third argument of pageRows is the only thing that adds the read-only ReapeatedCount row.
    QVERIFY(!names(pageRows(sel({&fader}), false, false)).contains("ReapeatedCount"));
    QVERIFY(names(pageRows(sel({&fader}), false, true)).contains("ReapeatedCount"));
}

void TestInspectorRows::severalComponentsShowTheirCommonRows()
{
    FakeDesigner d;
    vcl::Component& a = d.add("TButton");
    // The label sits at left 80, top 8, and the button at left 8, top 8. So Left differs and Top
    // matches.
    vcl::Component& b = d.add("TLabel", 80, 8);
    const QStringList common = names(pageRows(sel({&a, &b}), false, false));
    QVERIFY(common.contains("Caption") && common.contains("Left"));
    QVERIFY(!common.contains("Name"));   // each keeps its own
    QVERIFY(!common.contains("Cancel")); // only buttons have it
    // WordWrap may appear only if TButton declares it too, so common rows are those both classes
    // have.
    QVERIFY(!common.contains("WordWrap") || vcl::classes().classNamed("TButton").findProperty("WordWrap"));
    const vcl::PropertyRow left = vcl::rowFor(a, "Left");
    // The row is taken from the first component and evaluated over the whole selection.
    QCOMPARE(rowText(sel({&a, &b}), left), std::string()); // 8 and 80 differ: blank
    QCOMPARE(rowText(sel({&a, &b}), vcl::rowFor(a, "Top")), std::string("8"));
}

void TestInspectorRows::referenceListsOfferFittingComponentsButNeverTheForm()
{
    FakeDesigner d;
    vcl::Component& label = d.add("TLabel");
    d.add("TButton");
    d.add("TEdit");
    d.add("TLabel");
    // The selected label, the other TLabel and the form are all left out. The empty entry comes
    // first.
    const QStringList offered = texts(rowChoices(sel({&label}), vcl::rowFor(label, "FocusControl")));
    QCOMPARE(offered, (QStringList{"", "Button1", "Edit1"})); // windowed controls only; "" is none
}

void TestInspectorRows::activePageListNeedsEverySelectedControlToBeANotebook()
{
    FakeDesigner d;
    vcl::Component& one = d.add("TNotebook");
    vcl::Component& two = d.add("TNotebook", 200, 8);
    vcl::Component& label = d.add("TLabel", 8, 200);
    one.setStrings("Pages", {"Default", "Intro", "End"});
    two.setStrings("Pages", {"Intro", "Other", "End"});
    const vcl::PropertyRow row = vcl::rowFor(one, "ActivePage");
    // For one notebook the choices are its pages in their own order.
    QCOMPARE(texts(rowChoices(sel({&one}), row)), (QStringList{"Default", "Intro", "End"}));
    // For two notebooks only names found in both remain, in the first one's order: "Default" and
    // "Other" drop out.
    QCOMPARE(texts(rowChoices(sel({&one, &two}), row)), (QStringList{"Intro", "End"}));
    // A label in the selection gives no common pages at all, rather than the notebook's pages
    // alone.
    QCOMPARE(texts(commonPageNames(sel({&one, &label}))), QStringList{});
}

void TestInspectorRows::styleNamesAreTheTransitionTable()
{
    FakeDesigner d;
    vcl::Component& show = d.add("TPicShow");
    const std::vector<std::string> styles = rowChoices(sel({&show}), vcl::rowFor(show, "StyleName"));
    // The style list has a fixed count and a fixed first entry.
    QCOMPARE(int(styles.size()), 150);
    QCOMPARE(QString::fromStdString(styles.front()), QString("Wipe from left"));
}

void TestInspectorRows::editorsFollowTheRegistrations_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("dialog");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("list");
    // Enum values are cast to int so the columns stay plain ints without registering new metatypes
    // for QTest. A mode of -1 skips the picture-mode check.
    const int none = -1;
    const auto D = [](DialogKind k) { return static_cast<int>(k); };
    const auto M = [](tools::PictureEditMode m) { return static_cast<int>(m); };
    QTest::newRow("caption") << "TLabel"
                             << "Caption" << D(DialogKind::Caption) << none << true << false;
    QTest::newRow("edit text") << "TEdit"
                               << "Text" << D(DialogKind::None) << none << true << false;
    QTest::newRow("items") << "TListBox"
                           << "Items" << D(DialogKind::Strings) << none << false << false;
    QTest::newRow("pages") << "TNotebook"
                           << "Pages" << D(DialogKind::NotebookPages) << none << false << false;
    QTest::newRow("rich text") << "TRichEditViewer"
                               << "RichText" << D(DialogKind::RichText) << none << false << false;
    QTest::newRow("scroll text") << "TMarquee"
                                 << "ScrollText" << D(DialogKind::ScrollText) << none << true << false;
    QTest::newRow("image") << "TImage"
                           << "Picture" << D(DialogKind::Picture) << M(tools::PictureEditMode::Picture)
                           << false << false;
    QTest::newRow("shaped form") << "TCoolForm"
                                 << "Picture" << D(DialogKind::Picture)
                                 << M(tools::PictureEditMode::ShapedForm) << false << false;
    QTest::newRow("button picture") << "TImgBtn"
                                    << "PicDown" << D(DialogKind::Picture)
                                    << M(tools::PictureEditMode::ImageButton) << false << false;
    QTest::newRow("glyph") << "TBitBtn"
                           << "Glyph" << D(DialogKind::Picture) << M(tools::PictureEditMode::Glyph) << false
                           << false;
    QTest::newRow("form icon") << "TForm"
                               << "Icon" << D(DialogKind::Picture) << M(tools::PictureEditMode::Icon) << false
                               << false;
    QTest::newRow("font") << "TButton"
                          << "Font" << D(DialogKind::Font) << none << false << false;
    QTest::newRow("colour") << "TPanel"
                            << "Color" << D(DialogKind::Color) << none << true << true;
    QTest::newRow("enumeration") << "TLabel"
                                 << "Alignment" << D(DialogKind::None) << none << true << true;
    QTest::newRow("cursor") << "TLabel"
                            << "Cursor" << D(DialogKind::None) << none << true << true;
    QTest::newRow("reference") << "TLabel"
                               << "FocusControl" << D(DialogKind::None) << none << true << true;
    QTest::newRow("event") << "TButton"
                           << "OnClick" << D(DialogKind::Event) << none << false << false;
}

void TestInspectorRows::editorsFollowTheRegistrations()
{
    QFETCH(QString, cls);
    QFETCH(QString, path);
    QFETCH(int, dialog);
    QFETCH(int, mode);
    QFETCH(bool, typed);
    QFETCH(bool, list);
    FakeDesigner d;
    vcl::Component& c = cls == "TForm" ? *d.theForm : d.add(cls.toLatin1().constData());
    const RowTraits t = rowTraits(c, vcl::rowFor(c, path.toStdString()));
    QCOMPARE(static_cast<int>(t.dialog), dialog);
    // The picture mode is compared only for rows that give one.
    if (mode >= 0)
        QCOMPARE(static_cast<int>(t.pictureMode), mode);
    QCOMPARE(t.typed, typed);
    QCOMPARE(t.list, list);
}

// trimTrailingControls removes control characters at the end only. captionForForm then writes each
// remaining line break, whether CR LF or a lone LF, as %n. For example, "A\nB\n" becomes "A\nB"
// and then "A%nB".
void TestInspectorRows::captionTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("trimmed");
    QTest::addColumn<QString>("forForm");
    QTest::newRow("trailing breaks") << "Hello\r\n\r\n"
                                     << "Hello"
                                     << "Hello";
    QTest::newRow("two lines") << "One\r\nTwo"
                               << "One\r\nTwo"
                               << "One%nTwo";
    QTest::newRow("tab at the end") << "Tab\t"
                                    << "Tab"
                                    << "Tab";
    QTest::newRow("lone line feed") << "A\nB\n"
                                    << "A\nB"
                                    << "A%nB";
}

void TestInspectorRows::captionTexts()
{
    QFETCH(QString, typed);
    QFETCH(QString, trimmed);
    QFETCH(QString, forForm);
    const std::string t = trimTrailingControls(typed.toStdString());
    QCOMPARE(QString::fromStdString(t), trimmed);
    QCOMPARE(QString::fromStdString(captionForForm(t)), forForm);
}

void TestInspectorRows::undoAndRedoRestoreSideEffectsAndNames()
{
    FakeDesigner d;
    vcl::Component& edit = d.add("TEdit");
    vcl::Component& label = d.add("TLabel", 8, 60);
    label.setText("FocusControl", "Edit1");
    // Font.Height is captured before the size change to check the side effect.
    const std::int64_t height = edit.integer("Font.Height");
    // Setting Font.Size changes Font.Height and clears ParentFont in the same step.
    change(d, {&edit}, {Assignment::fromText("Font.Size", "20")});
    QCOMPARE(edit.integer("Font.Size"), 20);
    QVERIFY(edit.integer("Font.Height") != height);
    QVERIFY(!edit.boolean("ParentFont"));
    // The new name is trimmed. The label's FocusControl text follows the rename.
    change(d, {&edit}, {Assignment::fromText("Name", "  NameEdit ")});
    QCOMPARE(edit.name(), std::string("NameEdit"));
    QCOMPARE(label.text("FocusControl"), std::string("NameEdit"));

    // The first undo takes back the rename and the label's reference together.
    d.stack.undo();
    QCOMPARE(edit.name(), std::string("Edit1"));
    QCOMPARE(label.text("FocusControl"), std::string("Edit1"));
    // The second undo takes back the size change with both of its side effects.
    d.stack.undo();
    QCOMPARE(edit.integer("Font.Height"), height);
    QVERIFY(edit.boolean("ParentFont"));
    d.stack.redo();
    d.stack.redo();
    QCOMPARE(edit.integer("Font.Size"), 20);
    QCOMPARE(label.text("FocusControl"), std::string("NameEdit"));
    // An unchanged value is no step.
    change(d, {&edit}, {Assignment::fromText("Font.Size", "20")});
    QCOMPARE(d.stack.count(), 2);
}

void TestInspectorRows::aRefusedValueChangesNothing()
{
    FakeDesigner d;
    vcl::Component& a = d.add("TButton");
    vcl::Component& b = d.add("TButton", 100, 8);
    // The second assignment fails for both: the first one is taken back too.
    try {
        // applyAssignments is called directly, without changeForm, so any taking back is done by
        // applyAssignments itself. It must throw platform::Error with the model's message, and b
        // must keep its Left of 100.
        applyAssignments(*d.theForm,
                         {{&a, {Assignment::fromText("Left", "50"), Assignment::fromText("Width", "abc")}},
                          {&b, {Assignment::fromText("Left", "50")}}});
        QFAIL("the bad width was taken");
    } catch (const platform::Error& e) {
        QCOMPARE(QString(e.what()), QString("'abc' is not a valid integer value"));
    }
    QCOMPARE(a.integer("Left"), 8);
    QCOMPARE(b.integer("Left"), 100);
    // A name used by another component is refused with the model's message, after the other
    // target took its value: that one is put back too.
    QVERIFY_THROWS_EXCEPTION(platform::Error,
                             applyAssignments(*d.theForm, {{&a, {Assignment::fromText("Top", "1")}},
                                                           {&b, {Assignment::fromText("Name", "Button1")}}}));
    // The clash is with a's name, Button1. Both a's Top and b's name must stay as they were.
    QCOMPARE(a.integer("Top"), 8);
    QCOMPARE(b.name(), std::string("Button2"));
}

void TestInspectorRows::notebookPagesAreDeletedAddedAndRestored()
{
    FakeDesigner d;
    vcl::Component& book = d.add("TNotebook");
    book.setStrings("Pages", {"One", "Two", "Three"});
    book.setInteger("PageIndex", 1);
    // The button is placed inside the notebook and lands on the page at PageIndex 1, the page
    // captioned "Two".
    vcl::Component& onTwo = d.add("TButton", 10, 10, &book); // goes onto the active page "Two"
    QCOMPARE(onTwo.parent()->text("Caption"), std::string("Two"));

    // Moving names changes nothing.
    d.changeForm("Pages", [&] { editNotebookPages(book, {"Three", "Two", "One"}); });
    QCOMPARE(texts(notebookPageNames(book)), (QStringList{"One", "Two", "Three"}));
    QCOMPARE(d.stack.count(), 0);

    // Removing "Two" deletes the page with its button and "Four" comes at the end; the active page
    // is gone, so the index stays in range. Undo brings the page back with its button.
    d.changeForm("Pages", [&] { editNotebookPages(book, {"one", "Three", "Four"}); });
    QCOMPARE(texts(notebookPageNames(book)), (QStringList{"One", "Three", "Four"}));
    QVERIFY(d.theForm->findComponent("Button1") == nullptr);
    QVERIFY(book.integer("PageIndex") >= 0 && book.integer("PageIndex") < 3);
    // The active page stays active when it is kept.
    d.changeForm("Pages", [&] { editNotebookPages(book, {"One", "Three", "Four"}); });
    // PageIndex is set directly, outside changeForm, so it makes no undo step; it points at
    // "Four".
    book.setInteger("PageIndex", 2);
    d.changeForm("Pages", [&] { editNotebookPages(book, {"Four", "One"}); });
    QCOMPARE(texts(notebookPageNames(book)), (QStringList{"One", "Four"}));
    // The kept pages stay in their old order: One, then Four. PageIndex follows "Four" to 1.
    QCOMPARE(book.integer("PageIndex"), 1);

    // The two undos take back the two page edits that changed something.
    d.stack.undo();
    d.stack.undo();
    // The notebook is looked up by name rather than through book, so the check holds even if undo
    // rebuilt it.
    vcl::Component* restored = d.theForm->findComponent("Notebook1");
    QCOMPARE(texts(notebookPageNames(*restored)), (QStringList{"One", "Two", "Three"}));
    vcl::Component* button = d.theForm->findComponent("Button1");
    QVERIFY(button);
    // The restored button is back on page "Two", and page 1 is active again.
    QCOMPARE(button->parent()->text("Caption"), std::string("Two"));
    QCOMPARE(restored->integer("PageIndex"), 1);
}

QTEST_MAIN(TestInspectorRows)
#include "tst_inspector_rows.moc"
