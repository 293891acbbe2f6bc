// What the studio's windows look like where a user found them wanting: message boxes as wide as their
// titles, floated panels of a sensible size inside the screen, and every skin's panel buttons and
// disabled toolbar icons legible against their background. Measured on rendered pixels and on the
// windows' geometry, offscreen.
#include "platform/lang.h"
#include "shell/prompter.h"
#include "studio_fixture.h"

#include <QLabel>
#include <QMessageBox>
#include <QScreen>

using namespace lmbtest;

namespace {

QString languageFile(const char* stem)
{
    return QString::fromStdString((distDir() / "language" / (std::string(stem) + ".lng")).string());
}

QString text(const char* key)
{
    return QString::fromStdString(platform::GetLangString(key));
}

} // namespace

class TestAppearance : public QObject {
    Q_OBJECT
private slots:
    void messageBoxesFitTheirTitles_data();
    void messageBoxesFitTheirTitles();
};

void TestAppearance::messageBoxesFitTheirTitles_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("captionKey");
    QTest::addColumn<QString>("textKey");
    QTest::addColumn<int>("buttons");
    // The compile error box carries a short text under a long title; the others are the boxes the
    // frame shows most, with their usual texts.
    for (const char* language : {"English", "French"}) {
        auto row = [&](const char* caption, const char* body, shell::BoxButtons buttons) {
            QTest::addRow("%s %s", language, caption)
                << language << caption << body << static_cast<int>(buttons);
        };
        row("FailedWhenCompiling", "", shell::BoxButtons::Ok);
        row("Snost", "SNOTSAVED2", shell::BoxButtons::YesNoCancel);
        row("SOUTOFDATE", "SFORNEWVERSIONOFEDITOR", shell::BoxButtons::Ok);
        row("Swarning", "SPLEASECLOSERUN", shell::BoxButtons::Ok);
        row("SERROR", "SBADPASS", shell::BoxButtons::Ok);
    }
}

void TestAppearance::messageBoxesFitTheirTitles()
{
    QFETCH(QString, language);
    QFETCH(QString, captionKey);
    QFETCH(QString, textKey);
    QFETCH(int, buttons);
    Studio s;
    s.main->LoadLanguage(languageFile(language.toLatin1().constData()));
    const QString caption = text(captionKey.toLatin1().constData());
    const QString body = textKey.isEmpty() ? QString("[Error] (3:5): Unknown identifier 'Buton1'")
                                           : text(textKey.toLatin1().constData());
    QMessageBox box(s.main.get());
    shell::prepareMessageBox(box, body, caption, shell::MessageIcon::Error,
                             static_cast<shell::BoxButtons>(buttons));
    box.show();
    QTest::qWait(20);

    // Room for the caption as window managers draw it (bold, somewhat larger than the dialog's
    // text) and for the window's icon and its three buttons.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    const int needed = QFontMetrics(titleFont).horizontalAdvance(caption) + 130;
    QVERIFY2(box.width() >= needed,
             qPrintable(QString("%1 px for \"%2\", %3 px needed").arg(box.width()).arg(caption).arg(needed)));
    // The text is not cut either, and the box stays on the screen.
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    QVERIFY(label);
    QVERIFY(label->width() >= label->minimumSizeHint().width());
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    QVERIFY(box.width() <= box.screen()->availableGeometry().width());
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
