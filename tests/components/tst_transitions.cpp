// The picture show's transition styles: every style starts on the old picture, ends on the new one
// and shows something in between; names and numbers find each other.
#include "components/transitions.h"

#include <QSet>
#include <QTest>

namespace {

QImage solid(QColor color, QSize size = {96, 64})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

bool allPixels(const QImage& image, QColor color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != color)
                return false;
    return true;
}

} // namespace

class TestTransitions : public QObject {
    Q_OBJECT
private slots:
    void namesAreUniqueAndFindTheirNumbers()
    {
        QCOMPARE(int(components::transitionNames().size()), components::kTransitionCount);
        QSet<QString> seen;
        for (int style = 1; style <= components::kTransitionCount; ++style) {
            const QString name = components::transitionName(style);
            QVERIFY2(!name.isEmpty(), qPrintable(QString::number(style)));
            QVERIFY2(!seen.contains(name.toLower()), qPrintable(name));
            seen.insert(name.toLower());
            QCOMPARE(components::transitionStyle(name.toUpper().toStdString()), style);
        }
        QCOMPARE(components::transitionName(0), QString());
        QCOMPARE(components::transitionName(151), QString());
        QCOMPARE(components::transitionStyle("No such style"), 0);
    }

    // Each style shows the old picture at the start, the new one at the end and neither halfway,
    // so no style is a plain cut and none leaves the old picture behind.
    void everyStyleRunsFromOldToNew()
    {
        const QImage from = solid(Qt::red), to = solid(Qt::blue);
        for (int style = 1; style <= components::kTransitionCount; ++style) {
            const QByteArray name = components::transitionName(style).toUtf8();
            QVERIFY2(allPixels(components::transitionFrame(from, to, style, 0), Qt::red), name);
            QVERIFY2(allPixels(components::transitionFrame(from, to, style, 1), Qt::blue), name);
            const QImage half = components::transitionFrame(from, to, style, 0.5);
            QVERIFY2(!allPixels(half, Qt::red) && !allPixels(half, Qt::blue), name);
        }
    }

    // A random style opens the same cells in the same order every time, so a later frame covers
    // everything an earlier one showed.
    void randomStylesGrowWithoutFlicker()
    {
        const QImage from = solid(Qt::red), to = solid(Qt::blue);
        const int dissolve = components::transitionStyle("Dissolve (4 pixels)");
        const QImage early = components::transitionFrame(from, to, dissolve, 0.3);
        const QImage late = components::transitionFrame(from, to, dissolve, 0.6);
        QCOMPARE(components::transitionFrame(from, to, dissolve, 0.3), early);
        for (int y = 0; y < early.height(); ++y)
            for (int x = 0; x < early.width(); ++x)
                if (early.pixelColor(x, y) == Qt::blue)
                    QCOMPARE(late.pixelColor(x, y), QColor(Qt::blue));
    }
};

QTEST_GUILESS_MAIN(TestTransitions)
#include "tst_transitions.moc"
