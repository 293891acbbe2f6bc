// The studio's pictures: one SVG drawing per name (artwork/*.svg, compiled into the artwork
// resource), rendered at the size and device pixel ratio asked for, so they stay crisp on every
// screen. The drawings share one style: 1-pixel slate outlines on the pixel grid, flat fills from one
// small palette, and letters drawn as shapes rather than text.
#include "components/artwork.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QMutex>
#include <QPaintDevice>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

static void initArtworkResource()
{
    // The resource lives in a static library: naming it here keeps the linker from dropping it.
    Q_INIT_RESOURCE(artwork);
}

namespace components {
namespace {

const QString kFolder = QStringLiteral(":/components/artwork/");

// The drawing for a name: a class name ("TButton"), "SELECTOR", "TFORM" or a stand-in's name.
QString drawingFor(const QString& name)
{
    static const bool init = (initArtworkResource(), true);
    (void)init;
    QString key = name.trimmed().toLower();
    if (key == QLatin1String("trichedit"))
        key = QStringLiteral("tricheditviewer"); // the same control without the viewer's extras
    const bool plainName = !key.isEmpty() && std::all_of(key.cbegin(), key.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.isDigit() || c == QLatin1Char('_');
    });
    const QString file = kFolder + key + QStringLiteral(".svg");
    if (plainName && QFile::exists(file))
        return file;
    return kFolder + QStringLiteral("component.svg");
}

// Parsed drawings are kept; pictures are rendered on demand (rendering is cheap at these sizes).
QSvgRenderer& rendererFor(const QString& file)
{
    static QMutex mutex;
    static QHash<QString, QSvgRenderer*> cache;
    const QMutexLocker lock(&mutex);
    QSvgRenderer*& r = cache[file];
    if (!r) {
        r = new QSvgRenderer(file);
        r->setAspectRatioMode(Qt::KeepAspectRatio);
    }
    return *r;
}

QPixmap render(const QString& file, QSize size, qreal dpr, QIcon::Mode mode)
{
    if (size.isEmpty() || dpr <= 0)
        return {};
    const QSize pixels = (QSizeF(size) * dpr).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        rendererFor(file).render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    if (mode == QIcon::Disabled) {
        // Grey and faint, as disabled pictures look everywhere in the studio.
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = line[x];
                const int a = qAlpha(c) * 45 / 100;
                const int g = qGray(c) * 45 / 100;
                line[x] = qRgba(g, g, g, a);
            }
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

class ArtworkIconEngine : public QIconEngine {
public:
    explicit ArtworkIconEngine(QString file) : m_file(std::move(file)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, render(m_file, rect.size(), dpr, mode));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return render(m_file, size, 1.0, mode);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // `size` is in device pixels; the pixmap carries the scale so it lays out at size / scale.
        const qreal s = scale > 0 ? scale : 1.0;
        return render(m_file, (QSizeF(size) / s).toSize(), s, mode);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return rendererFor(m_file).defaultSize().scaled(size, Qt::KeepAspectRatio);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(24, 24)}; }
    QString key() const override { return QStringLiteral("lmb-artwork"); }
    QIconEngine* clone() const override { return new ArtworkIconEngine(m_file); }

private:
    QString m_file;
};

} // namespace

QIcon paletteIcon(const QString& name)
{
    return QIcon(new ArtworkIconEngine(drawingFor(name)));
}

QPixmap placeholderPicture(const QString& name, QSize size, qreal devicePixelRatio)
{
    return render(drawingFor(name), size, devicePixelRatio, QIcon::Normal);
}

QSize placeholderPictureSize(const QString& name)
{
    return rendererFor(drawingFor(name)).defaultSize();
}

} // namespace components
