// The stand-ins: 32 x 32 tiles for non-visual components (the timer, the agent character, anything
// without a window), the web browser's and media player's "no preview" pictures, and the Flash
// placeholder's text. While the form runs the web browser becomes a browser view and the media
// player a black video area; the Flash and agent stand-ins have nothing to play on this system.
#include "components/artwork.h"
#include "components/form_view.h"
#include "components/view_factory.h"
#include "components/view_look.h"
#include "components/view_paint.h"
#include "vcl/component.h"

#include <QPainter>
#include <QTextBrowser>

namespace components {
namespace {

void drawCentred(QPainter& p, const QRect& area, const QPixmap& pm)
{
    const QSize logical = pm.deviceIndependentSize().toSize();
    QRect r(QPoint(0, 0), logical);
    r.moveCenter(area.center());
    p.drawPixmap(r, pm);
}

class TileView : public ComponentView {
public:
    TileView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        watch(this);
        setAttribute(Qt::WA_OpaquePaintEvent); // it fills its whole rectangle
        setToolTip(QString::fromStdString(c.name() + ": " + c.classInfo().name));
    }

    void refresh() override
    {
        applyCommon(QString::fromStdString(component().name()));
        setToolTip(QString::fromStdString(component().name() + ": " + component().classInfo().name));
        update();
    }

    bool fixedSize() const override { return component().classInfo().tile || !component().isControl(); }
    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QRect r = rect();
        p.fillRect(r, classic::btnFace());
        drawEdge(p, r, false);
        const QString name = QString::fromStdString(component().classInfo().name).toUpper();
        const int side = std::max(8, std::min(width(), height()) - 8);
        drawCentred(p, r, placeholderPicture(name, QSize(side, side), devicePixelRatioF()));
    }
};

class WebBrowserView : public ComponentView {
public:
    WebBrowserView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        watch(this);
        setAttribute(Qt::WA_OpaquePaintEvent); // it fills its whole rectangle
        if (isRun()) {
            m_browser = new QTextBrowser(this);
            m_browser->setOpenLinks(false);
            watch(m_browser);
            watch(m_browser->viewport());
        }
    }

    void refresh() override
    {
        applyCommon();
        if (m_browser)
            styleInner(m_browser, QColor(Qt::white), classic::windowText());
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Document; }

protected:
    void layoutInside() override
    {
        if (m_browser)
            m_browser->setGeometry(rect());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!m_browser)
            drawCentred(p, rect(),
                        placeholderPicture(QStringLiteral("NOPREVIEW_WEBBROWSER"), QSize(210, 57),
                                           devicePixelRatioF()));
    }

private:
    QTextBrowser* m_browser = nullptr;
};

class FlashView : public ComponentView {
public:
    FlashView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        watch(this);
        setAttribute(Qt::WA_OpaquePaintEvent); // it fills its whole rectangle
    }

    void refresh() override
    {
        applyCommon(message());
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

protected:
    // A running form has no Flash player to start, which the text says instead of "no preview".
    QString message() const
    {
        return isRun()
                   ? QStringLiteral("Macromedia ShockwaveFlash Object\r\nThis control is not available on "
                                    "this system.")
                   : QStringLiteral(
                         "Macromedia ShockwaveFlash Object\r\nThis control has no preview at design time!");
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The class library's default font, bold and two points larger.
        QFont f(resolveFontFamily(QString()));
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(13 * scale()))));
        f.setBold(true);
        p.setFont(f);
        p.setPen(classic::windowText());
        QString t = message();
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, t);
    }
};

class MediaPlayerView : public ComponentView {
public:
    MediaPlayerView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        watch(this);
        setAttribute(Qt::WA_OpaquePaintEvent); // it fills its whole rectangle
    }

    void refresh() override
    {
        applyCommon();
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Animation; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), controlColor(QColor(Qt::black)));
        if (isDesign()) {
            const QSize s(std::min(160, std::max(16, width() - 8)),
                          std::min(100, std::max(16, height() - 8)));
            drawCentred(p, rect(), placeholderPicture(QStringLiteral("NO_WMPLAYER"), s, devicePixelRatioF()));
        }
    }
};

} // namespace

ComponentView* makeTileView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new TileView(c, f, p);
}
ComponentView* makeWebBrowserView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new WebBrowserView(c, f, p);
}
ComponentView* makeFlashView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new FlashView(c, f, p);
}
ComponentView* makeMediaPlayerView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new MediaPlayerView(c, f, p);
}

} // namespace components
