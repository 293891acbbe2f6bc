// The picture editor and its two dialogs (Change Format, Special Effects) as the property editors
// use them, and the image-button generator.
#include "platform/lang.h"
#include "scripted_ui.h"
#include "tools/convert_image_form.h"
#include "tools/effect_form.h"
#include "tools/image_effects.h"
#include "tools/imgbtn_generator.h"
#include "tools/picture_editor.h"
#include "tools/picture_formats.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

using namespace lmbtest;
using components::GraphicData;
using tools::PictureEditMode;
using tools::PictureKind;

namespace {

// A gradient with red x*8 and green y*10, so at the default 32 x 24 the channels stay within
// 0..255 and nearly every pixel differs, which shows any crop, shift or lossy step.
QImage sample(int w = 32, int h = 24)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 8, y * 10, 128));
    return image;
}

// Writes the picture under the temporary home and returns its full path for the scripted file
// dialog.
QString writeImage(const TempHome& home, const char* name, const QImage& image, const char* format)
{
    const QString path = QString::fromStdString((home.root() / name).string());
    image.save(path, format);
    return path;
}

// Compares colour only; the alpha byte is masked off, and pictures of different sizes never count
// as equal.
bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

} // namespace

class TestPictureEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::setCurrentLanguageFile({}); }
    void loadKeepsThePhotoAndOkWritesItBack();
    void modesWriteTheirOwnForm_data();
    void modesWriteTheirOwnForm();
    void iconCanBeSavedButNotConvertedNorGivenEffects();
    void clearSaveAndHelp();
    void clipboard();
    void changeFormat();
    void everyApplyStartsAgainFromTheSource();
    void fixedEffectsHideTheSliderAndRunOnce();
    void effectsFromTheEditor();
    void buttonGenerator();
    void unreadableTemplateChangesNothing();
};

// The scripted dialog runs while edit() has the editor open: it loads a JPEG through the open
// dialog, and OK returns the stored value, which must hold the file's bytes unchanged.
void TestPictureEditor::loadKeepsThePhotoAndOkWritesItBack()
{
    TempHome home;
    const QString path = writeImage(home, "photo.jpg", sample(), "JPG");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray jpeg = file.readAll();

    ScriptedUi ui;
    // The file name is queued inside the script, just before load() asks for it.
    ui.dialogs << work<tools::TImagEdit>([&](tools::TImagEdit& e) {
        QCOMPARE(e.windowTitle(), QString("Picture Editor"));
        QCOMPARE(e.kindLabel()->text(), QString("(None)"));
        ui.openAnswers << path;
        e.load();
        QCOMPARE(e.kindLabel()->text(), QString("JPEG Image"));
    });
    // Starts from an empty property value, so the label shows "(None)".
    const auto value = tools::TImagEdit::edit(ui, PictureEditMode::Picture, "", nullptr);
    QVERIFY(value);
    const auto stored = components::decodePicture(*value, GraphicData::Picture);
    QCOMPARE(stored.graphicClass, QString("TJPEGImage"));
    QVERIFY(value->find(std::string(jpeg.constData(), jpeg.size())) != std::string::npos);
    // Every picture format the decoder reads is offered.
    QVERIFY(ui.fileRequests[0].filter.contains("*.png *.tga *.jpg *.jpeg *.bmp *.ico"));

    // Cancel leaves the property alone, and an unreadable file changes nothing (a beep).
    const QString junk = QString::fromStdString(home.writeFile("junk.png", "not a picture").string());
    // The second run loads a file that is no picture: the kind stays JPEG, and Rejected makes
    // edit() return no value.
    ui.dialogs << work<tools::TImagEdit>(
        [&](tools::TImagEdit& e) {
            ui.openAnswers << junk;
            e.load();
            QCOMPARE(e.kindLabel()->text(), QString("JPEG Image"));
        },
        QDialog::Rejected);
    QVERIFY(!tools::TImagEdit::edit(ui, PictureEditMode::Picture, *value, nullptr));
    // The single beep comes from the unreadable file.
    QCOMPARE(ui.beeps, 1);
}

// The same PNG goes through each mode. Picture and image-button modes keep PNG, a shaped form
// stores a bitmap though its property is a picture, and glyph and icon modes store their own
// kinds; the file filter's first entry differs by mode.
void TestPictureEditor::modesWriteTheirOwnForm_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("data");
    QTest::addColumn<QString>("graphicClass");
    QTest::addColumn<QString>("filter");
    QTest::newRow("picture") << int(PictureEditMode::Picture) << int(GraphicData::Picture) << "TPngImage"
                             << "All";
    QTest::newRow("image button") << int(PictureEditMode::ImageButton) << int(GraphicData::Picture)
                                  << "TPngImage"
                                  << "All";
    QTest::newRow("shaped form") << int(PictureEditMode::ShapedForm) << int(GraphicData::Picture) << "TBitmap"
                                 << "All";
    QTest::newRow("glyph") << int(PictureEditMode::Glyph) << int(GraphicData::Bitmap) << "TBitmap"
                           << "Bitmaps";
    QTest::newRow("icon") << int(PictureEditMode::Icon) << int(GraphicData::Icon) << "TIcon"
                          << "Icons";
}

void TestPictureEditor::modesWriteTheirOwnForm()
{
    QFETCH(int, mode);
    QFETCH(int, data);
    QFETCH(QString, graphicClass);
    QFETCH(QString, filter);
    TempHome home;
    const QString path = writeImage(home, "p.png", sample(), "PNG");
    ScriptedUi ui;
    ui.openAnswers << path;
    ui.dialogs << work<tools::TImagEdit>([](tools::TImagEdit& e) { e.load(); });
    const auto value = tools::TImagEdit::edit(ui, PictureEditMode(mode), "", nullptr);
    QVERIFY(value);
    QVERIFY(ui.fileRequests[0].filter.startsWith(filter));
    const auto stored = components::decodePicture(*value, GraphicData(data));
    QVERIFY(stored.isDecoded());
    QCOMPARE(stored.graphicClass, graphicClass);
    // Every stored form here is lossless, so the pixels must match exactly.
    QVERIFY(samePixels(stored.image, sample()));
}

// An icon can be loaded and saved, but Change Format and Special Effects each only beep and open
// no dialog, since execDialog is never reached.
void TestPictureEditor::iconCanBeSavedButNotConvertedNorGivenEffects()
{
    TempHome home;
    ScriptedUi ui;
    tools::TImagEdit editor(ui);
    editor.setMode(PictureEditMode::Icon);
    ui.openAnswers << writeImage(home, "i.ico", sample(16, 16), "ICO");
    editor.load();
    QCOMPARE(editor.kindLabel()->text(), QString("Icon"));
    editor.changeFormat();
    editor.specialEffects();
    QCOMPARE(ui.beeps, 2);
    QVERIFY(ui.dialogNames.isEmpty());

    const QString saved = QString::fromStdString((home.root() / "out.ico").string());
    ui.saveAnswers << saved;
    editor.save();
    // The save dialog suggests the icon's own extension.
    QCOMPARE(ui.fileRequests.last().defaultSuffix, QString("ico"));
    // The icon file is read back and compared by colour with the picture that was written.
    QVERIFY(samePixels(QImage(saved).convertToFormat(QImage::Format_RGB32), sample(16, 16)));
}

// Clearing and pressing OK returns a value that is present but empty, which sets the property to
// no picture.
void TestPictureEditor::clearSaveAndHelp()
{
    ScriptedUi ui;
    ui.dialogs << work<tools::TImagEdit>([&](tools::TImagEdit& e) {
        e.clear();
        QCOMPARE(e.kindLabel()->text(), QString("(None)"));
        e.save(); // nothing to save: a beep
        e.findChild<QPushButton*>("HelpBtn")->click();
    });
    const std::string png = tools::convertPicture(sample(), tools::ImageFormat::Png).bytes;
    const auto value = tools::TImagEdit::edit(ui, PictureEditMode::Picture, png, nullptr);
    QVERIFY(value);
    QVERIFY(value->empty());
    // The one beep comes from saving with no picture, which also opens no file dialog.
    QCOMPARE(ui.beeps, 1);
    QVERIFY(ui.fileRequests.isEmpty());
    // The Help button shows topic 26, the picture editor page.
    QCOMPARE(ui.helpTopics, QList<int>{26});

    // A picture this system cannot draw comes back byte for byte.
    const std::string metafile = std::string("\x09TMetafile", 10) + "\x01\x00\x00\x00 emf bytes";
    // A metafile cannot be drawn here, yet the label names its kind and OK returns the same bytes.
    ui.dialogs << work<tools::TImagEdit>(
        [](tools::TImagEdit& e) { QCOMPARE(e.kindLabel()->text(), QString("Metafile")); });
    QCOMPARE(tools::TImagEdit::edit(ui, PictureEditMode::Picture, metafile, nullptr).value(), metafile);
}

// With only text on the clipboard the first menu action is disabled and pasting shows a message;
// after copying a picture it is enabled, and the pasted picture comes back as a bitmap whatever
// its kind was.
void TestPictureEditor::clipboard()
{
    ScriptedUi ui;
    tools::TImagEdit editor(ui);
    QApplication::clipboard()->setText("words");
    emit editor.clipboardMenu()->aboutToShow();
    QVERIFY(!editor.clipboardMenu()->actions()[0]->isEnabled());
    editor.pasteFromClipboard();
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].text, QString("Unable to paste picture from clipboard!"));

    editor.setPicture(tools::convertPicture(sample(), tools::ImageFormat::Png));
    editor.copyToClipboard();
    editor.clear();
    emit editor.clipboardMenu()->aboutToShow();
    QVERIFY(editor.clipboardMenu()->actions()[0]->isEnabled());
    editor.pasteFromClipboard();
    QCOMPARE(tools::kindOf(editor.picture()), PictureKind::Bitmap);
    QVERIFY(samePixels(editor.picture().image, sample()));
}

// The Change Format dialog offers four formats with JPG selected first; choosing GIF converts the
// picture at the same size.
void TestPictureEditor::changeFormat()
{
    ScriptedUi ui;
    tools::TImagEdit editor(ui);
    editor.setPicture(tools::convertPicture(sample(), tools::ImageFormat::Bmp));
    ui.dialogs << work<tools::TConvertImage>([](tools::TConvertImage& d) {
        QCOMPARE(d.formatList()->currentText(), QString("JPG")); // the list starts there
        QCOMPARE(d.formatList()->count(), 4);
        d.setFormat(tools::ImageFormat::Gif);
    });
    editor.changeFormat();
    QCOMPARE(tools::kindOf(editor.picture()), PictureKind::Gif);
    QCOMPARE(editor.kindLabel()->text(), QString("GIF Image"));
    QCOMPARE(editor.picture().image.size(), sample().size());
    // Cancelled: unchanged.
    const std::string before = editor.picture().bytes;
    // No scripted answer is left, so the dialog is cancelled and the bytes stay as they were.
    editor.changeFormat();
    QCOMPARE(editor.picture().bytes, before);
    // A glyph stays a bitmap whatever the format chosen.
    editor.setMode(PictureEditMode::Glyph);
    // In glyph mode PNG is chosen, but the stored value still decodes as a bitmap.
    ui.dialogs << work<tools::TConvertImage>(
        [](tools::TConvertImage& d) { d.setFormat(tools::ImageFormat::Png); });
    editor.changeFormat();
    QVERIFY(components::decodePicture(editor.storedValue(), GraphicData::Bitmap).isDecoded());
}

// Apply is enabled by choosing an effect and disabled again after applying. Choosing another
// effect resets the working picture to the source, so effects never stack.
void TestPictureEditor::everyApplyStartsAgainFromTheSource()
{
    ScriptedUi ui;
    tools::TEffectForm form(ui);
    form.setSource(sample());
    QVERIFY(!form.applyButton()->isEnabled());
    form.selectEffect(20); // Invert
    QVERIFY(form.applyButton()->isEnabled());
    form.apply();
    QVERIFY(!form.applyButton()->isEnabled());
    QVERIFY(samePixels(form.working(), tools::effects::invert(sample())));
    form.selectEffect(19); // Grayscale: the working picture starts again from the source
    QVERIFY(samePixels(form.working(), sample()));
    form.apply();
    QVERIFY(samePixels(form.working(), tools::effects::grayscale(sample())));

    // A slider move enables Apply; with Automatic it applies at once.
    form.selectEffect(8); // Darkness
    QCOMPARE(form.slider()->value(), 25);
    QVERIFY(form.slider()->isVisibleTo(&form));
    // Without Automatic, moving the slider does not change the working picture.
    form.setAmount(40);
    QVERIFY(samePixels(form.working(), sample()));
    form.automatic()->setChecked(true);
    form.setAmount(50);
    // A slider value of 50 is expected to give darkness at 100.
    QVERIFY(samePixels(form.working(), tools::effects::darkness(sample(), 100)));
}

// Antialias has no amount: the slider is hidden and the amount is 1 even after 90 was set. The
// list holds 21 effects, with "Solorize" spelled as the list has it.
void TestPictureEditor::fixedEffectsHideTheSliderAndRunOnce()
{
    ScriptedUi ui;
    tools::TEffectForm form(ui);
    form.setSource(sample());
    form.setAmount(90);
    form.selectEffect(4); // Antialias
    QVERIFY(!form.slider()->isVisibleTo(&form));
    QCOMPARE(form.amount(), 1);
    form.apply();
    QVERIFY(samePixels(form.working(), tools::effects::antialias(sample())));
    QCOMPARE(form.effectList()->count(), 21);
    QCOMPARE(form.effectList()->item(17)->text(), QString("Solorize"));

    TempHome home;
    const QString path = QString::fromStdString((home.root() / "fx.bmp").string());
    ui.saveAnswers << path;
    // Saving offers bitmaps only, and the file holds the working picture.
    form.saveImageAs();
    QCOMPARE(ui.fileRequests.last().filter, QString("Bitmaps (*.bmp)"));
    QVERIFY(samePixels(QImage(path), form.working()));
}

// After effects the picture is a bitmap; a Rejected result, the Close & Discard button, leaves the
// picture's bytes unchanged.
void TestPictureEditor::effectsFromTheEditor()
{
    ScriptedUi ui;
    tools::TImagEdit editor(ui);
    editor.setPicture(tools::convertPicture(sample(), tools::ImageFormat::Png));
    ui.dialogs << work<tools::TEffectForm>([](tools::TEffectForm& f) {
        f.selectEffect(20);
        f.apply();
    });
    editor.specialEffects();
    QCOMPARE(tools::kindOf(editor.picture()), PictureKind::Bitmap);
    QVERIFY(samePixels(editor.picture().image, tools::effects::invert(sample())));
    // "Close & Discard" returns nothing.
    const std::string before = editor.picture().bytes;
    ui.dialogs << work<tools::TEffectForm>(
        [](tools::TEffectForm& f) {
            f.selectEffect(19);
            f.apply();
        },
        QDialog::Rejected);
    editor.specialEffects();
    QCOMPARE(editor.picture().bytes, before);
}

// splitTemplate cuts a strip into three rows of equal height: 20 / 3 gives 6 rows each, so the
// third third covers rows 12 to 17.
void TestPictureEditor::buttonGenerator()
{
    TempHome home;
    // 30 x 20: thirds of 6 rows, two rows left over.
    QImage strip(30, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            strip.setPixel(x, y, y < 6 ? qRgb(255, 0, 0) : y < 12 ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
    // A file that is no image is not listed, and the bitmap appears without its extension.
    home.writeFile("templates/readme.txt", "not a template");
    writeImage(home, "templates/a strip.bmp", strip, "BMP");
    const QString folder = QString::fromStdString((home.root() / "templates").string());

    const tools::ButtonStates thirds = tools::splitTemplate(strip);
    for (const QImage& t : thirds)
        QCOMPARE(t.size(), QSize(30, 6));
    QCOMPARE(thirds[2].pixel(0, 5), qRgb(0, 0, 255)); // rows 18 and 19 are lost
    // A strip 2 rows high gives thirds 0 rows high, so they are null.
    QVERIFY(tools::splitTemplate(QImage(5, 2, QImage::Format_RGB32))[0].isNull());

    ScriptedUi ui;
    QFont big = QApplication::font();
    big.setPointSize(30);
    ui.fonts << big;
    // The width starts at the template's 30; the chosen font is applied before 500 is clamped to
    // 440.
    ui.dialogs << work<tools::TGenerateImgBtnImags>([](tools::TGenerateImgBtnImags& d) {
        QCOMPARE(d.templateList()->count(), 1);
        QCOMPARE(d.templateList()->item(0)->text(), QString("a strip"));
        QCOMPARE(d.textField()->text(), QString("Your Text Here..."));
        QCOMPARE(d.widthField()->value(), 30);
        d.setText("Go");
        d.setButtonWidth(100);
        d.chooseFont(1);
        d.setButtonWidth(500); // kept within 20 … 440
    });
    // Each state is the clamped 440 wide and one third, 6 rows, high.
    const auto states = tools::TGenerateImgBtnImags::run(ui, folder, nullptr);
    QVERIFY(states);
    for (const QImage& s : *states)
        QCOMPARE(s.size(), QSize(440, 6));
    // The state colours come from their thirds; the text is drawn over them.
    QCOMPARE((*states)[0].pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE((*states)[2].pixel(0, 0), qRgb(0, 0, 255));
    // The state differs from a textless render of the same third, so "Go" was drawn.
    QVERIFY(!samePixels((*states)[0], tools::renderButtonState(thirds[0], 440, QString(), QFont())));
    // With no scripted dialog left, the generator is cancelled and returns no value.
    QVERIFY(!tools::TGenerateImgBtnImags::run(ui, folder, nullptr));
}

// The good template is selected first, so result() starts from its 12 x 9 strip; choosing the
// broken one shows a message and leaves the result as it was.
void TestPictureEditor::unreadableTemplateChangesNothing()
{
    TempHome home;
    QImage strip(12, 9, QImage::Format_RGB32);
    strip.fill(Qt::yellow);
    home.writeFile("t/2 broken.bmp", "BM this is not a bitmap");
    writeImage(home, "t/1 good.bmp", strip, "BMP");
    ScriptedUi ui;
    tools::TGenerateImgBtnImags dialog(ui, QString::fromStdString((home.root() / "t").string()));
    const QImage before = dialog.result()[0];
    QCOMPARE(before.size(), QSize(20, 3)); // the narrow strip at the smallest width
    dialog.templateList()->setCurrentRow(1);
    QCOMPARE(ui.boxes.size(), 1);
    QVERIFY(!ui.boxes[0].text.isEmpty());
    QVERIFY(samePixels(dialog.result()[0], before));
}

QTEST_MAIN(TestPictureEditor)
#include "tst_picture_editor.moc"
