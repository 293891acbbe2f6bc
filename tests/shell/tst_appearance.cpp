// What the studio's windows look like where a user found them wanting: message boxes as wide as their
// titles, floated panels of a sensible size inside the screen, and every skin's panel buttons and
// disabled toolbar icons legible against their background. Measured on rendered pixels and on the
// windows' geometry, offscreen.
#include "frame/theme.h"
#include "platform/lang.h"
#include "shell/panel_title_bar.h"
#include "shell/prompter.h"
#include "shell/skins.h"
#include "studio_fixture.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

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

// The strongest contrast between any pixel of `area` in `image` and `back`.
double strongestContrast(const QImage& image, const QRect& area, const QColor& back)
{
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, frame::contrastRatio(image.pixelColor(x, y), back));
    }
    return best;
}

// How far an icon stands out from its background: the mean colour distance of its pixels.
double presence(const QImage& image, const QColor& back)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += std::hypot(c.red() - back.red(), c.green() - back.green(), c.blue() - back.blue());
        }
    }
    return sum / (image.width() * image.height());
}

QToolButton* buttonOf(shell::TMainForm& main, const char* actionName)
{
    for (int i = 1; i <= 6; ++i) {
        if (auto* b = qobject_cast<QToolButton*>(main.toolbar(i)->widgetForAction(main.action(actionName))))
            return b;
    }
    return nullptr;
}

bool inside(const QRect& outer, const QRect& inner)
{
    return outer.contains(inner.topLeft()) && outer.contains(inner.bottomRight());
}

} // namespace

class TestAppearance : public QObject {
    Q_OBJECT
private slots:
    void messageBoxesFitTheirTitles_data();
    void messageBoxesFitTheirTitles();
    void panelButtonsAndDisabledIconsReadOnEverySkin();
    void floatedPanelsTakeASizeOfTheirOwnInsideTheScreen();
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

void TestAppearance::panelButtonsAndDisabledIconsReadOnEverySkin()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    QDockWidget* messages = m.panel("TBXDockablePanel1");
    auto* bar = qobject_cast<shell::PanelTitleBar*>(messages->titleBarWidget());
    QVERIFY(bar);
    // Stop Running waits for a test run: disabled. Its picture, enabled, is the yardstick.
    QAction* stop = m.action("TBXItem42");
    QToolButton* stopButton = buttonOf(m, "TBXItem42");
    QVERIFY(stopButton && !stop->isEnabled());
    for (const QString& skin : shell::skinNames()) {
        m.applySkin(skin);
        QApplication::processEvents();

        // The panel's caption, Float and Close read against the bar: at least 3:1.
        const QImage title = bar->grab().toImage();
        const QColor back = title.pixelColor(1, title.height() - 1);
        for (QToolButton* b : {bar->floatButton(), bar->closeButton()}) {
            const double contrast = strongestContrast(title, b->geometry(), back);
            QVERIFY2(contrast >= 3.0,
                     qPrintable(QString("%1 on %2: %3:1").arg(b->text(), skin).arg(contrast)));
        }
        const QRect caption(2, 0, bar->floatButton()->x() - 4, bar->height());
        QVERIFY2(strongestContrast(title, caption, back) >= 3.0, qPrintable(skin));

        // A disabled toolbar icon stands out at most half as much as the same icon enabled.
        const QImage disabled = stopButton->grab().toImage();
        const QColor toolbarBack = disabled.pixelColor(0, 0);
        stop->setEnabled(true);
        const QImage enabled = stopButton->grab().toImage();
        stop->setEnabled(false);
        const double dim = presence(disabled, toolbarBack), full = presence(enabled, toolbarBack);
        QVERIFY2(dim <= full / 2,
                 qPrintable(QString("%1: disabled %2, enabled %3").arg(skin).arg(dim).arg(full)));
    }
}

void TestAppearance::floatedPanelsTakeASizeOfTheirOwnInsideTheScreen()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    const QRect area = m.screen()->availableGeometry();
    for (const char* name : {"TBXDockablePanel1", "pnlInspector", "pnlControls"}) {
        QDockWidget* dock = m.panel(name);
        const QSize docked = dock->size();
        dock->setFloating(true);
        QTest::qWait(20);
        QVERIFY(dock->isFloating());
        // Not the docked width of a bottom panel (the whole window), yet room for its content.
        QVERIFY2(dock->width() <= std::max(area.width() / 2, dock->minimumSizeHint().width()),
                 qPrintable(QString("%1: %2 px wide").arg(name).arg(dock->width())));
        QVERIFY(dock->width() <= docked.width());
        QVERIFY(dock->width() >= dock->minimumSizeHint().width());
        QVERIFY(inside(area, dock->frameGeometry()));

        // Dropped half off the screen, it comes back whole, its buttons within reach.
        dock->move(area.right() - 60, area.bottom() - 30);
        QTest::qWait(20);
        QVERIFY2(inside(area, dock->frameGeometry()), qPrintable(name));
        auto* bar = qobject_cast<shell::PanelTitleBar*>(dock->titleBarWidget());
        for (QToolButton* b : {bar->floatButton(), bar->closeButton()})
            QVERIFY(inside(area, QRect(b->mapToGlobal(QPoint()), b->size())));

        // Docked again by its button, and floated by it once more.
        bar->floatButton()->click();
        QVERIFY(!dock->isFloating());
        bar->floatButton()->click();
        QTest::qWait(20);
        QVERIFY(dock->isFloating());
        QVERIFY(inside(area, dock->frameGeometry()));
        bar->floatButton()->click();
    }
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
