// The window members of controls, forms, the application and the screen: handles, alignment,
// scaling and scrolling, dragging, canvases of controls, the list and combo box helpers that ask the
// view, the form's picture and printing, help, hints and the system fonts.
//
// Window handles. Linux has no window handles to give a script, so the runtime gives each control,
// form and the application an opaque number of its own on first use: never 0, the same for as long
// as the object lives, never given to another object in the same run. Scripts may compare and pass
// them on (to CopyWindowTo, for instance); they name nothing in the system.
#include "components/component_view.h"
#include "components/form_view.h"
#include "components/picture_data.h"
#include "components/view_look.h"
#include "pascal/runtime_error.h"
#include "platform/text_encoding.h"
#include "player/bindings/app_objects.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/graphics_objects.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"
#include "vcl/class_registry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextEdit>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <map>

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

int num(const HostCall& c, int i)
{
    return static_cast<int>(std::clamp<std::int64_t>(c.arg(i).asInt(), -1000000000, 1000000000));
}

// ---- handles

std::int64_t handleOf(const void* object)
{
    static std::map<const void*, std::int64_t> handles;
    static std::int64_t next = 0x10000;
    auto [it, made] = handles.emplace(object, 0);
    if (made) {
        it->second = next;
        next += 4;
    }
    return it->second;
}

// A component gone and its address used again must not inherit the old number: the handle is kept
// with the script object of the component, which lives as long as the component.
void controlHandle(Runtime&, HostCall& c)
{
    componentSelf(c);
    c.result = Value::integer(handleOf(c.object()));
}

// ---- state the model does not keep, per component

struct ControlState {
    int alignDisabled = 0;
    bool doubleBuffered = false;
    bool dragging = false;
    bool modified = false;
    bool dropTarget = false;
};

ControlState& stateOf(const HostCall& c)
{
    // Keyed by the component's script object, which lives as long as the component.
    static std::map<const pascal::HostObject*, ControlState> states;
    componentSelf(c);
    return states[c.object()];
}

components::ComponentView* viewOf(Runtime& rt, const vcl::Component& c)
{
    return dynamic_cast<components::ComponentView*>(rt.host().widgetOf(c));
}

// ---- TControl: dragging and messages

void beginDrag(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    ControlState& s = stateOf(c);
    if (s.dragging)
        return;
    s.dragging = true;
    std::vector<Value> args{Value::nilObject()};
    rt.fire(self, "OnStartDrag", args);
}

void endDrag(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    ControlState& s = stateOf(c);
    if (!s.dragging)
        return;
    s.dragging = false;
    // Dropped or not, no target took it: the class library reports a nil target at 0, 0.
    std::vector<Value> args{Value::nilObject(), Value::integer(0), Value::integer(0)};
    rt.fire(self, "OnEndDrag", args);
}

void dragging(Runtime&, HostCall& c)
{
    c.result = Value::boolean(stateOf(c).dragging);
}

// Perform sends a window message to the control. The runtime's controls answer the messages that
// have a meaning here (close, repaint, enable, show); any other message gets 0, as a window's default
// handling answers messages it does not know.
void perform(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const std::int64_t msg = c.arg(0).asInt();
    const std::int64_t wparam = c.arg(1).asInt();
    constexpr std::int64_t kWmShowWindow = 0x18, kWmEnable = 0x0A, kWmPaint = 0x0F, kWmClose = 0x10;
    switch (msg) {
    case kWmClose:
        if (!self.owner())
            rt.host().closeForm(self);
        break;
    case kWmPaint:
        if (QWidget* w = rt.host().widgetOf(self))
            w->repaint();
        break;
    case kWmEnable:
        self.setBoolean("Enabled", wparam != 0);
        break;
    case kWmShowWindow:
        if (self.owner())
            self.setBoolean("Visible", wparam != 0);
        else if (wparam != 0)
            rt.host().showForm(self);
        else
            rt.host().hideForm(self);
        break;
    default:
        break;
    }
    c.result = Value::integer(0);
}

// ---- TWinControl

bool isControl(const vcl::Component& c)
{
    return !c.classInfo().tile;
}

// The topmost child control under a point of the client area (visible; enabled unless allowed).
void controlAtPos(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const std::int64_t x = recordField(c.arg(0), 0), y = recordField(c.arg(0), 1);
    const bool allowDisabled = c.arg(1).asBool();
    const auto& kids = self.controls();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const vcl::Component& k = **it;
        if (!isControl(k) || !k.boolean("Visible") || (!allowDisabled && !k.boolean("Enabled")))
            continue;
        const std::int64_t l = k.integer("Left"), t = k.integer("Top");
        if (x >= l && y >= t && x < l + k.integer("Width") && y < t + k.integer("Height")) {
            c.result = rt.objects().objectOf(*it);
            return;
        }
    }
    c.result = Value::nilObject();
}

// Alignment is kept by the views at every change; DisableAlign defers nothing visible, and
// EnableAlign (the last one) and Realign lay the form out again.
void realign(Runtime& rt, HostCall& c)
{
    if (components::ComponentView* v = viewOf(rt, componentSelf(c)))
        v->formView().relayout();
}
void disableAlign(Runtime&, HostCall& c)
{
    ++stateOf(c).alignDisabled;
}
void enableAlign(Runtime& rt, HostCall& c)
{
    ControlState& s = stateOf(c);
    if (s.alignDisabled > 0 && --s.alignDisabled == 0)
        realign(rt, c);
}

void handleAllocated(Runtime& rt, HostCall& c)
{
    c.result = Value::boolean(rt.host().widgetOf(componentSelf(c)) != nullptr);
}
void handleNeeded(Runtime&, HostCall& c)
{
    componentSelf(c); // the views are made with the form
}

std::int64_t scaled(std::int64_t v, std::int64_t m, std::int64_t d)
{
    return static_cast<std::int64_t>(std::llround(static_cast<double>(v) * m / d));
}

void scaleFont(vcl::Component& c, std::int64_t m, std::int64_t d)
{
    const vcl::PropInfo* pf = c.classInfo().findProperty("ParentFont");
    if (!c.classInfo().findProperty("Font") || (pf && c.boolean("ParentFont")))
        return;
    c.setInteger("Font.Height", scaled(c.integer("Font.Height"), m, d));
}

void scaleChildren(vcl::Component& parent, std::int64_t m, std::int64_t d)
{
    for (vcl::Component* k : parent.controls()) {
        if (!isControl(*k))
            continue;
        const std::int64_t l = k->integer("Left"), t = k->integer("Top");
        const std::int64_t w = k->integer("Width"), h = k->integer("Height");
        k->setInteger("Left", scaled(l, m, d));
        k->setInteger("Top", scaled(t, m, d));
        k->setInteger("Width", scaled(l + w, m, d) - scaled(l, m, d));
        k->setInteger("Height", scaled(t + h, m, d) - scaled(t, m, d));
        scaleFont(*k, m, d);
        scaleChildren(*k, m, d);
    }
}

// ScaleBy(M, D): the control's size, its children's bounds and the fonts of its own, times M / D.
void scaleBy(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const std::int64_t m = c.arg(0).asInt(), d = c.arg(1).asInt();
    if (d == 0 || m <= 0 || d < 0)
        return;
    const char* w = self.owner() ? "Width" : "ClientWidth";
    const char* h = self.owner() ? "Height" : "ClientHeight";
    self.setInteger(w, scaled(self.integer(w), m, d));
    self.setInteger(h, scaled(self.integer(h), m, d));
    scaleFont(self, m, d);
    scaleChildren(self, m, d);
}

// ScrollBy(DX, DY): the contents move by the distance.
void scrollBy(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const std::int64_t dx = c.arg(0).asInt(), dy = c.arg(1).asInt();
    for (vcl::Component* k : self.controls()) {
        if (!isControl(*k))
            continue;
        k->setInteger("Left", k->integer("Left") + dx);
        k->setInteger("Top", k->integer("Top") + dy);
    }
}

// The brush of a windowed control: its Color (and a style the control paints with).
class ControlBrush final : public ModelObject {
public:
    explicit ControlBrush(pascal::ObjectRef control)
        : m_control(std::move(control)), m_own(*vcl::classes().findClass("TBrush"))
    {}
    std::string_view className() const override { return "TBrush"; }
    void scriptFree() override {}
    const vcl::ClassInfo& modelClass() const override { return m_own.modelClass(); }
    vcl::Value read(const vcl::PropInfo& prop) const override
    {
        if (prop.name == "Color" && hasColor())
            return control().value("Color");
        return m_own.read(prop);
    }
    void write(const vcl::PropInfo& prop, const vcl::Value& value) override
    {
        if (prop.name == "Color" && hasColor())
            control().setValue("Color", value);
        else
            m_own.write(prop, value);
    }
    vcl::Component* component() const override { return nullptr; }
    std::string path() const override { return {}; }

private:
    vcl::Component& control() const { return static_cast<ComponentObject*>(m_control.get())->get(); }
    bool hasColor() const { return control().classInfo().findProperty("Color") != nullptr; }

    pascal::ObjectRef m_control;
    OwnPersistentObject m_own;
};

void brush(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    c.result = rt.childOf(self, "Brush", [](pascal::ObjectRef owner) { return new ControlBrush(owner); });
}

void doubleBuffered(Runtime&, HostCall& c)
{
    c.result = Value::boolean(stateOf(c).doubleBuffered);
}
// Every view is drawn through a buffer already; the flag is kept for scripts that read it back.
void setDoubleBuffered(Runtime&, HostCall& c)
{
    stateOf(c).doubleBuffered = c.arg(0).asBool();
}

// ---- canvases of controls: drawing on a control's surface. The picture starts as the control looks
// now and is shown over it (under the children of a form) as soon as something is drawn.

class CanvasLayer : public QWidget {
public:
    CanvasLayer(QWidget* parent, PictureObject* picture) : QWidget(parent), m_picture(picture)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(parent->rect());
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_picture->canvasImage(size()));
    }

private:
    PictureObject* m_picture; // kept alive by the canvas, which the run keeps with the component
};

pascal::Value controlCanvas(Runtime& rt, vcl::Component& control, bool underChildren)
{
    return rt.childOf(control, "Canvas", [&](pascal::ObjectRef) -> pascal::HostObject* {
        QWidget* view = rt.host().widgetOf(control);
        // A form's surface is its view inside the window.
        if (view && !control.owner() && !dynamic_cast<components::FormView*>(view))
            view = view->findChild<components::FormView*>();
        QSize size(static_cast<int>(control.integer(control.owner() ? "Width" : "ClientWidth")),
                   static_cast<int>(control.integer(control.owner() ? "Height" : "ClientHeight")));
        if (view)
            size = view->size();
        auto* picture = new PictureObject(components::GraphicData::Bitmap, "TBitmap");
        pascal::ObjectRef keep(picture);
        QImage& surface = picture->canvasImage(size.expandedTo(QSize(1, 1)));
        if (view) {
            // The surface starts as the control looks: its background without the children.
            QPainter p(&surface);
            p.fillRect(surface.rect(), components::toQColor(control.classInfo().findProperty("Color")
                                                                ? control.integer("Color")
                                                                : 0x8000000F));
            auto* layer = new CanvasLayer(view, picture);
            if (underChildren)
                layer->lower();
            else
                layer->raise();
            QPointer<QWidget> guard(layer);
            picture->setChangeListener([guard] {
                if (guard)
                    guard->update();
            });
        }
        return canvasOn(keep, size).asObject();
    });
}

void paintBoxCanvas(Runtime& rt, HostCall& c)
{
    c.result = controlCanvas(rt, componentSelf(c), false);
}
void formCanvas(Runtime& rt, HostCall& c)
{
    c.result = controlCanvas(rt, componentSelf(c), true);
}

// ---- TCustomEdit.Modified: whether the user changed the text since it was last set

void modified(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    bool m = stateOf(c).modified;
    if (QWidget* v = rt.host().widgetOf(self)) {
        if (auto* e = v->findChild<QLineEdit*>())
            m = m || e->isModified();
        else if (auto* t = v->findChild<QPlainTextEdit*>())
            m = m || t->document()->isModified();
        else if (auto* r = v->findChild<QTextEdit*>())
            m = m || r->document()->isModified();
    }
    c.result = Value::boolean(m);
}
void setModified(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const bool m = c.arg(0).asBool();
    stateOf(c).modified = m;
    if (QWidget* v = rt.host().widgetOf(self)) {
        if (auto* e = v->findChild<QLineEdit*>())
            e->setModified(m);
        else if (auto* t = v->findChild<QPlainTextEdit*>())
            t->document()->setModified(m);
        else if (auto* r = v->findChild<QTextEdit*>())
            r->document()->setModified(m);
    }
}

// ---- combo boxes

QComboBox* comboOf(Runtime& rt, const vcl::Component& c)
{
    QWidget* v = rt.host().widgetOf(c);
    return v ? v->findChild<QComboBox*>() : nullptr;
}
void droppedDown(Runtime& rt, HostCall& c)
{
    QComboBox* box = comboOf(rt, componentSelf(c));
    c.result = Value::boolean(box && box->view() && box->view()->isVisible());
}
void setDroppedDown(Runtime& rt, HostCall& c)
{
    QComboBox* box = comboOf(rt, componentSelf(c));
    if (!box)
        return;
    if (c.arg(0).asBool())
        box->showPopup();
    else
        box->hidePopup();
}
void comboCanvas(Runtime& rt, HostCall& c)
{
    c.result = controlCanvas(rt, componentSelf(c), false);
}

// ---- list boxes: positions from the view's list, or from ItemHeight without one

QListWidget* listOf(Runtime& rt, const vcl::Component& c)
{
    QWidget* v = rt.host().widgetOf(c);
    return v ? v->findChild<QListWidget*>() : nullptr;
}

std::size_t itemCountOf(Runtime& rt, vcl::Component& c)
{
    return rt.stringsOf(c, "Items").objectAs<StringsObject>()->count();
}

int itemHeight(const vcl::Component& c)
{
    return static_cast<int>(std::max<std::int64_t>(1, c.integer("ItemHeight")));
}

void listCount(Runtime& rt, HostCall& c)
{
    c.result = Value::integer(static_cast<std::int64_t>(itemCountOf(rt, componentSelf(c))));
}

int topIndexOf(Runtime& rt, vcl::Component& self)
{
    if (QListWidget* l = listOf(rt, self)) {
        const QModelIndex i = l->indexAt(QPoint(1, 1));
        return i.isValid() ? i.row() : 0;
    }
    return 0;
}

void topIndex(Runtime& rt, HostCall& c)
{
    c.result = Value::integer(topIndexOf(rt, componentSelf(c)));
}
void setTopIndex(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    QListWidget* l = listOf(rt, self);
    const int i = num(c, 0);
    if (l && i >= 0 && i < l->count())
        l->scrollToItem(l->item(i), QAbstractItemView::PositionAtTop);
}

// ItemAtPos(Pos, Existing): the item under a point; with Existing, -1 below the last item, else the
// index one past it.
void itemAtPos(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const int x = static_cast<int>(recordField(c.arg(0), 0)), y = static_cast<int>(recordField(c.arg(0), 1));
    const bool existing = c.arg(1).asBool();
    const int count = static_cast<int>(itemCountOf(rt, self));
    int index = -1;
    if (QListWidget* l = listOf(rt, self)) {
        const QPoint at = l->viewport()->mapFrom(l->parentWidget(), QPoint(x, y));
        const QModelIndex i = l->indexAt(at);
        index = i.isValid() ? i.row() : -1;
        if (index < 0 && at.y() >= 0 && l->rect().contains(l->viewport()->mapTo(l, at)))
            index = existing ? -1 : count;
    } else if (y >= 0 && x >= 0) {
        index = y / itemHeight(self);
        if (index >= count)
            index = existing ? -1 : count;
    }
    c.result = Value::integer(index);
}

// ItemRect(Index): the item's rectangle in the list's client area.
void itemRect(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const int index = num(c, 0);
    if (QListWidget* l = listOf(rt, self); l && index >= 0 && index < l->count()) {
        const QRect r = l->visualItemRect(l->item(index)).translated(l->viewport()->pos());
        c.result = makeRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        return;
    }
    const int h = itemHeight(self);
    const std::int64_t width = self.integer("Width");
    const int top = (index - topIndexOf(rt, self)) * h;
    c.result = makeRect(0, top, width, top + h);
}

void listCanvas(Runtime& rt, HostCall& c)
{
    c.result = controlCanvas(rt, componentSelf(c), false);
}

// ---- TForm

// DefocusControl(Control, Removing): the focus leaves the control (and whatever inside it has it)
// for the form itself.
void defocusControl(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    vcl::Component* control = rt.objects().componentOf(c.arg(0));
    if (!control)
        return;
    if (rt.host().hasFocus(*control))
        if (QWidget* w = rt.host().widgetOf(self))
            w->setFocus(Qt::OtherFocusReason);
    if (vcl::Component* active = self.referenced("ActiveControl");
        active && (active == control || control->isParentOf(*active)))
        self.setValue("ActiveControl", vcl::Value());
}

QImage formImage(Runtime& rt, vcl::Component& form)
{
    QWidget* w = rt.host().widgetOf(form);
    if (w) {
        if (auto* fv = w->findChild<components::FormView*>())
            return fv->snapshot();
        if (auto* fv = dynamic_cast<components::FormView*>(w))
            return fv->snapshot();
    }
    // Without windows: a form view drawn for the occasion.
    components::FormView view(form, components::ViewMode::Run);
    return view.snapshot();
}

void getFormImage(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const vcl::ClassInfo* bitmap = vcl::classes().findClass("TBitmap");
    Value result = bitmap ? makeGraphicObject(rt, *bitmap) : Value::nilObject();
    auto* pic = result.objectAs<PictureObject>();
    if (!pic)
        throw RuntimeError("TForm.GetFormImage: no bitmap class");
    pic->store(components::encodePicture(formImage(rt, self), components::GraphicData::Bitmap));
    c.result = result;
}

// Print: the form's picture on the default printer, as large as the page allows with its proportions
// kept (the class library's poProportional).
void printForm(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw RuntimeError("There is no default printer currently selected");
    const QImage image = formImage(rt, self);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(self.text("Caption")));
    QPainter p;
    if (!p.begin(&printer))
        throw RuntimeError("Printing in progress failed");
    const QRect page = p.viewport();
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    p.drawImage(QRect(page.topLeft(), size), image);
    p.end();
}

// The runtime shows one window per form and has no multiple-document windows: a form that is not
// such a parent window has no child windows to arrange or step through, which is what these do then.
void mdiNothing(Runtime&, HostCall& c)
{
    componentSelf(c);
}

void dropTarget(Runtime&, HostCall& c)
{
    c.result = Value::boolean(stateOf(c).dropTarget);
}
void setDropTarget(Runtime& rt, HostCall& c)
{
    const bool on = c.arg(0).asBool();
    stateOf(c).dropTarget = on;
    if (QWidget* w = rt.host().widgetOf(componentSelf(c)))
        w->setAcceptDrops(on);
}

// ---- TApplication

ApplicationObject& app(const HostCall& c)
{
    auto* a = dynamic_cast<ApplicationObject*>(c.object());
    if (!a)
        throw RuntimeError("Invalid type cast");
    return *a;
}

void appBringToFront(Runtime& rt, HostCall& c)
{
    app(c);
    if (QWidget* w = rt.host().widgetOf(rt.form())) {
        w->raise();
        w->activateWindow();
    }
}
void hideHint(Runtime&, HostCall& c)
{
    app(c);
    QToolTip::hideText();
}
// Waits for the next event and handles it (the idle handler runs when nothing else is there).
void handleMessage(Runtime& rt, HostCall& c)
{
    app(c);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 200);
    rt.host().processMessages();
}

// Help opens the application's HelpFile with the desktop's handler: a page of HTML help at the
// anchor of the topic (context number or keyword). False without a help file.
bool openHelp(const ApplicationObject& a, const std::string& topic)
{
    if (a.helpFile.empty())
        return false;
    const QFileInfo info(QString::fromStdString(a.helpFile));
    QUrl url = info.exists() ? QUrl::fromLocalFile(info.absoluteFilePath())
                             : QUrl::fromUserInput(QString::fromStdString(a.helpFile));
    if (!topic.empty() && (info.suffix().startsWith("htm", Qt::CaseInsensitive)))
        url.setFragment(QString::fromStdString(topic));
    return QDesktopServices::openUrl(url);
}
void helpContext(Runtime&, HostCall& c)
{
    c.result = Value::boolean(openHelp(app(c), std::to_string(c.arg(0).asInt())));
}
void helpJump(Runtime&, HostCall& c)
{
    c.result = Value::boolean(openHelp(app(c), c.arg(0).asString()));
}
// HelpCommand(Command, Data): HELP_QUIT (2) closes nothing here and succeeds; HELP_CONTEXT (1) and
// HELP_CONTEXTPOPUP (8) open the topic Data; anything else opens the help file.
void helpCommand(Runtime&, HostCall& c)
{
    const ApplicationObject& a = app(c);
    const std::int64_t command = c.arg(0).asInt();
    if (command == 2) {
        c.result = Value::boolean(true);
        return;
    }
    const bool topic = command == 1 || command == 8;
    c.result = Value::boolean(openHelp(a, topic ? std::to_string(c.arg(1).asInt()) : std::string()));
}

void appHandle(Runtime&, HostCall& c)
{
    ApplicationObject& a = app(c);
    c.result = Value::integer(a.handle ? a.handle : handleOf(&a));
}
void setAppHandle(Runtime&, HostCall& c)
{
    app(c).handle = c.arg(0).asInt();
}

template <auto Member> void appGet(Runtime&, HostCall& c)
{
    const auto& v = app(c).*Member;
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, bool>)
        c.result = Value::boolean(v);
    else if constexpr (std::is_same_v<T, std::string>)
        c.result = Value::string(v);
    else
        c.result = Value::integer(v);
}
template <auto Member> void appSet(Runtime&, HostCall& c)
{
    auto& v = app(c).*Member;
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, bool>)
        v = c.arg(0).asBool();
    else if constexpr (std::is_same_v<T, std::string>)
        v = c.arg(0).asString();
    else
        v = c.arg(0).asInt();
}
void setHintColor(Runtime& rt, HostCall& c)
{
    appSet<&ApplicationObject::hintColor>(rt, c);
    QPalette p = QToolTip::palette();
    p.setColor(QPalette::ToolTipBase, components::toQColor(app(c).hintColor));
    QToolTip::setPalette(p);
}

// ---- TScreen

ScreenObject& scr(const HostCall& c)
{
    auto* s = dynamic_cast<ScreenObject*>(c.object());
    if (!s)
        throw RuntimeError("Invalid type cast");
    return *s;
}

// The font list is read from the system each time Fonts is asked; nothing is cached to reset.
void resetFonts(Runtime&, HostCall& c)
{
    scr(c);
}

// Cursors[Index]: the handle of a cursor; the stock cursors (crDefault 0 down to crHandPoint -21 and
// the rest of the class library's) have fixed numbers, a script may register its own.
void cursors(Runtime&, HostCall& c)
{
    ScreenObject& s = scr(c);
    const std::int64_t index = c.arg(0).asInt();
    if (auto it = s.cursors.find(index); it != s.cursors.end()) {
        c.result = Value::integer(it->second);
        return;
    }
    c.result = Value::integer(index <= 0 && index >= -22 ? 0x20000 + (-index) * 4 : 0);
}
void setCursors(Runtime&, HostCall& c)
{
    scr(c).cursors[c.arg(0).asInt()] = c.arg(1).asInt();
}

// The system's fonts as TFont objects of the screen: the desktop's general font for icons and
// menus, its tooltip font for hints.
Value systemFont(pascal::ObjectRef& slot, const QFont& font)
{
    if (!slot.get()) {
        auto* f = new OwnPersistentObject(*vcl::classes().findClass("TFont"));
        vcl::Persistent& p = f->persistent();
        const vcl::ClassInfo& cls = p.classInfo();
        auto set = [&](const char* name, vcl::Value v) {
            if (const vcl::PropInfo* prop = cls.findProperty(name))
                f->write(*prop, v);
        };
        set("Name", vcl::Value::string(font.family().toStdString()));
        const int px = font.pixelSize() > 0 ? font.pixelSize()
                                            : static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
        set("Height", vcl::Value::integerValue(-std::max(1, px)));
        slot = pascal::ObjectRef(f);
    }
    return slot.value();
}
void hintFont(Runtime&, HostCall& c)
{
    c.result = systemFont(scr(c).hintFont, QToolTip::font());
}
void iconFont(Runtime&, HostCall& c)
{
    c.result = systemFont(scr(c).iconFont, QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}
void menuFont(Runtime&, HostCall& c)
{
    c.result = systemFont(scr(c).menuFont, QApplication::font("QMenu"));
}
template <pascal::ObjectRef ScreenObject::*Slot> void setScreenFont(Runtime& rt, HostCall& c)
{
    ScreenObject& s = scr(c);
    if (!(s.*Slot).get()) {
        if constexpr (Slot == &ScreenObject::hintFont)
            hintFont(rt, c);
        else if constexpr (Slot == &ScreenObject::iconFont)
            iconFont(rt, c);
        else
            menuFont(rt, c);
    }
    auto* from = c.arg(0).objectAs<ModelObject>();
    if (!from)
        throw RuntimeError("Invalid property value");
    assignModelObject(*static_cast<ModelObject*>((s.*Slot).get()), *from);
    if constexpr (Slot == &ScreenObject::hintFont) {
        auto* f = static_cast<OwnPersistentObject*>((s.*Slot).get());
        QToolTip::setFont(components::fontFromObject(rt.form(), f->persistent(), 1.0));
    }
}

constexpr BindingRow kRows[] = {
    method("TControl", "BeginDrag", beginDrag),
    method("TControl", "EndDrag", endDrag),
    method("TControl", "Dragging", dragging),
    method("TControl", "Perform", perform),

    method("TWinControl", "ControlAtPos", controlAtPos),
    method("TWinControl", "DisableAlign", disableAlign),
    method("TWinControl", "EnableAlign", enableAlign),
    method("TWinControl", "HandleAllocated", handleAllocated),
    method("TWinControl", "HandleNeeded", handleNeeded),
    method("TWinControl", "Realign", realign),
    method("TWinControl", "ScaleBy", scaleBy),
    method("TWinControl", "ScrollBy", scrollBy),
    getter("TWinControl", "Brush", brush),
    getter("TWinControl", "DoubleBuffered", doubleBuffered),
    setter("TWinControl", "DoubleBuffered", setDoubleBuffered),
    getter("TWinControl", "Handle", controlHandle),

    getter("TCustomEdit", "Modified", modified),
    setter("TCustomEdit", "Modified", setModified),
    getter("TCustomComboBox", "Canvas", comboCanvas),
    getter("TCustomComboBox", "DroppedDown", droppedDown),
    setter("TCustomComboBox", "DroppedDown", setDroppedDown),
    method("TCustomListBox", "ItemAtPos", itemAtPos),
    method("TCustomListBox", "ItemRect", itemRect),
    getter("TCustomListBox", "Canvas", listCanvas),
    getter("TCustomListBox", "Count", listCount),
    getter("TCustomListBox", "TopIndex", topIndex),
    setter("TCustomListBox", "TopIndex", setTopIndex),
    getter("TPaintBox", "Canvas", paintBoxCanvas),

    method("TForm", "DefocusControl", defocusControl),
    method("TForm", "GetFormImage", getFormImage),
    method("TForm", "Print", printForm),
    method("TForm", "ArrangeIcons", mdiNothing),
    method("TForm", "Cascade", mdiNothing),
    method("TForm", "Next", mdiNothing),
    method("TForm", "Previous", mdiNothing),
    method("TForm", "Tile", mdiNothing),
    getter("TForm", "Canvas", formCanvas),
    getter("TForm", "DropTarget", dropTarget),
    setter("TForm", "DropTarget", setDropTarget),

    method("TApplication", "BringToFront", appBringToFront),
    method("TApplication", "CancelHint", hideHint),
    method("TApplication", "HideHint", hideHint),
    method("TApplication", "HandleMessage", handleMessage),
    method("TApplication", "HelpCommand", helpCommand),
    method("TApplication", "HelpContext", helpContext),
    method("TApplication", "HelpJump", helpJump),
    getter("TApplication", "Handle", appHandle),
    setter("TApplication", "Handle", setAppHandle),
    getter("TApplication", "HelpFile", appGet<&ApplicationObject::helpFile>),
    setter("TApplication", "HelpFile", appSet<&ApplicationObject::helpFile>),
    getter("TApplication", "HintColor", appGet<&ApplicationObject::hintColor>),
    setter("TApplication", "HintColor", setHintColor),
    getter("TApplication", "HintHidePause", appGet<&ApplicationObject::hintHidePause>),
    setter("TApplication", "HintHidePause", appSet<&ApplicationObject::hintHidePause>),
    getter("TApplication", "HintPause", appGet<&ApplicationObject::hintPause>),
    setter("TApplication", "HintPause", appSet<&ApplicationObject::hintPause>),
    getter("TApplication", "HintShortPause", appGet<&ApplicationObject::hintShortPause>),
    setter("TApplication", "HintShortPause", appSet<&ApplicationObject::hintShortPause>),
    getter("TApplication", "ShowMainForm", appGet<&ApplicationObject::showMainForm>),
    setter("TApplication", "ShowMainForm", appSet<&ApplicationObject::showMainForm>),

    method("TScreen", "ResetFonts", resetFonts),
    getter("TScreen", "Cursors", cursors),
    setter("TScreen", "Cursors", setCursors),
    getter("TScreen", "HintFont", hintFont),
    setter("TScreen", "HintFont", setScreenFont<&ScreenObject::hintFont>),
    getter("TScreen", "IconFont", iconFont),
    setter("TScreen", "IconFont", setScreenFont<&ScreenObject::iconFont>),
    getter("TScreen", "MenuFont", menuFont),
    setter("TScreen", "MenuFont", setScreenFont<&ScreenObject::menuFont>),
};

} // namespace

std::span<const BindingRow> windowBindings()
{
    return kRows;
}

} // namespace player
