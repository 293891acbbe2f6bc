// The form view: building the view tree, following the model, layout and lookups.
#include "components/form_view.h"

#include "components/view_factory.h"
#include "components/view_look.h"
#include "platform/errors.h"
#include "vcl/class_registry.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>

namespace components {
namespace {

// Bounds the views accept from the model: what a form can sensibly hold, whatever a file says.
constexpr std::int64_t kMinCoord = -32768;
// Together with kMinCoord, this bounds any Left or Top read from the model to the 16-bit signed
// range before layout arithmetic.
constexpr std::int64_t kMaxCoord = 32767;
// Sizes also stop at zero from below (clampSize), so a negative Width is laid out as 0.
constexpr std::int64_t kMaxSize = 32767;
// The largest client area a form view takes (and so the largest snapshot).
constexpr int kMaxFormSide = 4096;

// For example, 40000 becomes 32767 and -50000 becomes -32768.
int clampCoord(std::int64_t v)
{
    return static_cast<int>(std::clamp(v, kMinCoord, kMaxCoord));
}

int clampSize(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, kMaxSize));
}

// "Font.Color" gives "Font"; a path without a dot is returned whole, because find gives npos and
// substr then takes the rest.
std::string_view headOf(std::string_view path)
{
    return path.substr(0, path.find('.'));
}

// Names are compared with ASCII case folded by OR-ing 0x20 into both characters, so "left" matches
// "Left".
bool isOneOf(std::string_view s, std::initializer_list<std::string_view> names)
{
    for (std::string_view n : names)
        if (s.size() == n.size() && std::equal(s.begin(), s.end(), n.begin(),
                                               [](char a, char b) { return (a | 0x20) == (b | 0x20); }))
            return true;
    return false;
}

// A change to any of these moves or shows the control, so the parent is laid out again instead of
// the view re-reading the property.
bool isGeometry(std::string_view head)
{
    return isOneOf(head, {"Left", "Top", "Width", "Height", "Align", "Anchors", "Visible", "Constraints",
                          "ClientWidth", "ClientHeight", "AutoSize"});
}

// Properties of a container that change the area its children are laid out in.
bool changesClientArea(std::string_view head)
{
    // Font is here because a group box reserves room for its caption's font height.
    return isOneOf(head, {"BorderWidth", "BevelWidth", "BevelInner", "BevelOuter", "BorderStyle", "Ctl3D",
                          "PageIndex", "ActivePage", "Font", "ParentFont", "Caption"});
}

bool hasProperty(const vcl::Component& c, std::string_view name)
{
    // A property counts as present when the class declares it; the component's own value plays no
    // part.
    return c.classInfo().findProperty(name) != nullptr;
}

bool isPage(const vcl::Component& c)
{
    // Pages are found by class inheritance, so classes derived from TPage are laid out as pages
    // too.
    return c.classInfo().inheritsFrom("TPage");
}

int roundScaled(double v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace

FormView::FormView(vcl::Component& form, ViewMode mode, QWidget* parent)
    : ComponentView(form, this, parent), m_mode(mode)
{
    // Throws platform::Error for a component that is not a form. A Scaled form with PixelsPerInch
    // in 24..960, other than 96, maps model units to pixels by 96/ppi: at 120 ppi the scale is
    // 0.8, so a control 100 units wide is 80 pixels wide. Otherwise m_scale keeps its initial
    // value.
    if (!form.classInfo().inheritsFrom("TCustomForm"))
        throw platform::Error(form.classInfo().name + " is not a form");
    const std::int64_t ppi = form.integer("PixelsPerInch");
    if (form.boolean("Scaled") && ppi >= 24 && ppi <= 960 && ppi != 96)
        m_scale = 96.0 / static_cast<double>(ppi);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The form's own look comes first, then the views of the controls (each needs its parent's
    // view), the tiles, a layout sized to the model, and the tab chain over the finished views;
    // the form starts observing the model only once the tree is complete.
    refresh();
    buildChildren(form);
    placeTiles();
    relayout();
    applyTabOrder();
    form.addObserver(this);
}

FormView::~FormView()
{
    // Observing stops before the child views are deleted, so no model notification reaches a
    // half-torn-down tree.
    component().removeObserver(this);
    // The views go while the map they leave is still here.
    const auto children = findChildren<ComponentView*>(Qt::FindDirectChildrenOnly);
    for (ComponentView* v : children)
        delete v;
    m_destroying = true;
}

void FormView::forgetView(ComponentView& view)
{
    // The entry is erased only while it still points to this very view, so deleting an old view
    // leaves alone a newer view that took over its component.
    const auto it = m_views.find(&view.component());
    if (it != m_views.end() && *it == &view)
        m_views.erase(it);
}

ComponentView* FormView::viewOf(const vcl::Component& c) const
{
    // The form is not in m_views; it answers for its own component. A component without a view
    // gives null.
    if (&c == &component())
        return const_cast<FormView*>(this);
    return m_views.value(&c, nullptr);
}

bool FormView::showsComponent(const vcl::Component& c) const
{
    // The form's own component never gets a child view. Non-visual components and tile classes are
    // shown only in design mode, and every other control is shown in both modes.
    if (&c == &component())
        return false;
    if (!c.isControl())
        return m_mode == ViewMode::Design;
    // The stand-ins of non-visual components exist only while designing.
    if (c.classInfo().tile)
        return m_mode == ViewMode::Design;
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Building

ComponentView* FormView::ensureView(vcl::Component& c)
{
    // An existing view is returned unchanged, so calling this twice for one component still makes
    // only one view.
    if (ComponentView* v = viewOf(c))
        return v;
    if (!showsComponent(c))
        return nullptr;
    // Tiles of non-visual components sit directly on the form. A control goes into its parent
    // view's childArea(), and a control with no parent, or whose parent has no view, gets no view.
    QWidget* parentArea = this;
    if (c.isControl()) {
        if (!c.parent())
            return nullptr;
        ComponentView* pv = viewOf(*c.parent());
        if (!pv)
            return nullptr;
        parentArea = pv->childArea();
    }
    ComponentView* v = createView(c, *this, parentArea);
    m_views.insert(&c, v);
    // The view reads the model before it is shown, so its first paint already shows the
    // component's properties.
    v->refresh();
    if (m_mode == ViewMode::Design) {
        // Nothing inside a design-mode view takes the keyboard.
        v->setFocusPolicy(Qt::NoFocus);
        // findChildren searches recursively, so widgets nested at any depth lose the focus too.
        for (QWidget* w : v->findChildren<QWidget*>())
            w->setFocusPolicy(Qt::NoFocus);
    }
    v->setVisible(true);
    return v;
}

// The tree is built depth-first, and only controls that got a view are descended into, so the
// children of a hidden component are skipped with it.
void FormView::buildChildren(vcl::Component& parent)
{
    for (vcl::Component* c : parent.controls()) {
        if (ensureView(*c))
            buildChildren(*c);
    }
}

// Non-visual components sit on the form as tiles where the designer put them (kept as Left and Top
// by other writers), else in a row along the top.
void FormView::placeTiles()
{
    if (m_mode != ViewMode::Design)
        return;
    int next = 0;
    for (const auto& owned : component().components()) {
        vcl::Component& c = *owned;
        if (c.isControl())
            continue;
        ComponentView* v = ensureView(c);
        if (!v)
            continue;
        // Unplaced tiles go in a row at top 8, 40 units apart from left 8 (the first at 8, the
        // second at 48). An integer Left or Top among the unknown properties, matched without
        // case, is clamped and used, and that tile takes no slot in the row.
        int left = 8 + 40 * next, top = 8;
        bool placed = false;
        for (const auto& nv : c.unknownProperties()) {
            if (nv.value.isInteger() && isOneOf(nv.name, {"Left"}))
                left = clampCoord(nv.value.integer), placed = true;
            if (nv.value.isInteger() && isOneOf(nv.name, {"Top"}))
                top = clampCoord(nv.value.integer), placed = true;
        }
        if (!placed)
            ++next;
        // Each tile is 32 by 32 model units, scaled like the controls, and raised above them.
        v->m_modelBounds = QRect(left, top, 32, 32);
        v->setGeometry(roundScaled(left * m_scale), roundScaled(top * m_scale), roundScaled(32 * m_scale),
                       roundScaled(32 * m_scale));
        v->raise();
    }
}

void FormView::syncChildren(vcl::Component& parent)
{
    ComponentView* pv = viewOf(parent);
    if (!pv)
        return;
    QWidget* area = pv->childArea();
    const auto& kids = parent.controls();
    // Views whose control left this parent go; they are made again where the control now lives.
    for (QObject* o : area->children()) {
        auto* cv = qobject_cast<ComponentView*>(o);
        if (!cv || !cv->component().isControl())
            continue;
        if (std::find(kids.begin(), kids.end(), &cv->component()) == kids.end())
            delete cv;
    }
    for (vcl::Component* c : kids) {
        ComponentView* v = viewOf(*c);
        // A view that already exists elsewhere is moved into this area instead of being rebuilt;
        // setParent hides a widget, so it is shown again.
        if (v && v->parentWidget() != area) {
            v->setParent(area);
            v->setVisible(true);
        }
        // A control that has no view yet gets one, and so does its whole subtree.
        if (!v && ensureView(*c))
            buildChildren(*c);
    }
    // Stacking order: bottom first, as the model lists them.
    for (vcl::Component* c : kids)
        if (ComponentView* v = viewOf(*c))
            v->raise();
    // The tiles are raised again after the form's controls, so they stay on top.
    if (&parent == &component())
        placeTiles();
    layoutChildren(*pv);
    applyTabOrder();
}

// ---------------------------------------------------------------------------------------------------
// Layout

QSize FormView::clientSize() const
{
    // The form has no non-client border of its own; its whole widget is the client area.
    return size();
}

void FormView::resizeToModel()
{
    // ClientWidth and ClientHeight are clamped to 1..kMaxFormSide model units, then scaled with at
    // least one pixel: ClientWidth 5000 on a 120 ppi form becomes 4096 units, 3277 pixels.
    const int w = std::clamp(clampSize(component().integer("ClientWidth")), 1, kMaxFormSide);
    const int h = std::clamp(clampSize(component().integer("ClientHeight")), 1, kMaxFormSide);
    m_modelBounds = QRect(0, 0, w, h);
    resize(std::max(1, roundScaled(w * m_scale)), std::max(1, roundScaled(h * m_scale)));
}

void FormView::relayout()
{
    resizeToModel();
    // Forgetting the last client size makes this pass its own reference, so anchored controls are
    // not moved by the difference from an earlier size.
    m_laidOutClientSize = QSize();
    layoutChildren(*this);
    placeTiles();
    // A running form that is a window of its own takes the outline of its shaped-form component.
    if (m_mode == ViewMode::Run && isWindow()) {
        const QRegion shape = shapeRegion();
        // An empty region clears any mask an earlier layout set.
        if (shape.isEmpty())
            clearMask();
        else
            setMask(shape);
    }
}

QRect FormView::alignRect(QSize client) const
{
    // The form's children align inside BorderWidth on each side; a negative BorderWidth is clamped
    // to zero.
    const int b = clampSize(component().integer("BorderWidth"));
    return QRect(b, b, std::max(0, client.width() - 2 * b), std::max(0, client.height() - 2 * b));
}

void FormView::layoutChildren(ComponentView& container)
{
    vcl::Component& parent = container.component();
    const QMargins nc = container.nonClientMargins();
    const QRect outer = container.m_modelBounds;
    const QSize client(std::max(0, outer.width() - nc.left() - nc.right()),
                       std::max(0, outer.height() - nc.top() - nc.bottom()));
    // dx and dy are the change since this container last laid out its children, zero the first
    // time; a client grown from 200 to 260 wide gives dx = 60.
    const QSize before = container.m_laidOutClientSize.isValid() ? container.m_laidOutClientSize : client;
    const int dx = client.width() - before.width();
    const int dy = client.height() - before.height();
    const QRect area = container.alignRect(client);
    const bool design = m_mode == ViewMode::Design;

    struct Item {
        vcl::Component* c;
        ComponentView* v;
        QRect model; // as the model says
        QRect r;     // as laid out
        std::string align;
        bool visible;
        bool page;
    };
    std::vector<Item> items;
    items.reserve(parent.controls().size());
    const std::int64_t activePage =
        parent.classInfo().inheritsFrom("TNotebook") ? parent.integer("PageIndex") : -1;
    std::int64_t pageIndex = 0;
    for (vcl::Component* c : parent.controls()) {
        ComponentView* v = viewOf(*c);
        if (!v)
            continue;
        Item it{c, v, {}, {}, "alNone", true, false};
        if (isPage(*c)) {
            it.page = true;
            // Every page fills the whole align area.
            it.r = it.model = area;
            it.visible = pageIndex++ == activePage;
            items.push_back(std::move(it));
            continue;
        }
        it.model = QRect(clampCoord(c->integer("Left")), clampCoord(c->integer("Top")),
                         clampSize(c->integer("Width")), clampSize(c->integer("Height")));
        it.r = it.model;
        // In design mode every control is shown, whatever Visible says.
        it.visible = design || c->boolean("Visible");
        // Fixed-size views keep the model's bounds: no AutoSize, anchors, Align or Constraints
        // apply, and nothing is written back for them.
        if (v->fixedSize()) {
            items.push_back(std::move(it));
            continue;
        }
        if (hasProperty(*c, "AutoSize") && c->boolean("AutoSize"))
            it.r = v->autoSizedBounds(it.r);
        if (hasProperty(*c, "Align"))
            it.align = c->text("Align");
        // Anchors act only on unaligned or alCustom controls, and only when the client size
        // changed; a class without Anchors counts as akLeft and akTop, which moves nothing.
        if ((it.align == "alNone" || it.align == "alCustom") && (dx != 0 || dy != 0)) {
            std::vector<std::string> anchors = {"akLeft", "akTop"};
            if (hasProperty(*c, "Anchors"))
                anchors = c->value("Anchors").elements;
            auto hasAnchor = [&](const char* a) {
                return std::find(anchors.begin(), anchors.end(), a) != anchors.end();
            };
            const bool l = hasAnchor("akLeft"), r = hasAnchor("akRight");
            const bool t = hasAnchor("akTop"), b = hasAnchor("akBottom");
            // With dx = 60: akLeft and akRight widen the control by 60, akRight alone moves it 60,
            // neither moves it 30, and akLeft alone leaves it. The vertical axis works the same
            // way with dy.
            if (l && r)
                it.r.setWidth(std::max(0, it.r.width() + dx));
            else if (r)
                it.r.moveLeft(it.r.left() + dx);
            else if (!l)
                it.r.moveLeft(it.r.left() + dx / 2);
            if (t && b)
                it.r.setHeight(std::max(0, it.r.height() + dy));
            else if (b)
                it.r.moveTop(it.r.top() + dy);
            else if (!t)
                it.r.moveTop(it.r.top() + dy / 2);
        }
        // A maximum of zero means no limit, and the minimum is applied after the maximum, so it
        // wins when the two conflict.
        if (hasProperty(*c, "Constraints")) {
            const int minW = clampSize(c->integer("Constraints.MinWidth"));
            const int maxW = clampSize(c->integer("Constraints.MaxWidth"));
            const int minH = clampSize(c->integer("Constraints.MinHeight"));
            const int maxH = clampSize(c->integer("Constraints.MaxHeight"));
            int w = it.r.width(), h = it.r.height();
            if (maxW > 0)
                w = std::min(w, maxW);
            if (maxH > 0)
                h = std::min(h, maxH);
            w = std::max(w, minW);
            h = std::max(h, minH);
            it.r.setSize(QSize(w, h));
        }
        items.push_back(std::move(it));
    }

    // Align, in the class library's order; each aligned control takes its share of what is left.
    int L = area.left(), T = area.top(), R = area.left() + area.width(), B = area.top() + area.height();
    // Collects the visible non-page items with exactly this Align, in the model's control order.
    auto aligned = [&](const char* kind) {
        std::vector<Item*> list;
        for (Item& it : items)
            if (!it.page && it.visible && it.align == kind)
                list.push_back(&it);
        return list;
    };
    auto byTop = aligned("alTop");
    // alTop controls stack downward in the order of their current Top (ties keep the model's
    // order). Each keeps its height, takes the full remaining width, and pushes T down: heights 20
    // and 30 in an area starting at 0 land at 0 and 20, leaving T at 50.
    std::stable_sort(byTop.begin(), byTop.end(), [](Item* a, Item* b) { return a->r.top() < b->r.top(); });
    for (Item* it : byTop) {
        const int h = it->r.height();
        it->r = QRect(L, T, std::max(0, R - L), h);
        T += h;
    }
    auto byBottom = aligned("alBottom");
    // alBottom controls are sorted by bottom edge, lowest first, so the lowest one takes the
    // bottom-most slot.
    std::stable_sort(byBottom.begin(), byBottom.end(), [](Item* a, Item* b) {
        return a->r.top() + a->r.height() > b->r.top() + b->r.height();
    });
    for (Item* it : byBottom) {
        const int h = it->r.height();
        it->r = QRect(L, B - h, std::max(0, R - L), h);
        B -= h;
    }
    auto byLeft = aligned("alLeft");
    std::stable_sort(byLeft.begin(), byLeft.end(),
                     [](Item* a, Item* b) { return a->r.left() < b->r.left(); });
    // alLeft and alRight controls keep their widths and take the height left between the top and
    // bottom stacks.
    for (Item* it : byLeft) {
        const int w = it->r.width();
        it->r = QRect(L, T, w, std::max(0, B - T));
        L += w;
    }
    auto byRight = aligned("alRight");
    std::stable_sort(byRight.begin(), byRight.end(), [](Item* a, Item* b) {
        return a->r.left() + a->r.width() > b->r.left() + b->r.width();
    });
    for (Item* it : byRight) {
        const int w = it->r.width();
        it->r = QRect(R - w, T, w, std::max(0, B - T));
        R -= w;
    }
    // Every alClient control gets the whole remaining rectangle.
    for (Item* it : aligned("alClient"))
        it->r = QRect(L, T, std::max(0, R - L), std::max(0, B - T));

    // What layout moved or sized goes into the model, so scripts and inspectors read where controls are.
    ++m_writingLayout;
    for (const Item& it : items) {
        // Only fields that differ are written, and pages and fixed-size views are skipped.
        if (it.page || it.r == it.model || it.v->fixedSize())
            continue;
        try {
            if (it.r.left() != it.model.left())
                it.c->setInteger("Left", it.r.left());
            if (it.r.top() != it.model.top())
                it.c->setInteger("Top", it.r.top());
            if (it.r.width() != it.model.width())
                it.c->setInteger("Width", it.r.width());
            if (it.r.height() != it.model.height())
                it.c->setInteger("Height", it.r.height());
        } catch (const platform::Error&) {
            // A value the class refuses stays as it was in the model; the view shows the layout's.
        }
    }
    --m_writingLayout;

    // Children living in the view itself are offset by its non-client margins; a separate
    // childArea() already sits at the client origin.
    const QPoint origin = container.childArea() == &container ? QPoint(nc.left(), nc.top()) : QPoint(0, 0);
    for (Item& it : items) {
        it.v->m_modelBounds = it.r;
        // Each value is scaled and rounded on its own: left 10 and width 25 at 0.8 become 8 and 20
        // pixels.
        const QRect px(roundScaled((origin.x() + it.r.left()) * m_scale),
                       roundScaled((origin.y() + it.r.top()) * m_scale), roundScaled(it.r.width() * m_scale),
                       roundScaled(it.r.height() * m_scale));
        // layoutInside() runs only when the pixel geometry actually changed.
        if (it.v->geometry() != px) {
            it.v->setGeometry(px);
            it.v->layoutInside();
        }
        // Visibility is compared relative to the parent, so a form that is not yet shown still
        // gets correct states.
        if (it.v->isVisibleTo(it.v->parentWidget()) != it.visible)
            it.v->setVisible(it.visible);
    }
    // The client size is remembered before recursing; it is the reference for the next pass's dx
    // and dy.
    container.m_laidOutClientSize = client;
    for (Item& it : items) {
        if (it.c->controls().empty())
            continue;
        const QMargins cnc = it.v->nonClientMargins();
        const QSize childClient(std::max(0, it.r.width() - cnc.left() - cnc.right()),
                                std::max(0, it.r.height() - cnc.top() - cnc.bottom()));
        // A child container is laid out again only when its client size changed or was never laid
        // out; others keep their children's layout.
        if (!it.v->m_laidOutClientSize.isValid() || it.v->m_laidOutClientSize != childClient)
            layoutChildren(*it.v);
    }
}

// The Tab key visits the windowed controls in the model's tab order, parents before their children;
// a control with TabStop off is left out (it still takes the focus by a click).
void FormView::applyTabOrder()
{
    if (m_mode != ViewMode::Run)
        return;
    std::vector<QWidget*> chain;
    std::function<void(vcl::Component&)> walk = [&](vcl::Component& parent) {
        for (vcl::Component* c : parent.tabOrder()) {
            ComponentView* v = viewOf(*c);
            if (!v)
                continue;
            const bool tabStop = !hasProperty(*c, "TabStop") || c->boolean("TabStop");
            for (QWidget* w : v->focusWidgets()) {
                // The first time a widget is seen, its own focus policy is saved in the
                // "lmbFocusPolicy" property. Later passes start from it, so turning TabStop off
                // and on again restores the original policy.
                const QVariant original = w->property("lmbFocusPolicy");
                const auto policy =
                    original.isValid() ? static_cast<Qt::FocusPolicy>(original.toInt()) : w->focusPolicy();
                if (!original.isValid())
                    w->setProperty("lmbFocusPolicy", static_cast<int>(policy));
                // TabStop off clears only the TabFocus bit, so the widget can still take focus by
                // a click if its policy allowed that.
                w->setFocusPolicy(tabStop ? policy : static_cast<Qt::FocusPolicy>(policy & ~Qt::TabFocus));
                if (tabStop)
                    chain.push_back(w);
            }
            // The children are walked after the control's own widgets, so parents come before
            // their children in the chain.
            walk(*c);
        }
    };
    walk(component());
    // Consecutive widgets are linked pairwise into one Tab chain.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// ---------------------------------------------------------------------------------------------------
// Following the model

void FormView::propertyChanged(vcl::Component& c, std::string_view path)
{
    // Ignores the notifications caused by the layout's own writes to the model.
    if (m_writingLayout > 0)
        return;
    const std::string_view head = headOf(path);
    if (&c == &component()) {
        propertyChanged(path);
        return;
    }
    ComponentView* v = viewOf(c);
    if (!v) {
        // A control that had no view (its parent had none) is not shown; tiles move with Left/Top.
        return;
    }
    ComponentView* pv = c.isControl() && c.parent() ? viewOf(*c.parent()) : nullptr;
    // A tile re-reads the property and is placed again, since Left or Top may have moved it.
    if (!c.isControl()) {
        v->propertyChanged(path);
        placeTiles();
        return;
    }
    // Geometry of a control lays out its parent only; the view itself does not re-read the
    // property.
    if (isGeometry(head)) {
        if (pv)
            layoutChildren(*pv);
        return;
    }
    v->propertyChanged(path);
    if (isOneOf(head, {"TabStop", "Enabled"}))
        applyTabOrder();
    if (isOneOf(head, {"Font", "ParentFont", "Color", "ParentColor"}))
        followParent(c, path);
    // An AutoSize control may change size with any property, so its parent is laid out again.
    if (pv && hasProperty(c, "AutoSize") && c.boolean("AutoSize"))
        layoutChildren(*pv);
    if (!c.controls().empty() && changesClientArea(head)) {
        // The remembered size is cleared so the container lays out its children anew even when its
        // size is unchanged, with dx and dy of zero.
        v->m_laidOutClientSize = QSize();
        layoutChildren(*v);
    }
}

void FormView::propertyChanged(std::string_view path)
{
    const std::string_view head = headOf(path);
    // Properties that change the form's own size resize it and lay out its children; colour and
    // font changes also refresh the controls that follow them.
    if (isOneOf(head, {"Width", "Height", "ClientWidth", "ClientHeight", "BorderStyle", "BorderWidth",
                       "AutoScroll"})) {
        resizeToModel();
        layoutChildren(*this);
        return;
    }
    if (isOneOf(head, {"Font", "ParentFont", "Color", "ParentColor"})) {
        refresh();
        followParent(component(), path);
        layoutChildren(*this);
        return;
    }
    refresh();
}

// Controls whose font or colour follow their parent's show the change too.
void FormView::followParent(vcl::Component& c, std::string_view path)
{
    // Only children that follow their parent (ParentFont or ParentColor on) are refreshed and
    // descended into, so a child with the flag off shields its whole subtree. Each child is told
    // "Font" or "Color", whatever sub-path changed.
    const std::string_view head = headOf(path);
    const bool font = isOneOf(head, {"Font", "ParentFont"});
    for (vcl::Component* child : c.controls()) {
        const char* flag = font ? "ParentFont" : "ParentColor";
        if (!hasProperty(*child, flag) || !child->boolean(flag))
            continue;
        if (ComponentView* v = viewOf(*child))
            v->propertyChanged(font ? "Font" : "Color");
        followParent(*child, path);
    }
}

void FormView::componentInserted(vcl::Component& c)
{
    // A new control resynchronises its parent's views; a new non-visual component only places the
    // tiles again.
    if (c.isControl()) {
        if (c.parent())
            syncChildren(*c.parent());
    } else {
        placeTiles();
    }
}

void FormView::componentRemoving(vcl::Component& c)
{
    // The form's own view is never deleted here.
    if (ComponentView* v = viewOf(c); v && v != this)
        delete v;
}

void FormView::componentRenamed(vcl::Component& c, const std::string&)
{
    if (ComponentView* v = viewOf(c)) {
        // The widget's object name follows the component's new name before the view re-reads it.
        v->setObjectName(QString::fromStdString(c.name()));
        v->propertyChanged("Name");
    }
}

void FormView::controlsChanged(vcl::Component& parent)
{
    syncChildren(parent);
}

// ---------------------------------------------------------------------------------------------------
// The form's own look

void FormView::refresh()
{
    setPalette(classicPalette(controlColor(classic::btnFace()), classic::window(), fontColor()));
    QWidget::setFont(viewFont());
    setAccessibleName(text("Caption"));
    update();
}

void FormView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), controlColor(classic::btnFace()));
}

// ---------------------------------------------------------------------------------------------------
// Lookups

vcl::Component* FormView::hit(const QPoint& formPos, bool containersOnly) const
{
    // Walks down from the form: at each level it takes the topmost visible child view under the
    // point (children are listed bottom to top, hence the reverse scan) and moves into its
    // coordinates. A point outside the form gives null. With containersOnly, the result is the
    // deepest component on the path that accepts controls, else the form.
    if (!rect().contains(formPos))
        return nullptr;
    auto* self = const_cast<FormView*>(this);
    ComponentView* current = self;
    QPoint local = formPos;
    vcl::Component* found = &self->component();
    while (true) {
        QWidget* area = current->childArea();
        const QPoint inArea = area == current ? local : area->mapFrom(current, local);
        ComponentView* next = nullptr;
        const QObjectList& kids = area->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            auto* cv = qobject_cast<ComponentView*>(*it);
            if (cv && !cv->isHidden() && cv->geometry().contains(inArea)) {
                next = cv;
                break;
            }
        }
        if (!next)
            break;
        if (!containersOnly || next->component().classInfo().acceptsControls)
            found = &next->component();
        local = inArea - next->pos();
        current = next;
    }
    return found;
}

vcl::Component* FormView::componentAt(const QPoint& formPos) const
{
    return hit(formPos, false);
}

vcl::Component* FormView::containerAt(const QPoint& formPos) const
{
    return hit(formPos, true);
}

QRect FormView::componentRect(const vcl::Component& c) const
{
    ComponentView* v = viewOf(c);
    if (!v)
        return {};
    if (v == this)
        return rect();
    // The rectangle is in form coordinates; a component without a view gives an empty rectangle.
    return QRect(v->mapTo(const_cast<FormView*>(this), QPoint(0, 0)), v->size());
}

QImage FormView::snapshot()
{
    // Drawn into an image of the form's own size, whatever the screen's device pixel ratio.
    QImage img(size(), QImage::Format_RGB32);
    // The image is filled with the face colour before the form is rendered into it.
    img.fill(controlColor(classic::btnFace()));
    render(&img);
    return img;
}

// What a shaped-form component cuts away is the part of its own rectangle outside its outline; a
// component that covers the form (the usual skin) shapes the whole window.
QRegion FormView::shapeRegion() const
{
    if (m_mode != ViewMode::Run)
        return {};
    QRegion region(rect());
    bool shaped = false;
    for (ComponentView* v : m_views) {
        const QRegion outline = v->shapeOutline();
        if (outline.isEmpty() || v->isHidden())
            continue;
        const QPoint at = v->mapTo(const_cast<FormView*>(this), QPoint(0, 0));
        // Each shaped component removes the part of its own rectangle outside its outline. A view
        // at (10,10), 100x50, whose outline is its left half removes its right half; the rest of
        // the form stays. With no shaped view, the empty result tells relayout() to clear the
        // mask.
        region -= QRegion(QRect(at, v->size())) - outline.translated(at);
        shaped = true;
    }
    return shaped ? region : QRegion();
}

} // namespace components
