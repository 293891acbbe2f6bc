// The property editors behind the inspector's ellipsis buttons: captions, string lists, notebook
// pages, rich text, pictures, scroll text, fonts and colours, each worked as the user works its
// dialog and checked in the model.
#include "components/picture_data.h"
#include "components/rich_text.h"
#include "designer/inspector/inspector_panel.h"
#include "designer/inspector/text_dialogs.h"
#include "designer/inspector/text_editors.h"
#include "inspector_fixture.h"
#include "support/temp_home.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using namespace designer::inspector;
using lmbtest::FakeDesigner;
using lmbtest::work;

namespace {

// Owns a fake designer and an inspector panel bound to its form; panel is declared after d, so it
// is built from the finished designer.
struct Editors {
    FakeDesigner d;
    InspectorPanel panel{d};

    Editors()
    {
        panel.setForm(d.theForm.get());
        // When the designer swaps in a new form, the panel is pointed at it; the notebook test
        // relies on this after undo reads the form back.
        d.onReplaced = [this] { panel.formReplaced(d.theForm.get()); };
    }
    // The body runs before the members are destroyed, so the panel lets go of the form while d
    // still owns it.
    ~Editors() { panel.setForm(nullptr); }

    // Opens the dialog of a row of the properties page for `c`.
    void open(vcl::Component& c, const QString& row)
    {
        // Selecting the component first makes the properties page list its rows, so find() can
        // locate the named one.
        panel.setSelection({&c});
        PropertyGrid* grid = panel.properties();
        const QModelIndex at = grid->gridModel()->find(row);
        QVERIFY2(at.isValid(), qPrintable(row));
        // The dialog is requested on column 1 of the found row, not on the row's name cell.
        grid->requestDialog(at.siblingAtColumn(1));
        // Lets queued events from the request run before the caller checks the model or the queued
        // answers.
        QCoreApplication::processEvents();
    }
};

// A small solid-colour image, enough for the picture editor to encode and for a decoded copy to be
// compared.
QImage sample()
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 200));
    return image;
}

} // namespace

class TestPropertyEditors : public QObject {
    Q_OBJECT
private slots:
    void captionsDropTrailingBreaksAndFormsKeepOneLine();
    void stringListsAndTheirEditor();
    void notebookPagesThroughTheEditor();
    void richTextSurvivesSaveAndReload();
    void picturesGoBackWhereTheEditorKnowsThem();
    void scrollTextWithItsFileAndControlCodes();
    void fontAndColourDialogs();
};

void TestPropertyEditors::captionsDropTrailingBreaksAndFormsKeepOneLine()
{
    Editors e;
    vcl::Component& label = e.d.add("TLabel");
    // Types the first line, then Return plus each later line; for "Line one\nLine two\n\n" the
    // split gives ["Line one","Line two","",""], so two empty lines end the memo.
    auto typeLines = [](const QString& text) {
        return work<TStrEditDlg>([text](TStrEditDlg& dlg) {
            // Selecting everything first makes the typed text replace whatever caption the memo
            // opened with.
            dlg.memo()->selectAll();
            QTest::keyClicks(dlg.memo(), text.section('\n', 0, 0));
            for (const QString& line : text.split('\n').mid(1)) {
                QTest::keyClick(dlg.memo(), Qt::Key_Return);
                QTest::keyClicks(dlg.memo(), line);
            }
        });
    };
    e.d.answers.dialogs << typeLines("Line one\nLine two\n\n");
    e.open(label, "Caption");
    QCOMPARE(e.d.answers.dialogNames, QStringList{"StrEditDlg"});
    // The trailing empty lines are dropped and the two lines are joined with CR LF.
    QCOMPARE(label.text("Caption"), std::string("Line one\r\nLine two"));
    e.d.answers.dialogs << typeLines("Welcome\nto the show\n");
    e.open(*e.d.theForm, "Caption");
    // On the form itself the caption stays on one line: the break is written as %n instead of CR
    // LF.
    QCOMPARE(e.d.theForm->text("Caption"), std::string("Welcome%nto the show"));
    // Esc in the memo is Cancel.
    e.d.answers.dialogs << [](QDialog& dlg) {
        QTest::keyClick(static_cast<TStrEditDlg&>(dlg).memo(), Qt::Key_Escape);
        return dlg.result();
    };
    e.open(label, "Caption");
    QCOMPARE(label.text("Caption"), std::string("Line one\r\nLine two"));
    // Only the two accepted edits are on the undo stack; the cancelled open added no step.
    QCOMPARE(e.d.stack.count(), 2);
}

void TestPropertyEditors::stringListsAndTheirEditor()
{
    lmbtest::TempHome home;
    Editors e;
    vcl::Component& list = e.d.add("TListBox");
    list.setStrings("Items", {"first"});
    // The save dialog answer is a file inside the temporary home, so the write can be read back
    // afterwards.
    const QString saved = QString::fromStdString((home.root() / "items.txt").string());
    e.d.answers.saveAnswers << saved;
    e.d.answers.dialogs << work<TfrmStringsEdit>([](TfrmStringsEdit& dlg) {
        QCOMPARE(dlg.windowTitle(), QString("String List Editor"));
        QCOMPARE(dlg.lines(), std::vector<std::string>{"first"});
        dlg.memo()->setPlainText("alpha\nbeta\n");
        // Saving writes the memo with CR LF breaks, as the check after the dialog shows:
        // "alpha\nbeta\n" becomes "alpha\r\nbeta\r\n".
        dlg.saveAction()->trigger();
        dlg.memo()->clear();
        QVERIFY(!dlg.saveAction()->isEnabled()); // nothing to save
        // The blank third line is kept as an empty entry, not dropped.
        dlg.memo()->setPlainText("one\ntwo\n\nfour");
        // Ctrl+Enter closes with OK.
        QTest::keyClick(&dlg, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    });
    // modified counts project changes; it is compared after the OK and again after the cancelled
    // edit.
    const int before = e.d.modified;
    e.open(list, "Items");
    QCOMPARE(list.strings("Items"), (std::vector<std::string>{"one", "two", "", "four"}));
    QCOMPARE(lmbtest::readFile(saved.toStdString()), std::string("alpha\r\nbeta\r\n"));
    e.d.stack.undo();
    QCOMPARE(list.strings("Items"), std::vector<std::string>{"first"});
    // Cancel keeps the list, and the project counts as changed all the same.
    const int afterOk = e.d.modified;
    QVERIFY(afterOk > before);
    e.d.answers.openAnswers << saved;
    e.d.answers.dialogs << work<TfrmStringsEdit>(
        [](TfrmStringsEdit& dlg) {
            dlg.openAction()->trigger();
            // Loading "alpha\r\nbeta\r\n" gives two lines; the final break adds no empty entry.
            QCOMPARE(dlg.lines(), (std::vector<std::string>{"alpha", "beta"}));
            dlg.show();
            QVERIFY(QTest::qWaitForWindowActive(&dlg));
            dlg.memo()->setFocus();
            // Escape only moves focus to Cancel; the dialog stays visible until the work ends it
            // with Rejected.
            QTest::keyClick(dlg.memo(), Qt::Key_Escape); // to Cancel, without closing
            QVERIFY(dlg.isVisible());
            QVERIFY(dlg.cancelButton()->hasFocus());
        },
        QDialog::Rejected);
    e.open(list, "Items");
    QCOMPARE(list.strings("Items"), std::vector<std::string>{"first"});
    // Even the rejected dialog bumps the change counter by exactly one.
    QCOMPARE(e.d.modified, afterOk + 1);
}

void TestPropertyEditors::notebookPagesThroughTheEditor()
{
    Editors e;
    vcl::Component& book = e.d.add("TNotebook");
    book.setStrings("Pages", {"Default", "Second"});
    // A button is placed inside the notebook so that rewriting the pages can be seen to remove it.
    e.d.add("TButton", 4, 4, &book);
    e.d.answers.dialogs << work<TfrmStringsEdit>([](TfrmStringsEdit& dlg) {
        QCOMPARE(dlg.lines(), (std::vector<std::string>{"Default", "Second"}));
        dlg.memo()->setPlainText("Second\nThird");
    });
    e.open(book, "Pages");
    // Dropping the page named Default also removes Button1, which was placed in the notebook.
    QCOMPARE(notebookPageNames(book), (std::vector<std::string>{"Second", "Third"}));
    QVERIFY(!e.d.theForm->findComponent("Button1"));
    // Undo reads the form back: the inspector follows the new tree.
    e.d.stack.undo();
    // After undo the form is read back, so the old `book` reference is not used again; the
    // notebook is looked up by name.
    vcl::Component* back = e.d.theForm->findComponent("Notebook1");
    QCOMPARE(notebookPageNames(*back), (std::vector<std::string>{"Default", "Second"}));
    QVERIFY(e.d.theForm->findComponent("Button1"));
    // The panel's component list follows the read-back tree and holds three entries.
    QCOMPARE(e.panel.componentList()->count(), 3);
    e.panel.setSelection({back});
    QCOMPARE(e.panel.properties()
                 ->gridModel()
                 ->data(e.panel.properties()->gridModel()->find("ActivePage").siblingAtColumn(1))
                 .toString(),
             QString("Default"));
}

void TestPropertyEditors::richTextSurvivesSaveAndReload()
{
    Editors e;
    vcl::Component& viewer = e.d.add("TRichEditViewer");
    viewer.setText("RichText", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Plain words here\\par}");
    std::string written;
    // The dialog result is captured in `written` so the stored property can be compared byte for
    // byte.
    e.d.answers.dialogs << work<TfrmRichEdit>([&](TfrmRichEdit& dlg) {
        QCOMPARE(dlg.windowTitle(), QString("Rich Text Editor"));
        QTextCursor c(dlg.editor()->document());
        // KeepAnchor selects from the start of the document to the next word, so formatting
        // applies to the first word only.
        c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        dlg.editor()->setTextCursor(c);
        dlg.setBold(true);
        dlg.setTextColor(QColor(200, 0, 0));
        dlg.setAlignment(Qt::AlignHCenter);
        QVERIFY(dlg.boldAction()->isChecked());
        written = dlg.richText();
    });
    e.open(viewer, "RichText");
    QCOMPARE(viewer.text("RichText"), written);
    // Read back into a fresh document: bold, colour and centring are there, and it writes the same bytes.
    QTextDocument doc;
    components::readRtf(written, doc);
    QTextCursor first(&doc);
    // A cursor reports the format of the character before its position, so one step right reads
    // the first letter.
    first.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(first.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(first.charFormat().foreground().color(), QColor(200, 0, 0));
    QVERIFY(doc.firstBlock().blockFormat().alignment() & Qt::AlignHCenter);
    // Writing the re-read document must give the same bytes, so the round trip loses nothing.
    QCOMPARE(components::writeRtf(doc), written);
    ::designer::inspector::TfrmRichEdit again(e.d.answers, {});
    again.setRichText(written);
    QCOMPARE(again.richText(), written);
}

void TestPropertyEditors::picturesGoBackWhereTheEditorKnowsThem()
{
    Editors e;
    vcl::Component& image = e.d.add("TImage");
    vcl::Component& shaped = e.d.add("TCoolForm", 100, 8);
    // The expected mode comes in as a number in a string and is compared as an int with the
    // dialog's mode.
    auto givePicture = [](const QString& expectedMode) {
        return work<tools::TImagEdit>([expectedMode](tools::TImagEdit& dlg) {
            QCOMPARE(int(dlg.mode()), expectedMode.toInt());
            components::StoredPicture p;
            p.image = sample();
            p.graphicClass = "TPngImage";
            p.bytes = components::encodePicture(p.image, components::GraphicData::Picture, "TPngImage");
            dlg.setPicture(p);
        });
    };
    e.d.answers.dialogs << givePicture(QString::number(int(tools::PictureEditMode::Picture)));
    e.open(image, "Picture");
    // An image keeps the PNG class the editor handed back.
    QCOMPARE(
        components::decodePicture(image.value("Picture").text, components::GraphicData::Picture).graphicClass,
        QString("TPngImage"));
    // A shaped form gets its picture as a bitmap.
    e.d.answers.dialogs << givePicture(QString::number(int(tools::PictureEditMode::ShapedForm)));
    e.open(shaped, "Picture");
    // The same PNG given to a shaped form is stored with the TBitmap class.
    QCOMPARE(components::decodePicture(shaped.value("Picture").text, components::GraphicData::Picture)
                 .graphicClass,
             QString("TBitmap"));
    // Cancel keeps the picture; the project counts as changed.
    const int modified = e.d.modified;
    const std::string kept = image.value("Picture").text;
    // No answer is queued for this open; the stored picture text must be unchanged afterwards.
    e.open(image, "Picture");
    QCOMPARE(image.value("Picture").text, kept);
    QCOMPARE(e.d.modified, modified + 1);
    QVERIFY(pictureWritable(image, "Picture"));
    // A TPicShow's BackgroundImage is not writable through the picture editor, unlike a TImage's
    // Picture.
    QVERIFY(!pictureWritable(e.d.add("TPicShow", 8, 200), "BackgroundImage"));
}

void TestPropertyEditors::scrollTextWithItsFileAndControlCodes()
{
    lmbtest::TempHome home;
    Editors e;
    vcl::Component& marquee = e.d.add("TMarquee");
    // Stripping starts switched on, so the dialog's check box opens checked.
    marquee.setBoolean("StripControlCodes", true);
    const std::filesystem::path file = home.writeFile("news.txt", "First\r\nSecond\tpart\r\n");
    e.d.answers.openAnswers << QString::fromStdString(file.string());
    e.d.answers.dialogs << work<TScrollTextDlg>([](TScrollTextDlg& dlg) {
        QCOMPARE(dlg.windowTitle(), QString("Marquee1"));
        QVERIFY(dlg.stripCheck()->isChecked());
        dlg.loadFromFile();
        // With stripping on, each control character becomes a space and the final break goes:
        // "First\r\n" gives "First" plus two spaces, and the tab gives one space.
        QCOMPARE(dlg.text(), QString("First  Second part"));
        dlg.stripCheck()->setChecked(false);
    });
    e.open(marquee, "ScrollText");
    QCOMPARE(marquee.text("ScrollText"), std::string("First  Second part"));
    QVERIFY(!marquee.boolean("StripControlCodes"));
    // The new text and the cleared strip flag land on the stack as a single undo step.
    QCOMPARE(e.d.stack.count(), 1);
    // Without stripping, the lines keep their breaks; an unreadable file says why and changes nothing.
    QCOMPARE(scrollTextOfFile("a\nb\n"), QString("a\r\nb"));
    e.d.answers.openAnswers << QString::fromStdString((home.root() / "missing.txt").string());
    e.d.answers.dialogs << work<TScrollTextDlg>([](TScrollTextDlg& dlg) { dlg.loadFromFile(); },
                                                QDialog::Rejected);
    // Loading a missing file shows one message box naming the file; the rejected dialog leaves the
    // text as it was.
    e.open(marquee, "ScrollText");
    QCOMPARE(e.d.answers.boxes.size(), 1);
    QVERIFY(e.d.answers.boxes[0].text.contains("missing.txt"));
}

void TestPropertyEditors::fontAndColourDialogs()
{
    Editors e;
    vcl::Component& button = e.d.add("TButton");
    QFont chosen("DejaVu Sans");
    chosen.setPointSize(14);
    chosen.setBold(true);
    chosen.setItalic(true);
    // The queued font is what the fake font dialog returns when the Font row is opened.
    e.d.answers.fonts << chosen;
    e.open(button, "Font");
    QCOMPARE(button.text("Font.Name"), std::string("DejaVu Sans"));
    QCOMPARE(button.integer("Font.Size"), 14);
    QCOMPARE(vcl::displayText(button, "Font.Style"), std::string("[fsBold,fsItalic]"));
    // Name, size and style change together as one undo step.
    QCOMPARE(e.d.stack.count(), 1);
    vcl::Component& panel = e.d.add("TPanel", 8, 100);
    e.d.colors << QColor(0x11, 0x22, 0x33);
    e.open(panel, "Color");
    // The colour is shown as $00 followed by blue, green, red: (0x11,0x22,0x33) gives $00332211.
    QCOMPARE(vcl::displayText(panel, "Color"), std::string("$00332211"));
}

QTEST_MAIN(TestPropertyEditors)
#include "tst_property_editors.moc"
