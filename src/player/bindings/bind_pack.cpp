// The members of the pack components that act on their run-mode views (gradient, text animator, text
// fader, credits, shaped form, picture show, track bar ticks, rich text), and the picture-show and
// drawing routines: LoadPicShowPicsAnim, SplashScreen, DrawTiled, DrawTransparent.
//
// A member that needs the view asks it through components::ViewCommands; a run without windows (the
// tests' fake host) has no views, and such a member then does what the model alone allows.
#include "components/rich_text.h"
#include "components/transitions.h"
#include "components/view_commands.h"
#include "pascal/runtime_error.h"
#include "platform/path_macros.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/graphics_objects.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <filesystem>

namespace player {
namespace {

using components::CommandArg;
using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

components::ViewCommands* commandsOf(Runtime& rt, const vcl::Component& c)
{
    return dynamic_cast<components::ViewCommands*>(rt.host().widgetOf(c));
}

// Runs a view's member; false when the component has no view that knows it.
bool viewCommand(Runtime& rt, const vcl::Component& c, std::string_view name, std::int64_t& answer,
                 const CommandArg& arg = {})
{
    components::ViewCommands* v = commandsOf(rt, c);
    return v && v->runCommand(name, arg, answer);
}

template <const char* Name> void command(Runtime& rt, HostCall& c)
{
    std::int64_t answer = 0;
    viewCommand(rt, componentSelf(c), Name, answer);
}

// A file name as the pack components take it: as it stands when it names a file, else with its
// path macros expanded.
std::string fileArg(const std::string& name)
{
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::u8path(name), ec))
        return name;
    return platform::ExpandPathMacros(name);
}

constexpr char kInvalidatePattern[] = "InvalidatePattern";
constexpr char kBeginUpdate[] = "BeginUpdate";
constexpr char kEndUpdate[] = "EndUpdate";
constexpr char kNextFrame[] = "NextFrame";
constexpr char kAdjustClientSize[] = "AdjustClientSize";
constexpr char kReset[] = "Reset";
constexpr char kTimerFired[] = "TimerFired";
constexpr char kRefreshRegion[] = "RefreshRegion";
constexpr char kExecute[] = "Execute";
constexpr char kStop[] = "Stop";
constexpr char kClear[] = "Clear";

// ---- text fader: the counters the running fader keeps

void faderRepeated(Runtime& rt, HostCall& c)
{
    std::int64_t n = 0;
    viewCommand(rt, componentSelf(c), "ReapeatedCount", n);
    c.result = Value::integer(n);
}

void faderLineIndex(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    std::int64_t n = 0;
    if (!viewCommand(rt, self, "LineIndex", n))
        n = self.integer("LineIndex");
    c.result = Value::integer(n);
}

// ---- marquee: the text it shows

void marqueeOutput(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    std::string t = self.text("ScrollText");
    const std::string code = self.text("NewControlCode");
    if (self.boolean("StripControlCodes") && !code.empty() && code[0] != '\0')
        t.erase(std::remove(t.begin(), t.end(), code[0]), t.end());
    c.result = Value::string(t);
}

// ---- shaped form

void loadMaskFromFile(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const std::string file = fileArg(c.arg(0).asString());
    std::int64_t ok = 0;
    if (!viewCommand(rt, self, "LoadMaskFromFile", ok, CommandArg{0, file}))
        ok = !QImage(QString::fromStdString(file)).isNull();
    c.result = Value::boolean(ok != 0);
}

// ---- picture show

template <const char* Name> void picShowState(Runtime& rt, HostCall& c)
{
    std::int64_t answer = 0;
    if (!viewCommand(rt, componentSelf(c), Name, answer))
        answer = std::string_view(Name) == "Empty"; // without a view nothing is ever shown
    c.result = Value::boolean(answer != 0);
}
constexpr char kBusy[] = "Busy";
constexpr char kEmpty[] = "Empty";

void loadPicture(Runtime& rt, vcl::Component& c, const char* property, const std::string& file)
{
    const vcl::PropInfo* prop = c.classInfo().findProperty(property);
    if (!prop || file.empty())
        return;
    const Value picture = pictureOf(rt, c, property, *prop);
    picture.objectAs<PictureObject>()->loadFile(fileArg(file));
}

// LoadPicShowPicsAnim(PicShow, BgPicture, Picture, Style): the two pictures from files, the style,
// and the transition started.
void loadPicShowPicsAnim(Runtime& rt, HostCall& c)
{
    vcl::Component* show = rt.objects().componentOf(c.arg(0));
    if (!show || !show->classInfo().inheritsFrom("TCustomPicShow"))
        throw RuntimeError("Invalid type cast");
    loadPicture(rt, *show, "BgPicture", c.arg(1).asString());
    loadPicture(rt, *show, "Picture", c.arg(2).asString());
    show->setInteger("Style", std::clamp<std::int64_t>(c.arg(3).asInt(), 0, components::kTransitionCount));
    std::int64_t answer = 0;
    viewCommand(rt, *show, "Execute", answer);
}

// ---- the splash screen: a window of the picture's size in the middle of the screen that comes in
// with one transition, stays, and goes with another.
class SplashWindow : public QWidget {
public:
    explicit SplashWindow(const QImage& picture)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
          m_picture(picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAccessibleName(QStringLiteral("Splash screen"));
        resize(picture.size());
        if (QScreen* s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
        m_blank = QImage(picture.size(), QImage::Format_ARGB32_Premultiplied);
        m_blank.fill(Qt::black);
        m_frame = m_blank;
    }

    // Plays style1 in, waits `stayMs`, plays style2 out; returns when done.
    void run(int style1, int style2, bool reverse, int stayMs)
    {
        show();
        play(m_blank, m_picture, style1, reverse);
        wait(stayMs);
        play(m_picture, m_blank, style2, reverse);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(rect(), m_frame);
    }

private:
    void play(const QImage& from, const QImage& to, int style, bool reverse)
    {
        constexpr int kFrames = 20;
        for (int i = 1; i <= kFrames; ++i) {
            const double t = static_cast<double>(i) / kFrames;
            m_frame = reverse ? components::transitionFrame(to, from, style, 1.0 - t)
                              : components::transitionFrame(from, to, style, t);
            repaint();
            wait(25);
        }
        m_frame = to;
        repaint();
    }
    void wait(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(std::max(0, ms), &loop, &QEventLoop::quit);
        loop.exec();
    }

    QImage m_picture, m_blank, m_frame;
};

void splashScreen(Runtime& rt, HostCall& c)
{
    QImage image;
    const std::string file = c.arg(0).asString();
    if (!file.empty())
        image = QImage(QString::fromStdString(fileArg(file)));
    if (image.isNull())
        if (auto* pic = c.arg(1).objectAs<PictureObject>())
            image = pic->decoded().image;
    if (image.isNull())
        return; // nothing to show
    SplashWindow splash(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const int style1 = static_cast<int>(std::clamp<std::int64_t>(c.arg(3).asInt(), 1, 150));
    const int style2 = static_cast<int>(std::clamp<std::int64_t>(c.arg(4).asInt(), 1, 150));
    const int time = static_cast<int>(std::clamp<std::int64_t>(c.arg(5).asInt(), 0, 600000));
    splash.run(style1, style2, c.arg(2).asBool(), time);
    rt.host().processMessages();
}

// ---- drawing routines

PictureObject& pictureArg(const HostCall& c, int i)
{
    auto* p = c.arg(i).objectAs<PictureObject>();
    if (!p)
        throw RuntimeError("Invalid type cast");
    return *p;
}

// DrawTiled(Canvas, Rect, G): the graphic repeated over the rectangle of the canvas.
void drawTiled(Runtime&, HostCall& c)
{
    PictureObject* target = canvasPicture(c.arg(0));
    if (!target)
        throw RuntimeError("Invalid type cast");
    const QImage tile = pictureArg(c, 2).decoded().image;
    if (tile.isNull())
        return;
    const Value& r = c.arg(1);
    const QRect rect(
        QPoint(static_cast<int>(recordField(r, 0)), static_cast<int>(recordField(r, 1))),
        QPoint(static_cast<int>(recordField(r, 2)) - 1, static_cast<int>(recordField(r, 3)) - 1));
    QImage& img = canvasImageOf(c.arg(0));
    {
        QPainter p(&img);
        p.setClipRect(rect);
        p.drawTiledPixmap(rect, QPixmap::fromImage(tile));
    }
    target->changed();
}

// DrawTransparent(Dst, Src, Transparency): Src laid over Dst, Transparency percent see-through.
void drawTransparent(Runtime&, HostCall& c)
{
    PictureObject& dst = pictureArg(c, 0);
    const QImage src = pictureArg(c, 1).decoded().image;
    const double opacity = 1.0 - std::clamp<std::int64_t>(c.arg(2).asInt(), 0, 100) / 100.0;
    QImage& img = dst.canvasImage(src.isNull() ? QSize(1, 1) : src.size());
    if (src.isNull())
        return;
    {
        QPainter p(&img);
        p.setOpacity(opacity);
        p.drawImage(0, 0, src);
    }
    dst.changed();
}

// ---- rich text viewer: RTF in; Lines follow with its plain text. The answer is the length of
// that text.
void setRtfText(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const std::string rtf = c.arg(c.argc - 1).asString();
    QTextDocument doc;
    components::readRtf(rtf, doc);
    const QString plain = doc.toPlainText();
    self.setText("RichText", rtf);
    rt.stringsOf(self, "Lines").objectAs<StringsObject>()->setText(plain.toStdString());
    c.result = Value::integer(plain.size());
}

void setTick(Runtime& rt, HostCall& c)
{
    std::int64_t answer = 0;
    viewCommand(rt, componentSelf(c), "SetTick", answer, CommandArg{c.arg(0).asInt(), {}});
}

// The shape draws from its Pen and Brush; after a script changed them it is painted again.
void styleChanged(Runtime& rt, HostCall& c)
{
    if (QWidget* w = rt.host().widgetOf(componentSelf(c)))
        w->update();
}

constexpr BindingRow kRows[] = {
    method("TGradient", "InvalidatePattern", command<kInvalidatePattern>),
    method("TGradient", "BeginUpdate", command<kBeginUpdate>),
    method("TGradient", "EndUpdate", command<kEndUpdate>),
    method("TTextAnimator", "AdjustClientSize", command<kAdjustClientSize>),
    method("TTextAnimator", "NextFrame", command<kNextFrame>),
    method("TTextFader", "Reset", command<kReset>),
    getter("TTextFader", "ReapeatedCount", faderRepeated),
    getter("TTextFader", "LineIndex", faderLineIndex),
    getter("TMarquee", "CurrentOutput", marqueeOutput),
    method("TScrollingCredits", "TimerFired", command<kTimerFired>),
    method("TScrollingCredits", "Reset", command<kReset>),
    method("TCoolForm", "LoadMaskFromFile", loadMaskFromFile),
    method("TCoolForm", "RefreshRegion", command<kRefreshRegion>),
    method("TCustomPicShow", "Execute", command<kExecute>),
    method("TCustomPicShow", "Stop", command<kStop>),
    method("TCustomPicShow", "Clear", command<kClear>),
    getter("TCustomPicShow", "Busy", picShowState<kBusy>),
    getter("TCustomPicShow", "Empty", picShowState<kEmpty>),
    method("TRichEditViewer", "SetRTFText", setRtfText),
    setter("TRichEditViewer", "RTFText", setRtfText),
    method("TTrackBar", "SetTick", setTick),
    method("TShape", "StyleChanged", styleChanged),
    routine("LoadPicShowPicsAnim", loadPicShowPicsAnim),
    routine("SplashScreen", splashScreen),
    routine("DrawTiled", drawTiled),
    routine("DrawTransparent", drawTransparent),
};

} // namespace

std::span<const BindingRow> packBindings()
{
    return kRows;
}

} // namespace player
