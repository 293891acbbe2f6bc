// Accessible interfaces of the designer's surface and the components on it.
#include "designer/surface_accessible.h"

#include "components/form_view.h"
#include "designer/design_surface.h"
#include "designer/form_designer.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <algorithm>

namespace designer {

namespace {

// Returns the role of the first row whose class the component's class inherits from, so row order
// matters: an ancestor listed earlier wins over a descendant listed later. For example, a class
// derived from TCustomEdit gets EditableText. A container that matches no row becomes a Grouping,
// and anything else becomes a Client.
QAccessible::Role roleOf(const vcl::Component& c)
{
    struct Row {
        const char* cls;
        QAccessible::Role role;
    };
    static const Row rows[] = {
        {"TButton", QAccessible::PushButton},
        {"TBitBtn", QAccessible::PushButton},
        {"TSpeedButton", QAccessible::PushButton},
        {"TImgBtn", QAccessible::PushButton},
        {"TCheckBox", QAccessible::CheckBox},
        {"TRadioButton", QAccessible::RadioButton},
        {"TCustomEdit", QAccessible::EditableText},
        {"TCustomLabel", QAccessible::StaticText},
        {"TListBox", QAccessible::List},
        {"TComboBox", QAccessible::ComboBox},
        {"TTrackBar", QAccessible::Slider},
        {"TProgressBar", QAccessible::ProgressBar},
        {"TImage", QAccessible::Graphic},
        {"TNotebook", QAccessible::PageTabList},
    };
    for (const Row& r : rows)
        if (c.classInfo().inheritsFrom(r.cls))
            return r.role;
    if (c.classInfo().acceptsControls)
        return QAccessible::Grouping;
    return QAccessible::Client;
}

// Each item is one leaf child of the surface for one component. It keeps a bare component pointer
// and checks isValid before each use that dereferences it.
class ComponentItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ComponentItem(DesignSurface* surface, vcl::Component* c) : m_surface(surface), m_component(c) {}

    // An item is valid only while the surface is alive and the surface still lists the component.
    // Each call copies and scans that list, so it costs linear time in the number of components.
    bool isValid() const override
    {
        if (!m_surface)
            return false;
        const auto all = m_surface->accessibleComponents();
        return std::find(all.begin(), all.end(), m_component) != all.end();
    }
    QObject* object() const override { return nullptr; }
    // The window handle comes from the surface's top-level window. If the surface is gone, the
    // result is null.
    QWindow* window() const override { return m_surface ? m_surface->window()->windowHandle() : nullptr; }
    // Components are leaves, so childAt, child, childCount and indexOfChild all answer empty.
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // The parent is whatever interface Qt holds for the surface, which surfaceFactory makes a
    // SurfaceAccessible.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_surface); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        // The name reads like "Button1: TButton": the component's name, a colon, and its class
        // name.
        if (t == QAccessible::Name)
            return QString::fromStdString(m_component->name() + ": " + m_component->classInfo().name);
        // The Caption text is given as the description only when the class declares a Caption
        // property; otherwise the description is empty.
        if (t == QAccessible::Description && m_component->classInfo().findProperty("Caption"))
            return QString::fromStdString(m_component->text("Caption"));
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        // With no designer there is no geometry, so the rect is empty. Otherwise rectInForm's
        // rectangle is moved to screen coordinates by mapping its top-left corner through the
        // surface, and its size is kept.
        if (!isValid() || !m_surface->designer())
            return {};
        const QRect r = m_surface->designer()->rectInForm(*m_component);
        return QRect(m_surface->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return isValid() ? roleOf(*m_component) : QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        const FormDesigner* d = m_surface->designer();
        if (d && d->isSelected(*m_component)) {
            s.selected = true;
            // Only the front entry of the selection is reported as focused, and only while the
            // surface itself has the keyboard focus.
            s.focused = m_surface->hasFocus() && d->selection().front() == m_component;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Only the action interface is offered; any other interface type yields nullptr.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // There is a single action, press, and doAction answers it by selecting the component in the
    // designer.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid() && m_surface->designer())
            m_surface->designer()->select(m_component);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    vcl::Component* component() const { return m_component; }

private:
    // The QPointer becomes null when the surface is destroyed, and that makes isValid return
    // false.
    QPointer<DesignSurface> m_surface;
    vcl::Component* m_component;
};

// The surface is exposed as a pane whose children follow accessibleComponents. Child interfaces
// are made on demand, registered with Qt, and cached by component pointer in m_items.
class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(DesignSurface* surface) : QAccessibleWidget(surface, QAccessible::Pane) {}
    // The registered child interfaces are deleted by id here, so none outlive the surface's
    // interface.
    ~SurfaceAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    DesignSurface* surface() const { return static_cast<DesignSurface*>(widget()); }

    // The count and the indices follow the order of accessibleComponents at the moment of each
    // call.
    int childCount() const override { return static_cast<int>(surface()->accessibleComponents().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto all = surface()->accessibleComponents();
        if (index < 0 || index >= static_cast<int>(all.size()))
            return nullptr;
        return itemFor(all[static_cast<std::size_t>(index)]);
    }
    // Only items already cached by itemFor are found. A child interface that was never handed out
    // gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto all = surface()->accessibleComponents();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (m_items.contains(all[i]) && QAccessible::accessibleInterface(m_items.value(all[i])) == child)
                return static_cast<int>(i);
        return -1;
    }
    // The screen point is mapped into the surface and given to the form view. A miss, or a hit on
    // the form itself, gives nullptr, so only placed components come back.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        FormDesigner* d = surface()->designer();
        if (!d || !surface()->view())
            return nullptr;
        vcl::Component* c = surface()->view()->componentAt(surface()->mapFromGlobal(QPoint(x, y)));
        if (!c || c == d->form())
            return nullptr;
        return itemFor(c);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return surface()->accessibleName();
        if (t == QAccessible::Description) {
            if (FormDesigner* d = surface()->designer(); d && d->form())
                return QString::fromStdString(d->form()->name() + ": " + d->form()->classInfo().name);
        }
        return QAccessibleWidget::text(t);
    }

private:
    // Every lookup first drops cached items whose components the surface no longer lists and
    // deletes their registered interfaces. It then registers a new item for c if c has none, so
    // the cache never keeps items for removed components.
    QAccessibleInterface* itemFor(vcl::Component* c) const
    {
        // Items of components that went away are let go first.
        const auto all = surface()->accessibleComponents();
        for (auto it = m_items.begin(); it != m_items.end();) {
            if (std::find(all.begin(), all.end(), it.key()) == all.end()) {
                QAccessible::deleteAccessibleInterface(it.value());
                it = m_items.erase(it);
            } else {
                ++it;
            }
        }
        if (!m_items.contains(c))
            m_items.insert(c, QAccessible::registerAccessibleInterface(new ComponentItem(surface(), c)));
        return QAccessible::accessibleInterface(m_items.value(c));
    }

    // The cache is mutable because the const query methods fill it lazily.
    mutable QHash<vcl::Component*, QAccessible::Id> m_items;
};

// The factory answers only for DesignSurface objects and returns nullptr for every other object.
QAccessibleInterface* surfaceFactory(const QString&, QObject* object)
{
    if (auto* surface = qobject_cast<DesignSurface*>(object))
        return new SurfaceAccessible(surface);
    return nullptr;
}

} // namespace

void installSurfaceAccessibility()
{
    // The function-local static runs the lambda once, so repeated calls install the factory a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(surfaceFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace designer
