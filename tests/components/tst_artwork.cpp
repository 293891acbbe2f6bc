// The studio's pictures: every palette entry and stand-in has its own drawing, rendered at the size and
// device pixel ratio asked for; unknown names fall back to a neutral picture.
#include "components/artwork.h"

#include <QTest>

using components::paletteIcon;
using components::placeholderPicture;

namespace {

// Each name here must have a drawing distinct from every other entry and from the neutral picture;
// SELECTOR and TFORM are listed alongside the class names.
const QStringList kPaletteNames = {"SELECTOR",
                                   "TLabel",
                                   "TEdit",
                                   "TMemo",
                                   "TButton",
                                   "TCheckBox",
                                   "TRadioButton",
                                   "TListBox",
                                   "TComboBox",
                                   "TPanel",
                                   "TBitBtn",
                                   "TSpeedButton",
                                   "TRichEditViewer",
                                   "TImage",
                                   "TShape",
                                   "TBevel",
                                   "TTrackBar",
                                   "TProgressBar",
                                   "THotKey",
                                   "TAnimate",
                                   "TWebBrowser",
                                   "TNoteBook",
                                   "TGradient",
                                   "TTextAnimator",
                                   "TTextFader",
                                   "TCoolForm",
                                   "TGroupBox",
                                   "TRadioGroup",
                                   "TPicShow",
                                   "TMarquee",
                                   "TImgBtn",
                                   "TInteractiveLabel",
                                   "TShockwaveFlash",
                                   "TMCIObject",
                                   "TMSAgent",
                                   "TScrollingCredits",
                                   "TWindowsMediaPlayer",
                                   "TTimer",
                                   "TFORM"};

// Returns true as soon as one pixel has nonzero alpha, so only a fully transparent picture counts
// as empty.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// Asks for a 24x24 logical size, so at ratio 2 the image comes out 48x48 device pixels.
QImage iconImage(const QString& name, qreal dpr)
{
    return paletteIcon(name).pixmap(QSize(24, 24), dpr).toImage();
}

} // namespace

// QtTest runs each private slot as a test; the _data slot supplies the rows that
// standInsDrawAtTheirSizes reads with QFETCH.
class TestArtwork : public QObject {
    Q_OBJECT
private slots:
    void everyPaletteEntryHasItsOwnPictureAtEveryScale();
    void unknownNamesGetTheNeutralPicture();
    void standInsDrawAtTheirSizes_data();
    void standInsDrawAtTheirSizes();
};

void TestArtwork::everyPaletteEntryHasItsOwnPictureAtEveryScale()
{
    // The picture an unknown name gets, which each entry is compared against.
    const QImage neutral = iconImage(QStringLiteral("TNoSuchClass"), 1.0);
    // Maps each picture's raw bytes to the first name that drew it, so a duplicate reports which
    // entry it matches.
    QHash<QByteArray, QString> seen;
    for (const QString& name : kPaletteNames) {
        const QImage one = iconImage(name, 1.0);
        const QImage two = iconImage(name, 2.0);
        QCOMPARE(one.size(), QSize(24, 24));
        QCOMPARE(two.size(), QSize(48, 48));
        QCOMPARE(two.devicePixelRatio(), 2.0);
        QVERIFY2(hasInk(one) && hasInk(two), qPrintable(name));
        QVERIFY2(one != neutral, qPrintable(name + QStringLiteral(" has no drawing of its own")));
        // The upper-cased name must give the same picture, so "TLabel" and "TLABEL" draw alike.
        QCOMPARE(iconImage(name.toUpper(), 1.0), one); // names compare without regard to case
        const QByteArray key(reinterpret_cast<const char*>(one.constBits()), one.sizeInBytes());
        QVERIFY2(!seen.contains(key), qPrintable(name + QStringLiteral(" looks like ") + seen.value(key)));
        seen.insert(key, name);
    }
}

void TestArtwork::unknownNamesGetTheNeutralPicture()
{
    // A class name missing from the palette, an empty name and a name with path characters must
    // all get the neutral picture, never a null icon.
    for (const QString& name : {QStringLiteral("TStringGrid"), QString(), QStringLiteral("../tform")}) {
        const QIcon icon = paletteIcon(name);
        QVERIFY(!icon.isNull());
        QVERIFY(hasInk(icon.pixmap(QSize(24, 24)).toImage()));
        QCOMPARE(iconImage(name, 1.0), iconImage(QStringLiteral("TNoSuchClass"), 1.0));
    }
}

void TestArtwork::standInsDrawAtTheirSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("natural");
    // Each row gives a name and the natural size that placeholderPictureSize must report for it.
    QTest::newRow("timer tile") << "TTIMER" << QSize(24, 24);
    QTest::newRow("agent tile") << "TMSAGENT" << QSize(24, 24);
    QTest::newRow("web browser") << "NOPREVIEW_WEBBROWSER" << QSize(210, 57);
    QTest::newRow("media player") << "NO_WMPLAYER" << QSize(200, 80);
}

void TestArtwork::standInsDrawAtTheirSizes()
{
    QFETCH(QString, name);
    QFETCH(QSize, natural);
    QCOMPARE(components::placeholderPictureSize(name), natural);
    const QPixmap one = placeholderPicture(name, natural);
    // A 32x32 request at ratio 2 must give a pixmap of 64x64 device pixels that reports a 32x32
    // device-independent size.
    const QPixmap two = placeholderPicture(name, QSize(32, 32), 2.0);
    QCOMPARE(one.size(), natural);
    QCOMPARE(two.size(), QSize(64, 64));
    QCOMPARE(two.deviceIndependentSize(), QSizeF(32, 32));
    QVERIFY(hasInk(one.toImage()) && hasInk(two.toImage()));
    QVERIFY(one.toImage() != iconImage(QStringLiteral("TNoSuchClass"), 1.0));
}

// Creates the application that icons and pixmaps need, then runs every private slot.
QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
