// The studio's pictures: first drawings, one neutral style for every name.
#include "components/artwork.h"

#include <QPainter>

namespace components {
namespace {

QPixmap drawn(const QString& name, QSize size, qreal dpr)
{
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 90, 120), 1));
    p.setBrush(QColor(225, 232, 242));
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
    QString label = name.startsWith(QLatin1Char('T'), Qt::CaseInsensitive) ? name.mid(1) : name;
    p.setPen(QColor(40, 50, 70));
    QFont f = p.font();
    f.setPixelSize(qMax(6, size.height() / 3));
    p.setFont(f);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, label.left(2));
    return pm;
}

} // namespace

QIcon paletteIcon(const QString& name)
{
    QIcon icon;
    icon.addPixmap(drawn(name, QSize(24, 24), 1.0));
    icon.addPixmap(drawn(name, QSize(24, 24), 2.0));
    return icon;
}

QPixmap placeholderPicture(const QString& name, QSize size, qreal devicePixelRatio)
{
    return drawn(name, size, devicePixelRatio);
}

} // namespace components
