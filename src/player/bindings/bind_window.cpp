// The window members of controls and forms: handles, alignment, scaling and scrolling, dragging,
// canvases of controls, the list and combo box helpers that ask the view, the form's picture and
// printing.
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
#include "player/bindings/binding_table.h"
#include "player/bindings/graphics_objects.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"
#include "vcl/class_registry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextEdit>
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

} // namespace

std::int64_t windowHandle(const void* object)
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

namespace {

std::int64_t handleOf(const void* object)
{
    return windowHandle(object);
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

// ---- TDragObject: what a drag carries; a script may make one for OnStartDrag.
class DragObject final : public pascal::HostObject {
public:
    std::string_view className() const override { return "TDragObject"; }
    bool cancelling = false, imageShown = true;
    std::int64_t pos[2] = {0, 0}, targetPos[2] = {0, 0};
};

DragObject& dragSelf(const HostCall& c)
{
    auto* d = dynamic_cast<DragObject*>(c.object());
    if (!d)
        throw RuntimeError("Invalid type cast");
    return *d;
}
void createDragObject(Runtime&, HostCall& c)
{
    c.result = Value::object(new DragObject);
}
void hideDragImage(Runtime&, HostCall& c)
{
    dragSelf(c).imageShown = false;
}
void showDragImage(Runtime&, HostCall& c)
{
    dragSelf(c).imageShown = true;
}
void cancelling(Runtime&, HostCall& c)
{
    c.result = Value::boolean(dragSelf(c).cancelling);
}
void setCancelling(Runtime&, HostCall& c)
{
    dragSelf(c).cancelling = c.arg(0).asBool();
}
template <bool Target> void dragPos(Runtime&, HostCall& c)
{
    const std::int64_t* p = Target ? dragSelf(c).targetPos : dragSelf(c).pos;
    c.result = makePoint(p[0], p[1]);
}
template <bool Target> void setDragPos(Runtime&, HostCall& c)
{
    std::int64_t* p = Target ? dragSelf(c).targetPos : dragSelf(c).pos;
    p[0] = recordField(c.arg(0), 0);
    p[1] = recordField(c.arg(0), 1);
}
// The image follows the pointer exactly: no offset between the two.
void mouseDelta(Runtime&, HostCall& c)
{
    dragSelf(c);
    c.result = Value::real(0.0);
}

// ---- TControlScrollBar: which bar it is comes from its place in the control.
void scrollBarKind(Runtime&, HostCall& c)
{
    const ModelObject& self = modelSelf(c);
    c.result = Value::integer(self.path().ends_with("VertScrollBar") ? 1 : 0); // sbHorizontal, sbVertical
}
void scrollPos(Runtime& rt, HostCall& c)
{
    ModelObject& self = modelSelf(c);
    const vcl::PropInfo* p = self.modelClass().findProperty("Position");
    c.result = p ? readProperty(rt, self, *p) : Value::integer(0);
}

// ---- TScrollingWinControl: the runtime's forms and scroll boxes take their size from the model and
// have no scroll range to keep; ScrollInView makes sure the control is shown.
void autoRange(Runtime&, HostCall& c)
{
    componentSelf(c);
}
void scrollInView(Runtime& rt, HostCall& c)
{
    componentSelf(c);
    if (vcl::Component* control = rt.objects().componentOf(c.arg(0)))
        if (QWidget* w = rt.host().widgetOf(*control))
            w->raise();
}

// ---- TScrollBar.SetParams(Position, Min, Max): the three at once, the position kept in the range.
void setParams(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const std::int64_t min = c.arg(1).asInt(), max = std::max(min, c.arg(2).asInt());
    self.setInteger("Min", min);
    self.setInteger("Max", max);
    self.setInteger("Position", std::clamp(c.arg(0).asInt(), min, max));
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
        return canvasOn(keep, size);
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

// Count is set only on virtual lists, which the runtime's list boxes are not.
void setListCount(Runtime&, HostCall& c)
{
    componentSelf(c);
    throw RuntimeError("Setting the count is only valid for virtual list boxes");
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

constexpr BindingRow kRows[] = {
    method("TControl", "BeginDrag", beginDrag),
    method("TControl", "EndDrag", endDrag),
    method("TControl", "Dragging", dragging),
    method("TControl", "Perform", perform),

    method("TDragObject", "Create", createDragObject),
    method("TDragObject", "HideDragImage", hideDragImage),
    method("TDragObject", "ShowDragImage", showDragImage),
    getter("TDragObject", "Cancelling", cancelling),
    setter("TDragObject", "Cancelling", setCancelling),
    getter("TDragObject", "DragPos", dragPos<false>),
    setter("TDragObject", "DragPos", setDragPos<false>),
    getter("TDragObject", "DragTargetPos", dragPos<true>),
    setter("TDragObject", "DragTargetPos", setDragPos<true>),
    getter("TDragObject", "MouseDeltaX", mouseDelta),
    getter("TDragObject", "MouseDeltaY", mouseDelta),
    getter("TControlScrollBar", "Kind", scrollBarKind),
    getter("TControlScrollBar", "ScrollPos", scrollPos),
    method("TScrollBar", "SetParams", setParams),
    method("TScrollingWinControl", "DisableAutoRange", autoRange),
    method("TScrollingWinControl", "EnableAutoRange", autoRange),
    method("TScrollingWinControl", "ScrollInView", scrollInView),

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
    setter("TCustomListBox", "Count", setListCount),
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
};

} // namespace

std::span<const BindingRow> windowBindings()
{
    return kRows;
}

} // namespace player
