// Menus: TMenuItem, TMenu, TMainMenu and TPopupMenu on the run's own menu objects (menu_objects.h),
// a form's Menu shown as its window's menu bar, a control's PopupMenu opened on a right click.
#include "components/component_view.h"
#include "components/picture_data.h"
#include "pascal/runtime_error.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/graphics_objects.h"
#include "player/bindings/menu_objects.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "player/form_window.h"
#include "vcl/class_registry.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <map>

namespace player {

std::int64_t windowHandle(const void* object); // bind_window.cpp

namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

// Hands out menu command numbers from one counter shared by every TMenuItem. Each call steps it by
// one and wraps from 65535 back to 1, so it never returns 0. After 65535 items the numbers repeat,
// and findCommand then returns the first match in tree order.
std::int64_t nextCommand()
{
    static std::int64_t next = 0;
    next = next % 65535 + 1;
    return next;
}

} // namespace

// ---- the objects

int MenuItemObject::indexOf(const MenuItemObject* child) const
{
    // A linear scan that compares pointers. It returns -1 when child is not a direct child of this
    // item.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

// Climbs the parent links to the top item. Only the root item built by MenuObject's constructor
// has menu set, so an item that is detached, or sits under a detached top item, gets null.
MenuObject* MenuItemObject::owningMenu()
{
    MenuItemObject* top = this;
    while (top->parent)
        top = top->parent;
    return top->menu;
}

// Forwards the change to the menu that owns the tree. Items outside any menu tree, and items of a
// freed menu whose root lost its back pointer, do nothing here.
void MenuItemObject::changed()
{
    if (MenuObject* m = owningMenu())
        m->changed();
}

// Detaches this item from its parent before marking it freed. The local ObjectRef keeps this
// object alive while the parent's reference to it is erased.
void MenuItemObject::scriptFree()
{
    if (parent) {
        MenuItemObject* from = parent;
        pascal::ObjectRef keep(this);
        const int i = from->indexOf(this);
        if (i >= 0)
            from->items.erase(from->items.begin() + i);
        parent = nullptr;
        // The parent's menu is told of the change only after the item is gone, so the rebuilt menu
        // leaves it out.
        from->changed();
    }
    // Children lose their parent link but are not freed themselves; clearing the vector drops this
    // item's references to them.
    for (auto& child : items)
        static_cast<MenuItemObject*>(child.get())->parent = nullptr;
    items.clear();
    markFreed();
}

// Every menu owns a hidden root item whose back pointer lets item changes reach the menu. Its
// children are the menu's top-level items, and this root is what Items returns.
MenuObject::MenuObject(bool popup) : m_popup(popup)
{
    auto* root = new MenuItemObject;
    root->menu = this;
    m_root = pascal::ObjectRef(root);
}

// Clearing the root's back pointer stops items from reaching this menu through owningMenu.
// Clearing onChanged stops any further rebuilds.
void MenuObject::scriptFree()
{
    root().menu = nullptr;
    onChanged = nullptr;
    markFreed();
}

// Merges all changes made in one event loop turn into a single onChanged call through a zero-delay
// timer. m_pending blocks repeat scheduling until the timer runs.
void MenuObject::changed()
{
    if (m_pending || !onChanged)
        return;
    m_pending = true;
    // The ObjectRef captured by the timer keeps the menu alive until the callback has run. The
    // callback checks freed() and onChanged again, because either may have changed in the
    // meantime.
    pascal::ObjectRef keep(this);
    QTimer::singleShot(0, [keep] {
        auto* m = static_cast<MenuObject*>(keep.get());
        m->m_pending = false;
        if (m->onChanged && !m->freed())
            m->onChanged();
    });
}

// Builds a script object from a class name: TMenuItem gets a fresh command number, and TMainMenu
// or TPopupMenu a menu with its popup flag set. Any other name yields nil.
Value makeMenuObject(Runtime&, std::string_view className)
{
    if (className == "TMenuItem") {
        auto* item = new MenuItemObject;
        item->command = nextCommand();
        return Value::object(item);
    }
    if (className == "TMainMenu" || className == "TPopupMenu")
        return Value::object(new MenuObject(className == "TPopupMenu"));
    return Value::nilObject();
}

namespace {

// Checks the receiver. A wrong type and a freed item raise different errors.
MenuItemObject& itemSelf(const HostCall& c)
{
    auto* i = dynamic_cast<MenuItemObject*>(c.object());
    if (!i || i->freed())
        throw RuntimeError(i ? "Object already freed" : "Invalid type cast");
    return *i;
}

MenuObject& menuSelf(const HostCall& c)
{
    auto* m = dynamic_cast<MenuObject*>(c.object());
    if (!m || m->freed())
        throw RuntimeError(m ? "Object already freed" : "Invalid type cast");
    return *m;
}

// A nil argument, one of another type and a freed item all raise the same error.
MenuItemObject& itemArg(const HostCall& c, int i)
{
    auto* item = c.arg(i).objectAs<MenuItemObject>();
    if (!item || item->freed())
        throw RuntimeError("Invalid menu item");
    return *item;
}

// Valid indexes are 0..n-1, or 0..n when allowEnd is set for Insert. With 3 items, Items[3] raises
// an error while Insert(3, x) appends.
void checkIndex(const MenuItemObject& self, std::int64_t i, bool allowEnd = false)
{
    const auto n = static_cast<std::int64_t>(self.items.size());
    if (i < 0 || i > n || (!allowEnd && i == n))
        throw RuntimeError("Menu index out of range");
}

// ---- TMenuItem

void insertItem(MenuItemObject& self, std::size_t at, MenuItemObject& item)
{
    // An item can have only one parent, so it must be removed before it is inserted elsewhere.
    if (item.parent)
        throw RuntimeError("Menu inserted twice");
    // Walks from self up to the top and rejects the item if it is self or one of self's ancestors,
    // which would make a cycle. For example, with top item A holding B, B.Add(A) finds A on the
    // walk and raises an error.
    for (const MenuItemObject* p = &self; p; p = p->parent)
        if (p == &item)
            throw RuntimeError("Menu inserted twice");
    item.parent = &self;
    self.items.insert(self.items.begin() + static_cast<std::ptrdiff_t>(at), pascal::ObjectRef(&item));
    self.changed();
}

void add(Runtime&, HostCall& c)
{
    MenuItemObject& self = itemSelf(c);
    // Add always appends, so it needs no index check.
    insertItem(self, self.items.size(), itemArg(c, 0));
}
void insert(Runtime&, HostCall& c)
{
    MenuItemObject& self = itemSelf(c);
    const std::int64_t i = c.arg(0).asInt();
    checkIndex(self, i, true);
    insertItem(self, static_cast<std::size_t>(i), itemArg(c, 1));
}
void removeAt(MenuItemObject& self, std::size_t i)
{
    // Copies the reference first so the item stays alive after its slot in the vector is erased.
    pascal::ObjectRef keep = self.items[i];
    self.item(i)->parent = nullptr;
    self.items.erase(self.items.begin() + static_cast<std::ptrdiff_t>(i));
    self.changed();
}
void remove(Runtime&, HostCall& c)
{
    MenuItemObject& self = itemSelf(c);
    const int i = self.indexOf(&itemArg(c, 0));
    if (i < 0)
        throw RuntimeError("Menu item not found");
    removeAt(self, static_cast<std::size_t>(i));
}
void deleteItem(Runtime&, HostCall& c)
{
    MenuItemObject& self = itemSelf(c);
    const std::int64_t i = c.arg(0).asInt();
    checkIndex(self, i);
    removeAt(self, static_cast<std::size_t>(i));
}
// Clear frees the items, as the class library does.
void clear(Runtime&, HostCall& c)
{
    MenuItemObject& self = itemSelf(c);
    // Removes items from the back and frees each one after it is detached. Because the item's
    // parent is already null at that point, its scriptFree skips the detach step and only releases
    // its own children.
    while (!self.items.empty()) {
        pascal::ObjectRef keep = self.items.back();
        removeAt(self, self.items.size() - 1);
        keep.get()->scriptFree();
    }
}

// Strips accelerator marks: a single & is dropped and && becomes one &. For example, "&File"
// becomes "File" and "Save && Exit" becomes "Save & Exit".
std::string withoutAccelerator(const std::string& caption)
{
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&')
            continue;
        if (caption[i] == '&')
            ++i;
        out += caption[i];
    }
    return out;
}

// Looks only at direct children. It compares captions with accelerators stripped on both sides,
// ignoring case through QString, so Find('file') matches "&File". It returns the first match, or
// nil.
void find(Runtime&, HostCall& c)
{
    MenuItemObject& self = itemSelf(c);
    const std::string wanted = withoutAccelerator(c.arg(0).asString());
    for (std::size_t i = 0; i < self.items.size(); ++i)
        if (QString::fromStdString(withoutAccelerator(self.item(i)->caption))
                .compare(QString::fromStdString(wanted), Qt::CaseInsensitive) == 0) {
            c.result = self.items[i].value();
            return;
        }
    c.result = Value::nilObject();
}
void indexOf(Runtime&, HostCall& c)
{
    MenuItemObject& self = itemSelf(c);
    auto* item = c.arg(0).objectAs<MenuItemObject>();
    // A nil or non-item argument gives -1 instead of raising an error.
    c.result = Value::integer(item ? self.indexOf(item) : -1);
}
void isLine(Runtime&, HostCall& c)
{
    // An item counts as a line only when its caption is exactly "-", the same test actionFor uses
    // to draw a separator.
    c.result = Value::boolean(itemSelf(c).caption == "-");
}

// A click: AutoCheck turns Checked over (a radio item checks itself and unchecks its group), then
// OnClick runs.
void clickItem(Runtime& rt, MenuItemObject& item)
{
    // A radio item always ends up checked. Among its siblings under the same parent, those that
    // are radio items with the same GroupIndex are unchecked; items in other groups and non-radio
    // items are left alone.
    if (item.autoCheck) {
        if (item.radioItem) {
            item.checked = true;
            if (item.parent)
                for (std::size_t i = 0; i < item.parent->items.size(); ++i) {
                    MenuItemObject* other = item.parent->item(i);
                    if (other != &item && other->radioItem && other->groupIndex == item.groupIndex)
                        other->checked = false;
                }
        } else {
            // A non-radio AutoCheck item simply toggles.
            item.checked = !item.checked;
        }
        item.changed();
    }
    // OnClick fires with no arguments, and it fires even when AutoCheck is off.
    std::vector<Value> none;
    rt.fire(&item, "OnClick", none);
}
void click(Runtime& rt, HostCall& c)
{
    clickItem(rt, itemSelf(c));
}

void count(Runtime&, HostCall& c)
{
    c.result = Value::integer(static_cast<std::int64_t>(itemSelf(c).items.size()));
}
void items(Runtime&, HostCall& c)
{
    MenuItemObject& self = itemSelf(c);
    const std::int64_t i = c.arg(0).asInt();
    checkIndex(self, i);
    c.result = self.items[static_cast<std::size_t>(i)].value();
}
void menuIndex(Runtime&, HostCall& c)
{
    MenuItemObject& self = itemSelf(c);
    // A top-level item of a menu reports its index in the hidden root; an item with no parent
    // gives -1.
    c.result = Value::integer(self.parent ? self.parent->indexOf(&self) : -1);
}
void setMenuIndex(Runtime&, HostCall& c)
{
    MenuItemObject& self = itemSelf(c);
    // Setting MenuIndex on an item with no parent does nothing.
    if (!self.parent)
        return;
    MenuItemObject& p = *self.parent;
    // The reference keeps the item alive between erase and insert.
    pascal::ObjectRef keep(&self);
    const int from = p.indexOf(&self);
    p.items.erase(p.items.begin() + from);
    // The target is clamped against the count after removal, so out-of-range values move the item
    // to an end. For example, with 4 items, moving the item at 1 to 10 clamps to 3 and places it
    // last.
    const auto to = std::clamp<std::int64_t>(c.arg(0).asInt(), 0, static_cast<std::int64_t>(p.items.size()));
    p.items.insert(p.items.begin() + to, keep);
    p.changed();
}
void parentItem(Runtime&, HostCall& c)
{
    MenuItemObject* p = itemSelf(c).parent;
    c.result = p ? Value::object(p) : Value::nilObject();
}
void commandOf(Runtime&, HostCall& c)
{
    c.result = Value::integer(itemSelf(c).command);
}
void itemHandle(Runtime&, HostCall& c)
{
    c.result = Value::integer(windowHandle(&itemSelf(c)));
}

// Picks the script value kind from the member's type: bool becomes boolean, std::string becomes
// string, and anything else becomes integer.
template <auto Member> void itemGet(Runtime&, HostCall& c)
{
    const auto& v = itemSelf(c).*Member;
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, bool>)
        c.result = Value::boolean(v);
    else if constexpr (std::is_same_v<T, std::string>)
        c.result = Value::string(v);
    else
        c.result = Value::integer(v);
}
// Every write calls changed() and so schedules a rebuild, even when the value is unchanged.
template <auto Member> void itemSet(Runtime&, HostCall& c)
{
    MenuItemObject& self = itemSelf(c);
    auto& v = self.*Member;
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, bool>)
        v = c.arg(0).asBool();
    else if constexpr (std::is_same_v<T, std::string>)
        v = c.arg(0).asString();
    else
        v = c.arg(0).asInt();
    self.changed();
}

// Creates a TBitmap the first time Bitmap is read, so the getter never returns nil and later reads
// return the same object.
void itemBitmap(Runtime& rt, HostCall& c)
{
    MenuItemObject& self = itemSelf(c);
    if (!self.bitmap.get())
        self.bitmap =
            pascal::ObjectRef(makeGraphicObject(rt, vcl::classes().classNamed("TBitmap")).asObject());
    c.result = self.bitmap.value();
}
// Calls itemBitmap first so the target bitmap exists (this also sets the result). It then hands
// that bitmap and the argument to assignPicture before signalling the change.
void setItemBitmap(Runtime& rt, HostCall& c)
{
    itemBitmap(rt, c);
    assignPicture(itemSelf(c).bitmap.value(), c.arg(0));
    itemSelf(c).changed();
}

// ---- TMenu, TMainMenu, TPopupMenu

void menuItems(Runtime&, HostCall& c)
{
    c.result = menuSelf(c).rootValue();
}
void menuHandle(Runtime&, HostCall& c)
{
    c.result = Value::integer(windowHandle(&menuSelf(c)));
}

// A depth-first, pre-order search that tests the item itself before its children. With repeated
// numbers, the first one met wins.
MenuItemObject* findCommand(MenuItemObject& item, std::int64_t command)
{
    if (item.command == command)
        return &item;
    for (std::size_t i = 0; i < item.items.size(); ++i)
        if (MenuItemObject* found = findCommand(*item.item(i), command))
            return found;
    return nullptr;
}
void dispatchCommand(Runtime& rt, HostCall& c)
{
    MenuObject& self = menuSelf(c);
    MenuItemObject* item = findCommand(self.root(), c.arg(0).asInt());
    // A match on the hidden root is neither clicked nor reported. The result is true only when a
    // real item was found and clicked.
    if (item && item != &self.root())
        clickItem(rt, *item);
    c.result = Value::boolean(item && item != &self.root());
}

// Value members such as PopupComponent pass through unchanged; bools and other members convert as
// in itemGet.
template <auto Member> void menuGet(Runtime&, HostCall& c)
{
    const auto& v = menuSelf(c).*Member;
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, bool>)
        c.result = Value::boolean(v);
    else if constexpr (std::is_same_v<T, pascal::Value>)
        c.result = v;
    else
        c.result = Value::integer(v);
}
template <auto Member> void menuSet(Runtime&, HostCall& c)
{
    MenuObject& self = menuSelf(c);
    auto& v = self.*Member;
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, bool>)
        v = c.arg(0).asBool();
    else if constexpr (std::is_same_v<T, pascal::Value>)
        v = c.arg(0);
    else
        v = c.arg(0).asInt();
    self.changed();
}

// Merge shows the items of another main menu after this one's; Unmerge takes them away again.
void merge(Runtime&, HostCall& c)
{
    // Ignores nil, non-menu arguments, itself and menus already merged. The stored ObjectRef keeps
    // the merged menu alive until Unmerge.
    MenuObject& self = menuSelf(c);
    auto* other = c.arg(0).objectAs<MenuObject>();
    if (!other || other == &self)
        return;
    for (const auto& m : self.merged)
        if (m.get() == other)
            return;
    self.merged.emplace_back(other);
    self.changed();
}
void unmerge(Runtime&, HostCall& c)
{
    MenuObject& self = menuSelf(c);
    auto* other = c.arg(0).objectAs<MenuObject>();
    // Removes every reference to the argument. A change is signalled even when nothing was
    // removed.
    std::erase_if(self.merged, [&](const pascal::ObjectRef& m) { return m.get() == other; });
    self.changed();
}

// ---- showing menus

QKeySequence keyOf(std::int64_t shortCut)
{
    const int vk = static_cast<int>(shortCut & 0xFF);
    int key = 0;
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        key = vk;
    else if (vk >= 112 && vk <= 135)
        key = Qt::Key_F1 + (vk - 112);
    else if (vk == 46)
        key = Qt::Key_Delete;
    else if (vk == 45)
        key = Qt::Key_Insert;
    else if (vk == 13)
        key = Qt::Key_Return;
    else if (vk == 27)
        key = Qt::Key_Escape;
    // Key codes outside the handled set give an empty sequence, so the action gets no shortcut.
    if (!key)
        return {};
    int mods = 0;
    if (shortCut & 0x2000)
        mods |= Qt::SHIFT;
    if (shortCut & 0x4000)
        mods |= Qt::CTRL;
    if (shortCut & 0x8000)
        mods |= Qt::ALT;
    return QKeySequence(key | mods);
}

// Declared ahead because actionFor and fillMenu call each other to build nested submenus.
void fillMenu(Runtime& rt, QMenu& menu, MenuItemObject& parent);

// One item as an action of `owner` (a menu bar or a menu).
QAction* actionFor(Runtime& rt, QWidget* owner, MenuItemObject& item)
{
    // A "-" caption becomes a separator, which never gets a submenu or a click handler even if the
    // item has children.
    if (item.caption == "-") {
        auto* sep = new QAction(owner);
        sep->setSeparator(true);
        return sep;
    }
    auto* a = new QAction(QString::fromStdString(item.caption), owner);
    a->setEnabled(item.enabled);
    // The action is checkable only when the item is Checked or AutoCheck, so a plain item shows no
    // check box.
    a->setCheckable(item.checked || item.autoCheck);
    a->setChecked(item.checked);
    a->setStatusTip(QString::fromStdString(item.hint));
    a->setShortcut(keyOf(item.shortCut));
    if (item.isDefault) {
        QFont f = a->font();
        f.setBold(true);
        a->setFont(f);
    }
    // An icon is set only when a bitmap was created by itemBitmap and its picture decodes.
    if (auto* pic = static_cast<PictureObject*>(item.bitmap.get()))
        if (const components::StoredPicture p = pic->decoded(); p.isDecoded())
            a->setIcon(QIcon(QPixmap::fromImage(p.image)));
    // An item with children becomes a submenu and gets no triggered handler, so choosing it from
    // the bar or menu does not fire its OnClick.
    if (!item.items.empty()) {
        auto* sub = new QMenu(owner);
        sub->setTitle(a->text());
        fillMenu(rt, *sub, item);
        a->setMenu(sub);
    } else {
        // The connection holds a reference to the item, so the item outlives its removal from the
        // tree. The freed() check skips clicks on items freed since the menu was built, and the
        // connection ends when the action is destroyed.
        pascal::ObjectRef keep(&item);
        Runtime* r = &rt;
        QObject::connect(a, &QAction::triggered, a, [r, keep] {
            auto* i = static_cast<MenuItemObject*>(keep.get());
            if (!i->freed())
                clickItem(*r, *i);
        });
    }
    return a;
}

// Invisible items are skipped together with their whole subtree.
void fillMenu(Runtime& rt, QMenu& menu, MenuItemObject& parent)
{
    for (std::size_t i = 0; i < parent.items.size(); ++i)
        if (MenuItemObject& item = *parent.item(i); item.visible)
            menu.addAction(actionFor(rt, &menu, item));
}

// Rebuilds the bar from scratch: first this menu's top-level items, then those of each merged menu
// still alive, in merge order.
void fillBar(Runtime& rt, QMenuBar& bar, MenuObject& menu)
{
    bar.clear();
    std::vector<MenuObject*> all{&menu};
    for (const auto& m : menu.merged)
        if (!m->freed())
            all.push_back(static_cast<MenuObject*>(m.get()));
    for (MenuObject* m : all)
        for (std::size_t i = 0; i < m->root().items.size(); ++i)
            if (MenuItemObject& item = *m->root().item(i); item.visible)
                bar.addAction(actionFor(rt, &bar, item));
}

// The menus given to forms and controls, by the script object of the component.
std::map<const pascal::HostObject*, pascal::ObjectRef>& assigned(const char* what)
{
    // Two maps keyed by the component's script object: "Menu" selects the form menus, and any
    // other string selects the popups. The ObjectRef values keep each assigned menu alive while it
    // is assigned.
    static std::map<const pascal::HostObject*, pascal::ObjectRef> menus, popups;
    return std::string_view(what) == "Menu" ? menus : popups;
}

void showMainMenu(Runtime& rt, vcl::Component& form, MenuObject* menu)
{
    // Does nothing when the component has no FormWindow widget.
    auto* window = dynamic_cast<FormWindow*>(rt.host().widgetOf(form));
    if (!window)
        return;
    if (!menu) {
        window->setMenuBar(nullptr);
        return;
    }
    // Each call builds a new bar from the current item tree and hands it to the window.
    auto* bar = new QMenuBar(window);
    bar->setAccessibleName(QStringLiteral("Menu"));
    fillBar(rt, *bar, *menu);
    window->setMenuBar(bar);
}

void formMenu(Runtime&, HostCall& c)
{
    // componentSelf is called only to check the receiver.
    componentSelf(c);
    auto& m = assigned("Menu");
    auto it = m.find(c.object());
    c.result = it != m.end() ? it->second.value() : Value::nilObject();
}
void setFormMenu(Runtime& rt, HostCall& c)
{
    vcl::Component& form = componentSelf(c);
    auto* menu = c.arg(0).objectAs<MenuObject>();
    // Nil clears the menu; an object that is not a menu raises an error.
    if (!menu && c.arg(0).asObject())
        throw RuntimeError("Invalid property value");
    auto& m = assigned("Menu");
    // The previous menu loses its callback, so its later edits no longer rebuild this form's bar.
    if (auto it = m.find(c.object()); it != m.end())
        if (auto* old = static_cast<MenuObject*>(it->second.get()); old != menu)
            old->onChanged = nullptr;
    if (!menu) {
        m.erase(c.object());
        showMainMenu(rt, form, nullptr);
        return;
    }
    m[c.object()] = pascal::ObjectRef(menu);
    Runtime* r = &rt;
    vcl::Component* f = &form;
    // From now on, every coalesced change to the menu rebuilds this form's bar.
    menu->onChanged = [r, f, menu] { showMainMenu(*r, *f, menu); };
    showMainMenu(rt, form, menu);
}

// Opens a pop-up menu at a point of the screen (OnPopup first).
void openPopup(Runtime& rt, MenuObject& menu, QPoint at)
{
    std::vector<Value> none;
    rt.fire(&menu, "OnPopup", none);
    auto* popup = new QMenu;
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setAccessibleName(QStringLiteral("Context menu"));
    fillMenu(rt, *popup, menu.root());
    popup->popup(at);
}

void popupAt(Runtime& rt, HostCall& c)
{
    // The two arguments are screen coordinates, used as given.
    openPopup(rt, menuSelf(c),
              QPoint(static_cast<int>(c.arg(0).asInt()), static_cast<int>(c.arg(1).asInt())));
}

void controlPopup(Runtime&, HostCall& c)
{
    componentSelf(c);
    auto& m = assigned("PopupMenu");
    auto it = m.find(c.object());
    c.result = it != m.end() ? it->second.value() : Value::nilObject();
}
void setControlPopup(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    auto* menu = c.arg(0).objectAs<MenuObject>();
    if (!menu && c.arg(0).asObject())
        throw RuntimeError("Invalid property value");
    // The map is updated before the widget check, so the getter reports the assignment even for a
    // component without a widget.
    auto& m = assigned("PopupMenu");
    if (menu)
        m[c.object()] = pascal::ObjectRef(menu);
    else
        m.erase(c.object());
    QWidget* view = rt.host().widgetOf(self);
    if (!view)
        return;
    // The outer widget and all its current descendants are covered, so right clicks on inner
    // widgets raise the signal too.
    QList<QWidget*> widgets = view->findChildren<QWidget*>();
    widgets.prepend(view);
    pascal::ObjectRef owner(c.object());
    Runtime* r = &rt;
    for (QWidget* w : widgets) {
        // Drops every earlier handler of this signal on the widget, whoever connected it, so
        // repeated assignments never open several menus.
        QObject::disconnect(w, &QWidget::customContextMenuRequested, nullptr, nullptr);
        w->setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
        if (!menu)
            continue;
        QPointer<QWidget> guard(w);
        // The popup menu is looked up in the map on each right click, so a cleared assignment
        // makes the handler do nothing. The QPointer guards against the widget having been
        // deleted.
        QObject::connect(w, &QWidget::customContextMenuRequested, w, [r, owner, guard](const QPoint& p) {
            auto& popups = assigned("PopupMenu");
            auto it = popups.find(owner.get());
            if (it == popups.end() || !guard)
                return;
            auto* pm = static_cast<MenuObject*>(it->second.get());
            // With AutoPopup off, nothing opens. Otherwise PopupComponent is set to the clicked
            // component before OnPopup runs in openPopup.
            if (pm->autoPopup && !pm->freed()) {
                pm->popupComponent = owner.value();
                openPopup(*r, *pm, guard->mapToGlobal(p));
            }
        });
    }
}

// Binding rows, each holding a class name, a member name and its handler. Properties pair a getter
// and a setter under the same name. The LMB_POPUP macro gives each listed control class the same
// PopupMenu pair.
constexpr BindingRow kRows[] = {
    method("TMenuItem", "Add", add),
    method("TMenuItem", "Clear", clear),
    method("TMenuItem", "Click", click),
    method("TMenuItem", "Delete", deleteItem),
    method("TMenuItem", "Find", find),
    method("TMenuItem", "IndexOf", indexOf),
    method("TMenuItem", "Insert", insert),
    method("TMenuItem", "IsLine", isLine),
    method("TMenuItem", "Remove", remove),
    getter("TMenuItem", "Command", commandOf),
    getter("TMenuItem", "Count", count),
    getter("TMenuItem", "Handle", itemHandle),
    getter("TMenuItem", "Items", items),
    getter("TMenuItem", "MenuIndex", menuIndex),
    setter("TMenuItem", "MenuIndex", setMenuIndex),
    getter("TMenuItem", "Parent", parentItem),
    getter("TMenuItem", "AutoCheck", itemGet<&MenuItemObject::autoCheck>),
    setter("TMenuItem", "AutoCheck", itemSet<&MenuItemObject::autoCheck>),
    getter("TMenuItem", "AutoHotkeys", itemGet<&MenuItemObject::autoHotkeys>),
    setter("TMenuItem", "AutoHotkeys", itemSet<&MenuItemObject::autoHotkeys>),
    getter("TMenuItem", "AutoLineReduction", itemGet<&MenuItemObject::autoLineReduction>),
    setter("TMenuItem", "AutoLineReduction", itemSet<&MenuItemObject::autoLineReduction>),
    getter("TMenuItem", "Bitmap", itemBitmap),
    setter("TMenuItem", "Bitmap", setItemBitmap),
    getter("TMenuItem", "Break", itemGet<&MenuItemObject::breakKind>),
    setter("TMenuItem", "Break", itemSet<&MenuItemObject::breakKind>),
    getter("TMenuItem", "Caption", itemGet<&MenuItemObject::caption>),
    setter("TMenuItem", "Caption", itemSet<&MenuItemObject::caption>),
    getter("TMenuItem", "Checked", itemGet<&MenuItemObject::checked>),
    setter("TMenuItem", "Checked", itemSet<&MenuItemObject::checked>),
    getter("TMenuItem", "Default", itemGet<&MenuItemObject::isDefault>),
    setter("TMenuItem", "Default", itemSet<&MenuItemObject::isDefault>),
    getter("TMenuItem", "Enabled", itemGet<&MenuItemObject::enabled>),
    setter("TMenuItem", "Enabled", itemSet<&MenuItemObject::enabled>),
    getter("TMenuItem", "GroupIndex", itemGet<&MenuItemObject::groupIndex>),
    setter("TMenuItem", "GroupIndex", itemSet<&MenuItemObject::groupIndex>),
    getter("TMenuItem", "HelpContext", itemGet<&MenuItemObject::helpContext>),
    setter("TMenuItem", "HelpContext", itemSet<&MenuItemObject::helpContext>),
    getter("TMenuItem", "Hint", itemGet<&MenuItemObject::hint>),
    setter("TMenuItem", "Hint", itemSet<&MenuItemObject::hint>),
    getter("TMenuItem", "ImageIndex", itemGet<&MenuItemObject::imageIndex>),
    setter("TMenuItem", "ImageIndex", itemSet<&MenuItemObject::imageIndex>),
    getter("TMenuItem", "RadioItem", itemGet<&MenuItemObject::radioItem>),
    setter("TMenuItem", "RadioItem", itemSet<&MenuItemObject::radioItem>),
    getter("TMenuItem", "ShortCut", itemGet<&MenuItemObject::shortCut>),
    setter("TMenuItem", "ShortCut", itemSet<&MenuItemObject::shortCut>),
    getter("TMenuItem", "Visible", itemGet<&MenuItemObject::visible>),
    setter("TMenuItem", "Visible", itemSet<&MenuItemObject::visible>),

    method("TMenu", "DispatchCommand", dispatchCommand),
    getter("TMenu", "Handle", menuHandle),
    getter("TMenu", "Items", menuItems),
    getter("TMenu", "AutoHotkeys", menuGet<&MenuObject::autoHotkeys>),
    setter("TMenu", "AutoHotkeys", menuSet<&MenuObject::autoHotkeys>),
    getter("TMenu", "AutoLineReduction", menuGet<&MenuObject::autoLineReduction>),
    setter("TMenu", "AutoLineReduction", menuSet<&MenuObject::autoLineReduction>),
    getter("TMenu", "OwnerDraw", menuGet<&MenuObject::ownerDraw>),
    setter("TMenu", "OwnerDraw", menuSet<&MenuObject::ownerDraw>),
    method("TMainMenu", "Merge", merge),
    method("TMainMenu", "Unmerge", unmerge),
    getter("TMainMenu", "AutoMerge", menuGet<&MenuObject::autoMerge>),
    setter("TMainMenu", "AutoMerge", menuSet<&MenuObject::autoMerge>),
    method("TPopupMenu", "Popup", popupAt),
    getter("TPopupMenu", "PopupComponent", menuGet<&MenuObject::popupComponent>),
    setter("TPopupMenu", "PopupComponent", menuSet<&MenuObject::popupComponent>),
    getter("TPopupMenu", "Alignment", menuGet<&MenuObject::alignment>),
    setter("TPopupMenu", "Alignment", menuSet<&MenuObject::alignment>),
    getter("TPopupMenu", "AutoPopup", menuGet<&MenuObject::autoPopup>),
    setter("TPopupMenu", "AutoPopup", menuSet<&MenuObject::autoPopup>),
    getter("TPopupMenu", "HelpContext", menuGet<&MenuObject::helpContext>),
    setter("TPopupMenu", "HelpContext", menuSet<&MenuObject::helpContext>),
    getter("TPopupMenu", "TrackButton", menuGet<&MenuObject::trackButton>),
    setter("TPopupMenu", "TrackButton", menuSet<&MenuObject::trackButton>),

    getter("TForm", "Menu", formMenu),
    setter("TForm", "Menu", setFormMenu),
#define LMB_POPUP(cls) getter(cls, "PopupMenu", controlPopup), setter(cls, "PopupMenu", setControlPopup)
    LMB_POPUP("TButton"),
    LMB_POPUP("TCheckBox"),
    LMB_POPUP("TComboBox"),
    LMB_POPUP("TEdit"),
    LMB_POPUP("TForm"),
    LMB_POPUP("TGroupBox"),
    LMB_POPUP("TImage"),
    LMB_POPUP("TLabel"),
    LMB_POPUP("TListBox"),
    LMB_POPUP("TMemo"),
    LMB_POPUP("TNotebook"),
    LMB_POPUP("TPaintBox"),
    LMB_POPUP("TPanel"),
    LMB_POPUP("TRadioButton"),
    LMB_POPUP("TRadioGroup"),
    LMB_POPUP("TRichEditViewer"),
    LMB_POPUP("TScrollBar"),
    LMB_POPUP("TScrollBox"),
    LMB_POPUP("TSpeedButton"),
    LMB_POPUP("TWebBrowser"),
    LMB_POPUP("TInteractiveLabel"),
#undef LMB_POPUP
};

} // namespace

// Exposes the table as a span.
std::span<const BindingRow> menuBindings()
{
    return kRows;
}

} // namespace player
