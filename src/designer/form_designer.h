// The form designer: what mouse and keys on the design form do to the form's component model.
//
// It is attached to one design form window at a time and active while no compile runs; detached or
// inactive it changes nothing and answers no lock flags. It keeps the selection (index 0 is the
// control that single-selection commands act on), the lock flags' rules, the grid, the clipboard, and
// one undo stack per design form: every change it makes, and every change made through
// changeProperties(), is one command on that stack.
//
// For the inspector and the other windows that edit the form:
//   - selection(), selectionChanged(): what is selected (the form when nothing else is);
//   - changeProperties(text, fn): runs `fn`, which edits the model (vcl/property_editing.h), as one
//     undo command named `text`, then tells modified(); a change of several components in one `fn`
//     is one command, and an exception from `fn` still records what it changed before passing on;
//   - modified(): the form changed (also after an undo or redo); formReplaced(): the form's root
//     component was replaced (an undo of a structural change, a loaded form file), so pointers into
//     the old tree are gone and the form must be read again.
#pragma once

#include "designer/design_geometry.h"
#include "designer/form_changes.h"
#include "vcl/component.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QUndoStack;

namespace components {
class FormView;
}

namespace designer {

class DesignFormWindow;

// The MIME type of copied components (binary component streams).
inline constexpr const char* kComponentsMimeType = "application/x-extension-library-designer-components";

class FormDesigner : public QObject {
    Q_OBJECT
public:
    explicit FormDesigner(QObject* parent = nullptr);
    ~FormDesigner() override;

    // ---- attaching ------------------------------------------------------------------------------
    // Attaches to `window` (detaching from any other) and activates.
    void attach(DesignFormWindow& window);
    void detach();
    bool isAttached() const;
    // Inactive while a compile runs: the form is shown, but mouse and keys change nothing.
    void setActive(bool on);
    // Attached and active: the designer acts on input.
    bool isActive() const;
    DesignFormWindow* window() const;
    // The form being designed, nullptr while detached.
    vcl::Component* form() const;
    components::FormView* formView() const;

    // ---- grid -----------------------------------------------------------------------------------
    const GridSettings& grid() const { return m_grid; }
    void setGrid(const GridSettings& grid);

    // ---- selection ------------------------------------------------------------------------------
    // Never empty while attached: the form stands for "nothing else".
    const std::vector<vcl::Component*>& selection() const { return m_selection; }
    bool isSelected(const vcl::Component& c) const;
    void select(vcl::Component* c); // nullptr selects the form
    void setSelection(const std::vector<vcl::Component*>& components);
    void toggleSelected(vcl::Component& c);
    // Every control whose parent is the form (tiles included).
    void selectAll();
    // The parent of the control at index 0 (the form for a control on it).
    void selectParent();
    // The next (or previous) component of the form in creation order, the form included.
    void selectNext(bool forward);
    QStringList selectionKeys() const;
    // The selected controls that moves and resizes act on: not the form, none inside another one.
    std::vector<vcl::Component*> topLevelSelection() const;

    // ---- lock flags -----------------------------------------------------------------------------
    vcl::DesignLocks locks(const vcl::Component& c) const;
    // Flips one flag of the control at selection index 0 (not the form). Not an undoable change.
    void toggleLock(vcl::DesignLock lock);

    // ---- inserting ------------------------------------------------------------------------------
    // Asked for the class to insert when the user clicks the form (the palette's entry); nullptr
    // means "Selector": the click selects.
    std::function<const vcl::ClassInfo*()> insertingClass;
    // Inserts the class insertingClass() gives into the container under `formPos` (form pixels),
    // at that point or, with `dragged`, with that rectangle (form pixels); both snap to the grid.
    // Returns the new component, nullptr when nothing was inserted.
    vcl::Component* insertAt(const QPoint& formPos, const std::optional<QRect>& dragged = std::nullopt);
    // From the keyboard: into the selected container (or the selected control's parent), centred.
    vcl::Component* insertInSelection();

    // ---- commands -------------------------------------------------------------------------------
    // Each is one undo command when it changed something; they do nothing while inactive.
    int deleteSelection();
    void copy();
    void cut();
    // Pastes the clipboard's components into the selected container (or the parent of the control at
    // index 0). False, after errorOccurred(), when the clipboard holds no readable components.
    bool paste();
    bool canCopy() const;
    bool canCut() const;
    bool canPaste() const;
    void bringToFront();
    void sendToBack();
    void alignToGrid();
    void align(HAlign h, VAlign v);
    void setSelectionVisible(bool visible);
    // Arrow keys: move by (dx, dy) or resize by (dw, dh); consecutive steps on one selection merge.
    void moveSelection(int dx, int dy);
    void resizeSelection(int dw, int dh);
    // Replaces the whole form by `root` (a form read from a file) as one undo command.
    void replaceForm(std::unique_ptr<vcl::Component> root, const QString& text);

    // ---- mouse gestures -------------------------------------------------------------------------
    // A drag moves or sizes controls live; the whole gesture becomes one command when it ends.
    void beginGesture();
    // New bounds of controls (parent coordinates), laid out once for all of them.
    void setBounds(const std::vector<std::pair<vcl::Component*, QRect>>& bounds);
    void endGesture(const QString& text);
    // Puts everything back as it was when the gesture began (Esc while dragging).
    void cancelGesture();
    bool inGesture() const { return m_gesture != nullptr; }

    // ---- coordinates ----------------------------------------------------------------------------
    // A component's rectangle in form pixels.
    QRect rectInForm(const vcl::Component& c) const;
    // The origin of a container's client area in form pixels, and the pixels per model unit.
    QPoint clientOrigin(const vcl::Component& container) const;
    double scale() const;
    // A control's bounds in its parent's client area (model units).
    static QRect modelBounds(const vcl::Component& c);
    // True for controls whose size never changes (tiles of non-visual components).
    bool hasFixedSize(const vcl::Component& c) const;

    // ---- undo -----------------------------------------------------------------------------------
    QUndoStack* undoStack() const { return m_undo; }
    // One undoable change: `fn` edits the model; see the header comment.
    void changeProperties(const QString& text, const std::function<void()>& fn);

    // Used by the undo commands.
    void applyValues(const std::vector<ValueChange>& changes, bool after, bool notifyModified = true);
    void restoreForm(const std::string& stream, const QStringList& selection);

signals:
    void selectionChanged();
    void modified();
    void controlInserted(vcl::Component* component);
    void formReplaced();
    // Attached, active, grid or lock flags changed: what the surface draws.
    void stateChanged();
    // A command failed; the message is fit to show.
    void errorOccurred(const QString& message);

private:
    enum ChangeKind { Values = 1, Structure = 2, Any = 3 };
    void change(const QString& text, int kind, const std::function<void()>& fn, int mergeId = NoMerge);
    void selectionEdited();
    std::vector<vcl::Component*> componentsAt(const QStringList& keys) const;
    vcl::Component& pasteTarget() const;

    class Observer;
    QPointer<DesignFormWindow> m_window;
    bool m_active = true;
    GridSettings m_grid;
    std::vector<vcl::Component*> m_selection;
    bool m_selectionLost = false; // a selected component went away
    QUndoStack* m_undo;
    std::unique_ptr<Observer> m_observer;
    std::unique_ptr<ValueSnapshot> m_gesture;
    QStringList m_gestureSelection;
    int m_changing = 0;
};

} // namespace designer
