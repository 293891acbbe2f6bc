// TObject's and TComponent's constructors, and the members of TComponent, TControl and TWinControl
// that the model does not store: ownership and parents, bounds as rectangles, focus, showing.
#include "pascal/runtime_error.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/graphics_objects.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"
#include "vcl/class_registry.h"

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

std::string text(const HostCall& c, int i)
{
    // The argument converted to text.
    return c.arg(i).asString();
}

int num(const HostCall& c, int i)
{
    // Unlike the canvas helper, this does not clamp and simply narrows to int.
    return static_cast<int>(c.arg(i).asInt());
}

// ---- constructors

// TObject.Create and the parameterless constructors of the graphics classes: the class the script
// named decides what is made.
void createObject(Runtime& rt, HostCall& c)
{
    // The checks run in order: a TStrings descendant becomes a string list, a graphics class
    // becomes what makeGraphicObject makes, and any other concrete non-component class becomes a
    // plain persistent object. Unknown names, components and abstract classes all fail.
    const std::string cls(c.className);
    if (vcl::ClassInfo const* info = vcl::classes().findClass(cls)) {
        if (info->inheritsFrom("TStrings")) {
            c.result = Value::object(new StringListObject(&rt));
            return;
        }
        if (Value v = makeGraphicObject(rt, *info); v.asObject()) {
            c.result = v;
            return;
        }
        if (!info->isComponent() && !info->abstract) {
            c.result = Value::object(new OwnPersistentObject(*info));
            return;
        }
    }
    throw RuntimeError(cls + ".Create is not implemented yet");
}

// TComponent.Create(AOwner): a component of the model, owned by AOwner (the form when nil).
void createComponent(Runtime& rt, HostCall& c)
{
    const vcl::ClassInfo* info = vcl::classes().findClass(c.className);
    // Abstract classes, non-components and forms cannot be made this way.
    if (!info || !info->isComponent() || info->abstract || info->inheritsFrom("TCustomForm"))
        throw RuntimeError(std::string(c.className) + ".Create is not implemented yet");
    // A nil owner, or anything that is not a component, falls back to the form.
    vcl::Component* owner = rt.objects().componentOf(c.arg(0));
    if (!owner)
        owner = &rt.form();
    // The owner takes the new component first; only then is it told it was inserted. The script
    // receives its object for the component.
    vcl::Component& made = owner->adopt(vcl::Component::create(*info));
    made.notifyInserted();
    c.result = rt.objects().objectOf(&made);
}

// TObject.Free: what the object stands for goes; the form first runs its OnDestroy handler.
void freeObject(Runtime& rt, HostCall& c)
{
    pascal::HostObject* o = c.object();
    // Only a component with no owner, such as the form, runs OnDestroy first; every object is then
    // freed through its own scriptFree.
    if (auto* co = dynamic_cast<ComponentObject*>(o); co && !co->get().owner())
        rt.fire(co->get(), "OnDestroy");
    o->scriptFree();
}

// ---- TComponent

void findComponent(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    c.result = rt.objects().objectOf(self.findComponent(text(c, 0)));
}

void componentCount(Runtime&, HostCall& c)
{
    c.result = Value::integer(static_cast<std::int64_t>(componentSelf(c).components().size()));
}

void components(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const int i = num(c, 0);
    // A bad index fails with its value in the message, for example "List index out of bounds (5)".
    if (i < 0 || static_cast<std::size_t>(i) >= self.components().size())
        throw RuntimeError("List index out of bounds (" + std::to_string(i) + ")");
    c.result = rt.objects().objectOf(self.components()[static_cast<std::size_t>(i)].get());
}

void componentIndex(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // Answers -1 for a component with no owner; otherwise it is the position in the owner's list.
    int index = -1;
    if (vcl::Component* o = self.owner())
        for (std::size_t i = 0; i < o->components().size(); ++i)
            if (o->components()[i].get() == &self)
                index = static_cast<int>(i);
    c.result = Value::integer(index);
}

void owner(Runtime& rt, HostCall& c)
{
    c.result = rt.objects().objectOf(componentSelf(c).owner());
}

void hasParent(Runtime&, HostCall& c)
{
    c.result = Value::boolean(componentSelf(c).parent() != nullptr);
}

void destroyComponents(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // The owned components are gathered as plain pointers first, so destroying them does not
    // disturb a walk over the owner's own list.
    std::vector<vcl::Component*> all;
    for (const auto& owned : self.components())
        all.push_back(owned.get());
    vcl::Component::destroy(all);
}

// ---- TControl

void bringToFront(Runtime&, HostCall& c)
{
    componentSelf(c).bringToFront();
}

void sendToBack(Runtime&, HostCall& c)
{
    componentSelf(c).sendToBack();
}

void showControl(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // A component with no owner (a form) is shown or hidden by the host. Any other just has
    // Visible changed, here and in Hide below.
    if (!self.owner())
        rt.host().showForm(self);
    else
        self.setBoolean("Visible", true);
}

void hideControl(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    if (!self.owner())
        rt.host().hideForm(self);
    else
        self.setBoolean("Visible", false);
}

// The views repaint what the model changes; a request to repaint now lets them do it.
void repaint(Runtime& rt, HostCall& c)
{
    // Only checks that the object is a component, then lets pending events run so the views can
    // repaint.
    componentSelf(c);
    rt.host().processMessages();
}

void setBounds(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // Each bound is written as a separate property, in the order Left, Top, Width, Height.
    self.setInteger("Left", c.arg(0).asInt());
    self.setInteger("Top", c.arg(1).asInt());
    self.setInteger("Width", c.arg(2).asInt());
    self.setInteger("Height", c.arg(3).asInt());
}

void boundsRect(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const std::int64_t l = self.integer("Left"), t = self.integer("Top");
    // Right and Bottom are exclusive: Left 10 and Width 50 give Right 60.
    c.result = makeRect(l, t, l + self.integer("Width"), t + self.integer("Height"));
}

void setBoundsRect(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    const Value& r = c.arg(0);
    self.setInteger("Left", recordField(r, 0));
    self.setInteger("Top", recordField(r, 1));
    // The inverse of BoundsRect: Rect(10, 20, 60, 45) sets Width 50 and Height 25.
    self.setInteger("Width", recordField(r, 2) - recordField(r, 0));
    self.setInteger("Height", recordField(r, 3) - recordField(r, 1));
}

void clientRect(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // Always based at (0, 0), with the size taken from ClientWidth and ClientHeight.
    c.result = makeRect(0, 0, self.integer("ClientWidth"), self.integer("ClientHeight"));
}

void clientOrigin(Runtime& rt, HostCall& c)
{
    int x = 0, y = 0;
    // The host supplies the client area's screen origin; the point conversions below add it to or
    // subtract it from the X and Y fields.
    rt.host().screenOrigin(componentSelf(c), x, y);
    c.result = makePoint(x, y);
}

void clientToScreen(Runtime& rt, HostCall& c)
{
    int x = 0, y = 0;
    rt.host().screenOrigin(componentSelf(c), x, y);
    c.result = makePoint(recordField(c.arg(0), 0) + x, recordField(c.arg(0), 1) + y);
}

void screenToClient(Runtime& rt, HostCall& c)
{
    int x = 0, y = 0;
    rt.host().screenOrigin(componentSelf(c), x, y);
    c.result = makePoint(recordField(c.arg(0), 0) - x, recordField(c.arg(0), 1) - y);
}

void getTextLen(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // Only edits that have a Text property are measured by Text; every other control is measured
    // by Caption.
    const char* prop = self.classInfo().findProperty("Text") && self.classInfo().inheritsFrom("TCustomEdit")
                           ? "Text"
                           : "Caption";
    // The count is the size of the stored std::string, so it counts bytes.
    c.result = Value::integer(static_cast<std::int64_t>(self.text(prop).size()));
}

void dragging(Runtime&, HostCall& c)
{
    // Only checks the object is a component; a control is never reported as dragging.
    componentSelf(c);
    c.result = Value::boolean(false);
}

void parent(Runtime& rt, HostCall& c)
{
    c.result = rt.objects().objectOf(componentSelf(c).parent());
}

void setParent(Runtime& rt, HostCall& c)
{
    // The argument is resolved to a component before being set as the parent.
    componentSelf(c).setParent(rt.objects().componentOf(c.arg(0)));
}

// ---- TWinControl

bool showing(const vcl::Component& control)
{
    // Walks from the control up through its parents. Any owned component with Visible false makes
    // it hidden, while an ownerless one (the form) is not judged by Visible.
    for (const vcl::Component* p = &control; p; p = p->parent())
        if (!p->boolean("Visible") && p->owner())
            return false;
    return true;
}

void canFocus(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // Only windowed controls can take focus. The control and each owned parent must be both
    // Visible and Enabled, and the walk stops at the first ownerless one.
    bool ok = self.isWinControl();
    for (const vcl::Component* p = &self; ok && p && p->owner(); p = p->parent())
        ok = p->boolean("Visible") && p->boolean("Enabled");
    c.result = Value::boolean(ok);
}

void focused(Runtime& rt, HostCall& c)
{
    c.result = Value::boolean(rt.host().hasFocus(componentSelf(c)));
}

void setFocus(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // Requires the control to be showing and itself Enabled; otherwise the call fails with the
    // class library's message.
    if (!showing(self) || !self.boolean("Enabled"))
        throw RuntimeError("Cannot focus a disabled or invisible window");
    rt.host().setFocus(self);
}

void containsControl(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    vcl::Component* other = rt.objects().componentOf(c.arg(0));
    // A control counts as containing itself; a nil or non-component argument answers false.
    c.result = Value::boolean(other && (other == &self || self.isParentOf(*other)));
}

// The controls inside a control as scripts know them: the design-time tiles of non-visual
// components (a timer) are components at run time, not controls.
std::vector<vcl::Component*> controlsOf(const vcl::Component& parent)
{
    // Drops every component whose class is a design-time tile, so ControlCount and Controls agree
    // on the same list and indexing.
    std::vector<vcl::Component*> out;
    for (vcl::Component* c : parent.controls())
        if (!c->classInfo().tile)
            out.push_back(c);
    return out;
}

void controlCount(Runtime&, HostCall& c)
{
    c.result = Value::integer(static_cast<std::int64_t>(controlsOf(componentSelf(c)).size()));
}

void controls(Runtime& rt, HostCall& c)
{
    const std::vector<vcl::Component*> all = controlsOf(componentSelf(c));
    const int i = num(c, 0);
    // Indexes the filtered list, not the raw controls, and fails with the index in the message
    // when it is out of range.
    if (i < 0 || static_cast<std::size_t>(i) >= all.size())
        throw RuntimeError("List index out of bounds (" + std::to_string(i) + ")");
    c.result = rt.objects().objectOf(all[static_cast<std::size_t>(i)]);
}

void showingProp(Runtime&, HostCall& c)
{
    c.result = Value::boolean(showing(componentSelf(c)));
}

void insertControl(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    // An argument that is not a component is ignored.
    if (vcl::Component* child = rt.objects().componentOf(c.arg(0)))
        child->setParent(&self);
}

void removeControl(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    vcl::Component* child = rt.objects().componentOf(c.arg(0));
    // Only a child whose parent is this control is detached; anything else is left as it is.
    if (child && child->parent() == &self)
        child->setParent(nullptr);
}

// ---- points and rectangles

void point(Runtime&, HostCall& c)
{
    // These build TPoint and TRect records from their integer arguments.
    c.result = makePoint(c.arg(0).asInt(), c.arg(1).asInt());
}
void rect(Runtime&, HostCall& c)
{
    c.result = makeRect(c.arg(0).asInt(), c.arg(1).asInt(), c.arg(2).asInt(), c.arg(3).asInt());
}
void bounds(Runtime&, HostCall& c)
{
    const std::int64_t l = c.arg(0).asInt(), t = c.arg(1).asInt();
    // Bounds turns Left, Top, Width, Height into an exclusive rectangle: Bounds(10, 20, 50, 25)
    // gives (10, 20, 60, 45).
    c.result = makeRect(l, t, l + c.arg(2).asInt(), t + c.arg(3).asInt());
}

// Invalidate, Refresh, Repaint and Update all share one handler, and TFont, TPen and TBrush Create
// go through the same constructor as TObject.
constexpr BindingRow kRows[] = {
    routine("Point", point),
    routine("Rect", rect),
    routine("Bounds", bounds),
    method("TObject", "Create", createObject),
    method("TObject", "Free", freeObject),
    method("TFont", "Create", createObject),
    method("TPen", "Create", createObject),
    method("TBrush", "Create", createObject),
    method("TComponent", "Create", createComponent),
    method("TComponent", "FindComponent", findComponent),
    method("TComponent", "DestroyComponents", destroyComponents),
    method("TComponent", "HasParent", hasParent),
    getter("TComponent", "Components", components),
    getter("TComponent", "ComponentCount", componentCount),
    getter("TComponent", "ComponentIndex", componentIndex),
    getter("TComponent", "Owner", owner),

    method("TControl", "BringToFront", bringToFront),
    method("TControl", "SendToBack", sendToBack),
    method("TControl", "Show", showControl),
    method("TControl", "Hide", hideControl),
    method("TControl", "Invalidate", repaint),
    method("TControl", "Refresh", repaint),
    method("TControl", "Repaint", repaint),
    method("TControl", "Update", repaint),
    method("TControl", "SetBounds", setBounds),
    method("TControl", "ClientToScreen", clientToScreen),
    method("TControl", "ScreenToClient", screenToClient),
    method("TControl", "GetTextLen", getTextLen),
    method("TControl", "Dragging", dragging),
    getter("TControl", "BoundsRect", boundsRect),
    setter("TControl", "BoundsRect", setBoundsRect),
    getter("TControl", "ClientRect", clientRect),
    getter("TControl", "ClientOrigin", clientOrigin),
    getter("TControl", "Parent", parent),
    setter("TControl", "Parent", setParent),

    method("TWinControl", "CanFocus", canFocus),
    method("TWinControl", "Focused", focused),
    method("TWinControl", "SetFocus", setFocus),
    method("TWinControl", "ContainsControl", containsControl),
    method("TWinControl", "InsertControl", insertControl),
    method("TWinControl", "RemoveControl", removeControl),
    getter("TWinControl", "ControlCount", controlCount),
    getter("TWinControl", "Controls", controls),
    getter("TWinControl", "Showing", showingProp),
};

} // namespace

std::span<const BindingRow> componentBindings()
{
    return kRows;
}

} // namespace player
