// Printing: pages and their header and footer texts, the editor left as it was, the form image's
// scaling and print scale, the page setup dialog, the stored layout, and the preview's pages and
// zoom clicks.
#include "editor/code_editor.h"
#include "editor/editor_ui.h"
#include "editor/print_dialogs.h"
#include "editor/script_printer.h"
#include "support/temp_home.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

using namespace editor;

// Each slot is one QTest case; formImagePlacement is run once for each row added by
// formImagePlacement_data.
class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    void printsPagesWithHeaderAndFooter();
    void formImagePlacement_data();
    void formImagePlacement();
    void formPrintKeepsTheFormsScale();
    void printDialogEnablesFormOptionsForTheForm();
    void pageSetupRefusesBadNumbersAndKeepsTheLayout();
    void layoutSurvivesTheStore();
    void previewPagesAndZoomClicks();
    void zoomAfterClicks();
};

namespace {

// Records each message box as "caption: text", and answers every dialog with 0, which is
// QDialog::Rejected.
class QuietUi : public EditorUi {
public:
    QStringList boxes;
    void message(const QString& text, const QString& caption, Icon) override
    {
        boxes << caption + ": " + text;
    }
    int execDialog(QDialog&) override { return 0; }
};

// Builds lines numbered from 1 to the given count, each with its number in the code and in a
// comment.
QStringList longScript(int lines)
{
    QStringList s;
    for (int i = 1; i <= lines; ++i)
        s << QString("  Total := Total + %1; // line %1").arg(i);
    return s;
}

// A form with a fixed 490 x 380 grey image at 96 pixels per inch, which records the print scale in
// effect at each capture.
class FakeForm : public FormPrintSource {
public:
    Scale scale = Scale::None;
    QList<Scale> seen;
    QImage formImage() override
    {
        // The scale is recorded at the moment of capture, so a test can see which scale was set
        // while the image was taken.
        seen << scale;
        QImage i(490, 380, QImage::Format_RGB32);
        i.fill(Qt::lightGray);
        return i;
    }
    int pixelsPerInch() const override { return 96; }
    Scale printScale() const override { return scale; }
    void setPrintScale(Scale s) override { scale = s; }
};

} // namespace

void TestPrinting::printsPagesWithHeaderAndFooter()
{
    lmbtest::TempHome home;
    CodeEditor e;
    e.setLines(longScript(200));
    e.setTabWidth(2);
    // The line number margin width is read before printing, so it can be shown to come back
    // afterwards.
    const int numbersWidth = e.marginWidth(0);
    ScriptPrinter printer;
    // Output goes to a PDF file under the temporary root, so no printer is involved.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((home.root() / "script.pdf").string()));
    QVERIFY(printer.printScript(e));
    const int pages = printer.pageCount();
    // 200 lines must fill at least three pages; on failure, the page count is shown.
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    // The last page's texts: the page number of the page count, an empty title (never saved).
    const QStringList texts = printer.lastPageTexts();
    // With a single argument, both %1 take the page count, so the last page reads "Page: N of N".
    QCOMPARE(texts.value(0), QString("Page: %1 of %1").arg(pages));
    QCOMPARE(texts.value(1), QString());
    QVERIFY(texts.value(2).startsWith("Print Date: "));
    QCOMPARE(texts.value(3), QString("%1/%1").arg(pages));
    // A PDF's page tree states its page count as "/Count N", so the file must hold as many pages
    // as the printer reports.
    QVERIFY(lmbtest::readFile(home.root() / "script.pdf").find("/Count " + std::to_string(pages)) !=
            std::string::npos);
    // The editor is as it was.
    QCOMPARE(e.tabWidth(), 2);
    QCOMPARE(e.marginWidth(0), numbersWidth);
    // The symbol margin is also back at its width of 16.
    QCOMPARE(e.marginWidth(1), 16);

    // With a title and line numbers in the margin.
    printer.setTitle("/home/user/menu.lmb");
    // The chained assignment sets both flags to true.
    printer.settings().lineNumbers = printer.settings().lineNumbersInMargin = true;
    QVERIFY(printer.printScript(e));
    QCOMPARE(printer.lastPageTexts().value(1), QString("/home/user/menu.lmb"));
    // Printing line numbers in the margin still leaves the editor's own margin width unchanged.
    QCOMPARE(e.marginWidth(0), numbersWidth);

    // An empty script prints no page.
    e.setLines({});
    // An empty script still reports success, but it prints zero pages.
    QVERIFY(printer.printScript(e));
    QCOMPARE(printer.pageCount(), 0);
}

void TestPrinting::formImagePlacement_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QRect>("expected");
    // A 480 x 240 form at 96 pixels per inch on a 2000 x 3000 page at 600 dpi.
    QTest::newRow("proportional") << int(FormPrintSource::Scale::Proportional) << QRect(0, 0, 3000, 1500);
    QTest::newRow("fit to page") << int(FormPrintSource::Scale::FitToPage) << QRect(0, 0, 2000, 1000);
    QTest::newRow("no scaling") << int(FormPrintSource::Scale::None) << QRect(0, 0, 480, 240);
}

void TestPrinting::formImagePlacement()
{
    QFETCH(int, scale);
    QFETCH(QRect, expected);
    // The arguments are the image size, its pixels per inch, the page rectangle, the printer
    // resolution and the scale mode.
    QCOMPARE(formPrintRect(QSize(480, 240), 96, QRect(0, 0, 2000, 3000), 600,
                           static_cast<FormPrintSource::Scale>(scale)),
             expected);
}

void TestPrinting::formPrintKeepsTheFormsScale()
{
    lmbtest::TempHome home;
    FakeForm form;
    form.scale = FormPrintSource::Scale::Proportional;
    // HighResolution gives the printer its device resolution instead of screen resolution.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((home.root() / "form.pdf").string()));
    // The mode asked for here differs from the form's own Proportional scale.
    QVERIFY(printForm(printer, form, FormPrintSource::Scale::FitToPage));
    // The form captured exactly once, with FitToPage set, and afterwards its own scale was
    // restored.
    QCOMPARE(form.seen, QList<FormPrintSource::Scale>{FormPrintSource::Scale::FitToPage});
    QCOMPARE(form.scale, FormPrintSource::Scale::Proportional);
    QVERIFY(!lmbtest::readFile(home.root() / "form.pdf").empty());
}

void TestPrinting::printDialogEnablesFormOptionsForTheForm()
{
    // A new dialog prints the script, not the form; the form options are disabled, and the scale
    // is Proportional.
    TELPrint d;
    QVERIFY(!d.printForm());
    QVERIFY(!d.formOptions()->isEnabled());
    QCOMPARE(d.formScale(), FormPrintSource::Scale::Proportional);
    // Turning form printing on and off enables and disables the form options.
    d.setPrintForm(true);
    QVERIFY(d.formOptions()->isEnabled());
    d.setFormScale(FormPrintSource::Scale::None);
    QCOMPARE(d.formScale(), FormPrintSource::Scale::None);
    d.setPrintForm(false);
    QVERIFY(!d.formOptions()->isEnabled());
}

void TestPrinting::pageSetupRefusesBadNumbersAndKeepsTheLayout()
{
    QuietUi ui;
    TPageSetupDlg d(ui);
    // The studio defaults hold the left margin as 25, shown as "25" in the default units.
    const PrintSettings defaults = PrintSettings::studioDefaults();
    d.load(defaults);
    QCOMPARE(d.marginEdit("Left")->text(), QString("25"));
    // Units change the entries, not the layout.
    d.units()->setCurrentIndex(PrintSettings::Centimetres);
    QCOMPARE(d.marginEdit("Left")->text(), QString("2.5"));
    QCOMPARE(d.marginEdit("HFInternalMargin")->text(), QString("0.05"));
    PrintSettings out;
    QVERIFY(d.store(out));
    // The stored margin stays 25.0 millimetres; only the chosen unit is recorded.
    QCOMPARE(out.left, 25.0);
    QCOMPARE(out.units, int(PrintSettings::Centimetres));
    // The header and footer come back as they went in, fonts included.
    QCOMPARE(out.headerText, defaults.headerText);
    QCOMPARE(out.footerText, defaults.footerText);

    // "2,x" is not a number, so store fails and shows exactly one error box.
    d.marginEdit("Top")->setText("2,x");
    QVERIFY(!d.store(out));
    QCOMPARE(ui.boxes, QStringList{"Error: Invalid number!"});
    // accept refuses to close while an entry is invalid, so the result stays Rejected.
    d.accept();
    QCOMPARE(d.result(), int(QDialog::Rejected)); // not closed

    // A line typed into the footer's centre field becomes an item of line 2.
    d.marginEdit("Top")->setText("20");
    d.textField(1, 1)->setPlainText("\nPrinted by $TITLE$");
    QVERIFY(d.store(out));
    QCOMPARE(out.top, 200.0); // 20 cm
    // The footer then holds two items, and the typed one is the last.
    QCOMPARE(out.footerText.items.size(), 2);
    QCOMPARE(out.footerText.items.last().text, QString("Printed by $TITLE$"));
    QCOMPARE(out.footerText.items.last().line, 2);
    QCOMPARE(out.footerText.items.last().alignment, Qt::Alignment(Qt::AlignHCenter));
}

void TestPrinting::layoutSurvivesTheStore()
{
    lmbtest::TempHome home;
    PrintSettings s = PrintSettings::studioDefaults();
    s.left = 12.34;
    s.units = PrintSettings::Inches;
    s.wrapLines = false;
    s.footerText.box = true;
    // The fields are text, font, line and alignment; the text holds a "|", and the round trip must
    // return it unchanged.
    s.footerText.items.append({"a|b", QFont("Serif", 14), 3, Qt::AlignHCenter});
    // write stores the layout, and read builds a new PrintSettings from what was stored.
    s.write();
    const PrintSettings back = PrintSettings::read();
    QCOMPARE(back.left, 12.34);
    QCOMPARE(back.units, int(PrintSettings::Inches));
    QVERIFY(!back.wrapLines);
    QCOMPARE(back.headerText, s.headerText);
    QCOMPARE(back.footerText, s.footerText);
    // Nothing stored: the studio's layout.
    lmbtest::TempHome fresh;
    // A second, fresh TempHome has no stored layout to read.
    QCOMPARE(PrintSettings::read().headerText, PrintSettings::studioDefaults().headerText);
}

void TestPrinting::previewPagesAndZoomClicks()
{
    CodeEditor e;
    e.setLines(longScript(200));
    ScriptPrinter printer;
    QuietUi ui;
    // The preview lays out its pages only once it is shown, hence the show, the wait for exposure
    // and the polling QTRY_VERIFY.
    TTestPrintPreviewDlg d(printer, e, ui);
    d.resize(800, 600);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTRY_VERIFY(d.pageCount() >= 3);
    QCOMPARE(d.currentPage(), 1);
    // The page label begins with a blank.
    QCOMPARE(d.pageText(), QString(" Page: 1"));
    d.action("NextBtn")->trigger();
    QCOMPARE(d.currentPage(), 2);
    QCOMPARE(d.pageText(), QString(" Page: 2"));
    d.action("LastBtn")->trigger();
    QCOMPARE(d.currentPage(), d.pageCount());
    d.action("FirstBtn")->trigger();
    QCOMPARE(d.currentPage(), 1);
    // The Next button also answers Alt+N.
    QCOMPARE(d.action("NextBtn")->shortcut(), QKeySequence("Alt+N"));

    QVERIFY(d.wholePage());
    d.clickZoom(true); // whole page: 100 %
    QCOMPARE(d.zoomPercent(), 100);
    // One more click in doubles 100 to 200; the three clicks out then give 100, 50 and 25.
    d.clickZoom(true);
    QCOMPARE(d.zoomPercent(), 200);
    d.clickZoom(false);
    d.clickZoom(false);
    d.clickZoom(false);
    QCOMPARE(d.zoomPercent(), 25);
}

void TestPrinting::zoomAfterClicks()
{
    // Each click starts from the last zoom in its list, with whole page off.
    QList<int> left{100}, right{100};
    for (int i = 0; i < 3; ++i) {
        left << previewZoomAfterClick(left.last(), true, false);
        right << previewZoomAfterClick(right.last(), false, false);
    }
    // Clicking in doubles the zoom up to a cap of 400, and clicking out halves it down to a floor
    // of 25.
    QCOMPARE(left, (QList<int>{100, 200, 400, 400}));
    QCOMPARE(right, (QList<int>{100, 50, 25, 25}));
    // In whole page mode, the first click in gives 100 whatever the current zoom, as the 37 shows.
    QCOMPARE(previewZoomAfterClick(37, true, true), 100);
    // From 300, a click in stops at the same cap of 400.
    QCOMPARE(previewZoomAfterClick(300, true, false), 400);
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
