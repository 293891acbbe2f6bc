// The quick edit menu: which entries each class gets, and what the entries do to the control.
#include "components/picture_data.h"
#include "designer/inspector/color_palette.h"
#include "designer/inspector/quick_edit_menu.h"
#include "designer/inspector/text_dialogs.h"
#include "inspector_fixture.h"
#include "platform/path_macros.h"
#include "support/temp_home.h"
#include "tools/imgbtn_generator.h"
#include "vcl/palette.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

using namespace designer::inspector;
using lmbtest::FakeDesigner;
using lmbtest::work;

namespace {

// Collects the texts of the menu's actions in order, skipping separators, so rows can be compared
// as lists.
QStringList captions(const QMenu& menu)
{
    QStringList out;
    for (QAction* a : menu.actions())
        if (!a->isSeparator())
            out << a->text();
    return out;
}

// Returns null when the entry is missing or has no submenu.
QMenu* submenu(QuickEditMenu& menu, const QString& caption)
{
    QAction* a = menu.entry(caption);
    return a ? a->menu() : nullptr;
}

// Matches captions exactly, ampersands included; returns null when nothing matches.
QAction* item(QMenu* menu, const QString& caption)
{
    for (QAction* a : menu->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

} // namespace

class TestQuickEdit : public QObject {
    Q_OBJECT
private slots:
    void entriesPerClass_data();
    void entriesPerClass();
    void textEditorsPerClass();
    void nameHintAndCursor();
    void checksAndDisplayOptionsAreUndoableChanges();
    void coloursAndValueLists();
    void imageButtonPictures();
};

void TestQuickEdit::entriesPerClass_data()
{
    // Every row starts with this heading; a timer or agent gets only Name, and a selection of two
    // gets a single "(Empty)" entry.
    const QString head = "Quick edit menu for novice users:";
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("button") << QStringList{"TButton"}
                            << QStringList{head, "Cursor", "&Edit Text", "Hint:", "Name:"};
    QTest::newRow("label") << QStringList{"TLabel"}
                           << QStringList{head,         "Transparent", "Color", "Cursor",
                                          "&Edit Text", "Hint:",       "Name:"};
    QTest::newRow("image button") << QStringList{"TImgBtn"}
                                  << QStringList{head,     "Cursor", "Display options",
                                                 "Images", "Hint:",  "Name:"};
    QTest::newRow("image") << QStringList{"TImage"}
                           << QStringList{head, "Cursor", "Display options", "&Edit Image", "Hint:", "Name:"};
    QTest::newRow("timer") << QStringList{"TTimer"} << QStringList{head, "Name:"};
    QTest::newRow("agent") << QStringList{"TMSAgent"} << QStringList{head, "Name:"};
    QTest::newRow("notebook") << QStringList{"TNotebook"}
                              << QStringList{head,          "Color", "Cursor", "&Active Page:",
                                             "&Edit Pages", "Hint:", "Name:"};
    QTest::newRow("gradient") << QStringList{"TGradient"}
                              << QStringList{head, "Colors", "Cursor", "Style:", "Hint:", "Name:"};
    QTest::newRow("animation") << QStringList{"TAnimate"}
                               << QStringList{head,     "Active", "Common AVI:", "Color",
                                              "Cursor", "Hint:",  "Name:"};
    QTest::newRow("rich text") << QStringList{"TRichEditViewer"}
                               << QStringList{head, "Color", "Cursor", "Edit Lines", "Hint:", "Name:"};
    QTest::newRow("two selected") << QStringList{"TButton", "TLabel"} << QStringList{head, "(Empty)"};
}

void TestQuickEdit::entriesPerClass()
{
    QFETCH(QStringList, classes);
    QFETCH(QStringList, expected);
    FakeDesigner d;
    std::vector<vcl::Component*> selection;
    for (const QString& cls : classes)
        selection.push_back(&d.add(cls.toLatin1().constData(), 8, 8 + 40 * int(selection.size())));
    QuickEditMenu menu(d, "&Quick edit");
    menu.prepare(selection);
    QCOMPARE(captions(menu), expected);
}

void TestQuickEdit::textEditorsPerClass()
{
    FakeDesigner d;
    vcl::Component& bitBtn = d.add("TBitBtn");
    vcl::Component& button = d.add("TButton", 8, 60);
    vcl::Component& edit = d.add("TEdit", 8, 120);
    QuickEditMenu menu(d, "&Quick edit");
    // A bitmap button is a button too, but it gets the multi-line editor.
    d.answers.dialogs << work<TStrEditDlg>([](TStrEditDlg& dlg) { dlg.memo()->setPlainText("Go\n\n"); });
    menu.prepare({&bitBtn});
    menu.entry("&Edit Text")->trigger();
    d.answers.dialogs << work<TSLCaptionEditor>([](TSLCaptionEditor& dlg) {
        QCOMPARE(dlg.windowTitle(), QString("Caption Editor"));
        // The single-line editor drops the typed CR LF, storing "Stop".
        dlg.edit()->setText("Stop\r\n");
    });
    menu.prepare({&button});
    menu.entry("&Edit Text")->trigger();
    d.answers.dialogs << work<TSLCaptionEditor>([](TSLCaptionEditor& dlg) { dlg.edit()->setText("typed"); });
    menu.prepare({&edit});
    menu.entry("&Edit Text")->trigger();
    QCOMPARE(d.answers.dialogNames, (QStringList{"StrEditDlg", "SLCaptionEditor", "SLCaptionEditor"}));
    QCOMPARE(bitBtn.text("Caption"), std::string("Go"));
    QCOMPARE(button.text("Caption"), std::string("Stop"));
    // An edit box gets the same single-line editor, but the result is written to Text rather than
    // Caption.
    QCOMPARE(edit.text("Text"), std::string("typed"));
}

void TestQuickEdit::nameHintAndCursor()
{
    FakeDesigner d;
    vcl::Component& button = d.add("TButton");
    button.setText("Hint", "old");
    button.setBoolean("ShowHint", true);
    QuickEditMenu menu(d, "&Quick edit");
    menu.prepare({&button});
    // Widgets inside the menu are found by object name; they are fetched again after each prepare.
    auto* name = menu.findChild<QLineEdit*>("Name");
    QCOMPARE(name->text(), QString("Button1"));
    // Surrounding spaces are trimmed before renaming, giving "OkButton".
    name->setText("  OkButton  ");
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(button.name(), std::string("OkButton"));
    menu.prepare({&button});
    auto* hint = menu.findChild<QLineEdit*>("Hint");
    QCOMPARE(hint->text(), QString("old"));
    hint->clear();
    QTest::keyClick(hint, Qt::Key_Return);
    QCOMPARE(button.text("Hint"), std::string());
    // Clearing the hint also switches ShowHint off.
    QVERIFY(!button.boolean("ShowHint"));
    // A taken name is refused with the model's message.
    d.add("TLabel", 8, 60);
    menu.prepare({&button});
    name = menu.findChild<QLineEdit*>("Name");
    name->setText("Label1");
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(button.name(), std::string("OkButton"));
    QCOMPARE(d.answers.boxes.size(), 1);
    QCOMPARE(d.answers.boxes[0].text, QString("A component named Label1 already exists"));
    // The cursor by name or number.
    menu.prepare({&button});
    auto* cursor = menu.findChild<QComboBox*>("Cursor");
    QCOMPARE(cursor->currentText(), QString("crDefault"));
    // A cursor can be typed as a number; -21 is shown back as crHandPoint.
    cursor->setEditText("-21");
    QTest::keyClick(cursor->lineEdit(), Qt::Key_Return);
    QCOMPARE(vcl::displayText(button, "Cursor"), std::string("crHandPoint"));
    // Three steps: the rename, the hint and the cursor. The refused rename adds none.
    QCOMPARE(d.stack.count(), 3);
}

void TestQuickEdit::checksAndDisplayOptionsAreUndoableChanges()
{
    FakeDesigner d;
    vcl::Component& image = d.add("TImage");
    vcl::Component& check = d.add("TCheckBox", 8, 100);
    QuickEditMenu menu(d, "&Quick edit");
    menu.prepare({&image});
    QMenu* display = submenu(menu, "Display options");
    QAction* stretch = item(display, "Stretch");
    QVERIFY(!stretch->isChecked());
    const int before = d.modified;
    stretch->trigger();
    QVERIFY(image.boolean("Stretch"));
    // Toggling a display option counts as one project change and can be undone.
    QCOMPARE(d.modified, before + 1); // a change that can be lost is a change
    d.stack.undo();
    QVERIFY(!image.boolean("Stretch"));
    menu.prepare({&check});
    menu.entry("Checked")->trigger();
    QVERIFY(check.boolean("Checked"));
    menu.prepare({&check});
    // A fresh prepare shows the check state the component now has.
    QVERIFY(menu.entry("Checked")->isChecked());
}

void TestQuickEdit::coloursAndValueLists()
{
    FakeDesigner d;
    vcl::Component& panel = d.add("TPanel");
    vcl::Component& book = d.add("TNotebook", 8, 100);
    vcl::Component& gradient = d.add("TGradient", 200, 8);
    book.setStrings("Pages", {"One", "Two"});
    QuickEditMenu menu(d, "&Quick edit");
    menu.prepare({&panel});
    QMenu* color = submenu(menu, "Color");
    // A panel's default colour is checked until a swatch is picked, and picking one unchecks it on
    // the next prepare.
    QVERIFY(item(color, "&Default Color")->isChecked()); // a panel starts with the button face
    auto* palette = color->findChild<ColorPalette*>();
    palette->swatches()[16]->click(); // "Red"
    QCOMPARE(vcl::displayText(panel, "Color"), std::string("clRed"));
    menu.prepare({&panel});
    color = submenu(menu, "Color");
    QVERIFY(!item(color, "&Default Color")->isChecked());
    d.colors << QColor(1, 2, 3);
    // More Colors takes the colour queued in d.colors: (1,2,3) is written as $00030201.
    item(color, "&More Colors")->trigger();
    QCOMPARE(vcl::displayText(panel, "Color"), std::string("$00030201"));
    menu.prepare({&panel});
    item(submenu(menu, "Color"), "&Default Color")->trigger();
    // Default Color puts the panel back to clBtnFace.
    QCOMPARE(vcl::displayText(panel, "Color"), std::string("clBtnFace"));

    menu.prepare({&book});
    auto* page = menu.findChild<QComboBox*>("ActivePage");
    QCOMPARE(page->count(), 2);
    // Activating the combo's second item sets PageIndex to 1.
    emit page->activated(1);
    QCOMPARE(book.integer("PageIndex"), 1);

    menu.prepare({&gradient});
    auto* style = menu.findChild<QComboBox*>("Style");
    // The style combo lists 24 styles and opens on the gradient's current style.
    QCOMPARE(style->count(), 24);
    QCOMPARE(style->currentText(), QString("gsLinearH"));
    emit style->activated(style->findText("gsDiamond"));
    QCOMPARE(gradient.text("Style"), std::string("gsDiamond"));
    QMenu* colors = submenu(menu, "Colors");
    // The Colors submenu has two palettes; the second one sets ColorEnd.
    QCOMPARE(colors->findChildren<ColorPalette*>().size(), 2);
    colors->findChildren<ColorPalette*>()[1]->swatches()[39]->click(); // end colour white
    QCOMPARE(vcl::displayText(gradient, "ColorEnd"), std::string("clWhite"));

    // What the menu sets is stored with the form only if the property is published: every class
    // offered QuickEntry::Color must publish Color, and every class offered QuickEntry::Hint must
    // publish ShowHint, which that entry switches on.
    const std::pair<QuickEntry, const char*> written[] = {{QuickEntry::Color, "Color"},
                                                          {QuickEntry::Hint, "ShowHint"}};
    // Each insertable class is added to the same designer and checked against the two entries that
    // write stored properties.
    for (const vcl::PaletteEntry& e : vcl::insertableClasses()) {
        vcl::Component& c = d.add(std::string(e.className).c_str());
        const auto entries = quickEditEntries(c);
        for (const auto& [entry, property] : written) {
            // Classes that are not offered the entry are skipped, so only offered entries are
            // checked.
            if (std::find(entries.begin(), entries.end(), entry) == entries.end())
                continue;
            const vcl::PropInfo* p = c.classInfo().findProperty(property);
            const std::string what = std::string(e.className) + "." + property;
            QVERIFY2(p && p->isPublished(), what.c_str());
        }
    }
}

void TestQuickEdit::imageButtonPictures()
{
    FakeDesigner d;
    vcl::Component& button = d.add("TImgBtn");
    QuickEditMenu menu(d, "&Quick edit");
    menu.prepare({&button});
    d.answers.dialogs << work<tools::TImagEdit>([](tools::TImagEdit& dlg) {
        components::StoredPicture p;
        p.image = QImage(10, 10, QImage::Format_RGB32);
        p.image.fill(Qt::green);
        p.graphicClass = "TBitmap";
        p.bytes = components::encodePicture(p.image, components::GraphicData::Picture, "TBitmap");
        dlg.setPicture(p);
    });
    // Editing the normal image fills Pic and Picture with the same data in one undo step.
    item(submenu(menu, "Images"), "Edit Normal Image")->trigger();
    QVERIFY(!button.value("Pic").text.empty());
    QCOMPARE(button.value("Picture").text, button.value("Pic").text);
    QCOMPARE(d.stack.count(), 1);
    // The generator's three states: picture and normal, up, down, transparent, sized to the normal one.
    lmbtest::TempHome home;
    // A 30×30 template is saved to the Templates/ImgBtnTemplates folder, where the generator looks
    // for it.
    QImage strip(30, 30, QImage::Format_RGB32);
    strip.fill(Qt::blue);
    const QString folder = QString::fromStdString((home.root() / "Templates" / "ImgBtnTemplates").string());
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(strip.save(folder + "/blue.bmp"));
    // Pointing the source directory at the temporary root makes the generator find the template
    // folder there.
    platform::setSourceDir(home.root());
    d.answers.dialogs << work<tools::TGenerateImgBtnImags>(
        [](tools::TGenerateImgBtnImags& dlg) { dlg.setButtonWidth(60); });
    item(submenu(menu, "Images"), "Generate button from &template")->trigger();
    QCOMPARE(button.integer("Width"), 60);
    // The chosen width is kept, while the height becomes 10, the height of the 10×10 normal image
    // set above.
    QCOMPARE(button.integer("Height"), 10);
    QVERIFY(button.boolean("Transparent"));
    QVERIFY(!button.value("PicUp").text.empty() && !button.value("PicDown").text.empty());
    // Generating the states adds one more undo step, for two in all.
    QCOMPARE(d.stack.count(), 2);
}

QTEST_MAIN(TestQuickEdit)
#include "tst_quick_edit.moc"
