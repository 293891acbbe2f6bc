// Menus as scripts build them: main menus, pop-up menus and their items are objects of the run (the
// form stream keeps no menus), made with TMainMenu.Create, TPopupMenu.Create and TMenuItem.Create. A
// main menu given to a form's Menu shows as the menu bar of the form's window and follows every
// change the script makes to it; a pop-up menu given to a control's PopupMenu opens on a right click
// there, and Popup opens it where the script says.
#pragma once

#include "pascal/value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace player {

class Runtime;
class MenuObject;

class MenuItemObject final : public pascal::HostObject {
public:
    std::string_view className() const override { return "TMenuItem"; }
    void scriptFree() override;

    std::string caption, hint;
    bool checked = false, enabled = true, visible = true, radioItem = false, isDefault = false;
    bool autoCheck = false;
    std::int64_t shortCut = 0, groupIndex = 0, helpContext = 0, imageIndex = -1;
    std::int64_t breakKind = 0, autoHotkeys = 2, autoLineReduction = 2; // mbNone, maParent
    std::int64_t command = 0;
    pascal::ObjectRef bitmap;

    MenuItemObject* parent = nullptr;
    MenuObject* menu = nullptr; // the menu whose root this is (root items only)
    std::vector<pascal::ObjectRef> items;

    MenuItemObject* item(std::size_t i) const { return static_cast<MenuItemObject*>(items[i].get()); }
    int indexOf(const MenuItemObject* child) const;
    // Tells the menu this item belongs to that it changed (its window shows it again).
    void changed();
    MenuObject* owningMenu();
};

class MenuObject final : public pascal::HostObject {
public:
    explicit MenuObject(bool popup);
    std::string_view className() const override { return m_popup ? "TPopupMenu" : "TMainMenu"; }
    void scriptFree() override;

    bool popup() const { return m_popup; }
    MenuItemObject& root() const { return *static_cast<MenuItemObject*>(m_root.get()); }
    pascal::Value rootValue() const { return m_root.value(); }

    bool autoMerge = false, ownerDraw = false, autoPopup = true;
    std::int64_t autoHotkeys = 0, autoLineReduction = 0; // maAutomatic
    std::int64_t alignment = 0, trackButton = 1, helpContext = 0;
    pascal::Value popupComponent = pascal::Value::nilObject();
    std::vector<pascal::ObjectRef> merged; // main menus merged into this one

    // Called (once per turn of the event loop) after the menu or one of its items changed.
    std::function<void()> onChanged;
    void changed();

private:
    bool m_popup;
    pascal::ObjectRef m_root;
    bool m_pending = false;
};

// TMenuItem, TMainMenu or TPopupMenu made by a script; nil for another class.
pascal::Value makeMenuObject(Runtime& rt, std::string_view className);

} // namespace player
