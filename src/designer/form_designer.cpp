// The form designer's model edits, selection, clipboard and undo.
#include "designer/form_designer.h"

#include "components/form_view.h"
#include "designer/design_form_window.h"
#include "platform/errors.h"
#include "vcl/form_editing.h"
#include "vcl/form_file.h"
#include "vcl/form_stream.h"
#include "vcl/selection_stream.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace designer {

namespace {

// Converts view pixels to model units by dividing by the view scale and rounding to nearest.
// Example: 15 px at scale 1.5 gives 10, and 16 px gives 10.67, rounded to 11.
int roundDiv(int px, double scale)
{
    return static_cast<int>(std::lround(px / scale));
}

// The names of every component's lock flags, to give them back after the form was rebuilt.
std::unordered_map<std::string, vcl::DesignLocks> locksByKey(vcl::Component& root)
{
    // Only components with non-zero locks are listed. Keying them means restoreForm() can find
    // them again in the rebuilt form.
    std::unordered_map<std::string, vcl::DesignLocks> out;
    root.forEachOwned([&](vcl::Component& c) {
        if (c.locks())
            out[componentKey(c)] = c.locks();
    });
    return out;
}

} // namespace

// The designer hears of components that go away (deleted by any window) and drops them from the
// selection.
class FormDesigner::Observer : public vcl::ComponentObserver {
public:
    explicit Observer(FormDesigner& d) : m_d(d) {}
    // Only drops the dangling pointer and raises m_selectionLost. change() later emits
    // selectionChanged, and falls back to the form if the selection became empty.
    void componentRemoving(vcl::Component& c) override
    {
        auto& sel = m_d.m_selection;
        const auto it = std::find(sel.begin(), sel.end(), &c);
        if (it == sel.end())
            return;
        sel.erase(it);
        m_d.m_selectionLost = true;
    }

private:
    FormDesigner& m_d;
};

// The undo stack is a QObject child of the designer and lives as long as it does.
FormDesigner::FormDesigner(QObject* parent)
    : QObject(parent), m_undo(new QUndoStack(this)), m_observer(std::make_unique<Observer>(*this))
{}

FormDesigner::~FormDesigner()
{
    // Detaching the observer keeps the form from calling into it after the designer is gone.
    if (vcl::Component* root = form())
        root->removeObserver(m_observer.get());
}

// ---------------------------------------------------------------------------------------------------
// Attaching

void FormDesigner::attach(DesignFormWindow& window)
{
    // Attaching the same window again does nothing. Otherwise the previous form stops notifying
    // this designer before the new one starts.
    if (m_window == &window)
        return;
    detach();
    m_window = &window;
    m_active = true;
    form()->addObserver(m_observer.get());
    // A freshly attached form starts with only the form selected, keeping the selection non-empty.
    m_selection = {form()};
    window.setDesigner(this);
    emit stateChanged();
    emit selectionChanged();
}

void FormDesigner::detach()
{
    if (!m_window)
        return;
    // The gesture snapshot holds pointers into this form, so it cannot outlive the detach.
    m_gesture.reset();
    if (vcl::Component* root = form())
        root->removeObserver(m_observer.get());
    m_window->setDesigner(nullptr);
    m_window = nullptr;
    m_selection.clear();
    emit stateChanged();
    emit selectionChanged();
}

void FormDesigner::setActive(bool on)
{
    if (m_active == on)
        return;
    // Switching off during a drag reverts the drag first, so no half-done move stays without an
    // undo step.
    if (!on && m_gesture)
        cancelGesture();
    m_active = on;
    emit stateChanged();
}

bool FormDesigner::isAttached() const
{
    return m_window != nullptr;
}

bool FormDesigner::isActive() const
{
    return m_window && m_active;
}

DesignFormWindow* FormDesigner::window() const
{
    return m_window;
}

vcl::Component* FormDesigner::form() const
{
    return m_window ? &m_window->model().root() : nullptr;
}

components::FormView* FormDesigner::formView() const
{
    return m_window ? m_window->formView() : nullptr;
}

void FormDesigner::setGrid(const GridSettings& grid)
{
    m_grid = grid.normalised();
    emit stateChanged();
}

// ---------------------------------------------------------------------------------------------------
// Selection

bool FormDesigner::isSelected(const vcl::Component& c) const
{
    return std::find(m_selection.begin(), m_selection.end(), &c) != m_selection.end();
}

void FormDesigner::select(vcl::Component* c)
{
    // A null component means the form, which setSelection() treats as "nothing else".
    setSelection({c ? c : form()});
}

// Drops nulls and duplicates, removes the form when anything else is present, and falls back to
// {form} when empty. Example: {Button1, form, Button1} becomes {Button1}. Signals only when the
// result differs.
void FormDesigner::setSelection(const std::vector<vcl::Component*>& components)
{
    if (!m_window)
        return;
    std::vector<vcl::Component*> next;
    for (vcl::Component* c : components)
        if (c && std::find(next.begin(), next.end(), c) == next.end())
            next.push_back(c);
    // The form stands for "nothing else": it is never selected together with controls.
    if (next.size() > 1)
        std::erase(next, form());
    if (next.empty())
        next.push_back(form());
    if (next == m_selection)
        return;
    m_selection = std::move(next);
    selectionEdited();
}

void FormDesigner::toggleSelected(vcl::Component& c)
{
    // Example: with {form} selected, toggling Button1 gives {form, Button1}, which setSelection()
    // reduces to {Button1}. Toggling Button1 again gives {}, which becomes {form}.
    std::vector<vcl::Component*> next = m_selection;
    const auto it = std::find(next.begin(), next.end(), &c);
    if (it != next.end())
        next.erase(it);
    else
        next.push_back(&c);
    setSelection(next);
}

void FormDesigner::selectAll()
{
    if (!m_window)
        return;
    std::vector<vcl::Component*> all;
    // Only controls owned by the form and placed directly on it. Controls inside panels or on
    // pages are left out.
    for (const auto& owned : form()->components())
        if (owned->isControl() && owned->parent() == form())
            all.push_back(owned.get());
    // In stacking order rather than creation order would differ only in what index 0 is.
    setSelection(all);
}

void FormDesigner::selectParent()
{
    if (!m_window || m_selection.empty())
        return;
    // Works from index 0 only, whatever else is selected.
    vcl::Component* p = m_selection.front()->parent();
    // A notebook's page is part of the notebook: Esc on a control on a page selects the notebook.
    if (p && p->classInfo().ownedByParent && p->parent())
        p = p->parent();
    select(p ? p : form());
}

void FormDesigner::selectNext(bool forward)
{
    if (!m_window)
        return;
    std::vector<vcl::Component*> all{form()};
    form()->forEachOwned([&](vcl::Component& c) {
        if (!c.classInfo().ownedByParent)
            all.push_back(&c);
    });
    // A selection that is not in the list counts as index 0. The form is always at index 0 of all.
    const auto it = std::find(all.begin(), all.end(), m_selection.front());
    std::ptrdiff_t i = it == all.end() ? 0 : it - all.begin();
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(all.size());
    // Wraps both ways. Example: with 4 entries, backward from index 0 gives ((−1 % 4) + 4) % 4 =
    // 3, the last entry.
    i = ((forward ? i + 1 : i - 1) % n + n) % n;
    select(all[static_cast<std::size_t>(i)]);
}

QStringList FormDesigner::selectionKeys() const
{
    QStringList out;
    // The form's key is the empty string, which componentByKey() maps back to the root.
    for (const vcl::Component* c : m_selection)
        out << QString::fromStdString(componentKey(*c));
    return out;
}

std::vector<vcl::Component*> FormDesigner::topLevelSelection() const
{
    std::unordered_set<const vcl::Component*> chosen(m_selection.begin(), m_selection.end());
    std::vector<vcl::Component*> out;
    for (vcl::Component* c : m_selection) {
        // The form and non-controls are never moved, aligned or stacked.
        if (c == form() || !c->isControl())
            continue;
        bool inside = false;
        // A control whose ancestor is also selected is left out. Example: with Panel1 and a button
        // inside it both selected, only Panel1 is returned, so moving does not shift the button
        // twice.
        for (const vcl::Component* p = c->parent(); p && !inside; p = p->parent())
            inside = chosen.count(p) != 0;
        if (!inside)
            out.push_back(c);
    }
    return out;
}

void FormDesigner::selectionEdited()
{
    emit selectionChanged();
}

std::vector<vcl::Component*> FormDesigner::componentsAt(const QStringList& keys) const
{
    std::vector<vcl::Component*> out;
    // Keys that no longer resolve are skipped, so the result can be shorter than keys.
    for (const QString& key : keys)
        if (vcl::Component* c = componentByKey(*form(), key.toStdString()))
            out.push_back(c);
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Lock flags

vcl::DesignLocks FormDesigner::locks(const vcl::Component& c) const
{
    // Reported as no locks while the designer is inactive.
    return isActive() ? c.locks() : vcl::DesignLocks{0};
}

void FormDesigner::toggleLock(vcl::DesignLock lock)
{
    // Never on the form, and only on index 0.
    if (!isActive() || m_selection.empty() || m_selection.front() == form())
        return;
    vcl::Component& c = *m_selection.front();
    // XOR flips just this flag. It goes straight to the component, outside change(), so it makes
    // no undo step.
    c.setLocks(static_cast<vcl::DesignLocks>(c.locks() ^ lock));
    emit stateChanged();
}

// ---------------------------------------------------------------------------------------------------
// Coordinates

double FormDesigner::scale() const
{
    const components::FormView* view = formView();
    return view ? view->scale() : 1.0;
}

QRect FormDesigner::rectInForm(const vcl::Component& c) const
{
    const components::FormView* view = formView();
    return view ? view->componentRect(c) : QRect();
}

// Top-left of the container's client area in view pixels. A separate child-area widget is mapped
// directly. Otherwise the container's position is offset by its scaled non-client margins.
// Example: margins of 4 left and 20 top at scale 1.5 add (6, 30). The view itself counts as (0,
// 0).
QPoint FormDesigner::clientOrigin(const vcl::Component& container) const
{
    components::FormView* view = formView();
    if (!view)
        return {};
    components::ComponentView* cv = view->viewOf(container);
    if (!cv)
        return {};
    QWidget* area = cv->childArea();
    if (area != cv)
        return area->mapTo(view, QPoint(0, 0));
    const QMargins nc = cv->nonClientMargins();
    const QPoint at = cv == view ? QPoint(0, 0) : cv->mapTo(view, QPoint(0, 0));
    const double s = view->scale();
    return at +
           QPoint(static_cast<int>(std::lround(nc.left() * s)), static_cast<int>(std::lround(nc.top() * s)));
}

QRect FormDesigner::modelBounds(const vcl::Component& c)
{
    // Read from the model properties in model units, unscaled.
    return QRect(static_cast<int>(c.integer("Left")), static_cast<int>(c.integer("Top")),
                 static_cast<int>(c.integer("Width")), static_cast<int>(c.integer("Height")));
}

bool FormDesigner::hasFixedSize(const vcl::Component& c) const
{
    // Tiles and non-controls are always fixed. Otherwise the view decides, and without a view
    // nothing is fixed.
    if (c.classInfo().tile || !c.isControl())
        return true;
    const components::FormView* view = formView();
    const components::ComponentView* cv = view ? view->viewOf(c) : nullptr;
    return cv && cv->fixedSize();
}

// ---------------------------------------------------------------------------------------------------
// Changes and undo

void FormDesigner::change(const QString& text, int kind, const std::function<void()>& fn, int mergeId)
{
    vcl::Component* root = form();
    if (!root)
        return;
    // Only what the kind needs is taken before fn runs: the stream for the Structure bit, the
    // structure list for Any, and the value snapshot for the Values bit.
    std::string before;
    std::vector<std::string> structure;
    std::unique_ptr<ValueSnapshot> values;
    const QStringList selectionBefore = selectionKeys();
    if (kind & Structure)
        before = vcl::writeComponentStream(*root);
    if (kind == Any)
        structure = formStructure(*root);
    if (kind & Values)
        values = std::make_unique<ValueSnapshot>(*root);

    // Runs on both the normal and the exception path, so a change that partly happened still lands
    // on the undo stack before the exception travels on.
    auto record = [&] {
        bool pushed = false;
        // Values kind trusts the structure unchanged. Any compares the structure list, so an Any
        // edit that adds or removes components falls back to a stream snapshot, if the Structure
        // bit is set.
        const bool sameStructure = kind == Values || (kind == Any && formStructure(*root) == structure);
        if (values && sameStructure) {
            std::vector<ValueChange> changes = changedValues(*values);
            if (!changes.empty()) {
                // The selection before the change doubles as the merge key, so consecutive arrow
                // moves of the same selection merge.
                m_undo->push(new ValuesCommand(*this, text, std::move(changes), mergeId, selectionBefore));
                pushed = true;
            }
        } else if (kind & Structure) {
            std::string after = vcl::writeComponentStream(*root);
            // An unchanged stream pushes nothing.
            if (after != before) {
                m_undo->push(new SnapshotCommand(*this, text, std::move(before), std::move(after),
                                                 selectionBefore, selectionKeys()));
                pushed = true;
            }
        }
        // The observer may have emptied or shrunk the selection during fn. An empty selection
        // becomes {form}.
        if (m_selectionLost || m_selection.empty()) {
            m_selectionLost = false;
            if (m_selection.empty())
                m_selection = {root};
            emit selectionChanged();
        }
        if (pushed)
            emit modified();
    };
    // Counts calls to change() that are in progress, lowered before record() on both paths.
    ++m_changing;
    try {
        fn();
    } catch (...) {
        --m_changing;
        record();
        throw;
    }
    --m_changing;
    record();
}

void FormDesigner::changeProperties(const QString& text, const std::function<void()>& fn)
{
    change(text, Any, fn);
}

void FormDesigner::applyValues(const std::vector<ValueChange>& changes, bool after, bool notifyModified)
{
    vcl::Component* root = form();
    if (!root)
        return;
    // A key that no longer resolves is skipped.
    for (const ValueChange& ch : changes) {
        vcl::Component* c = componentByKey(*root, ch.key);
        if (!c)
            continue;
        const vcl::Persistent& target = after ? *ch.after : *ch.before;
        // The properties that differ, so that the views hear of exactly those.
        std::vector<std::string> paths;
        const vcl::ClassInfo& cls = c->classInfo();
        // Collects the differing property names before assignFrom(), because afterwards they would
        // all compare equal. Nested persistents are compared by their values.
        for (int s = 0; s < cls.slotCount(); ++s) {
            const vcl::PropInfo* p = cls.propertyAtSlot(s);
            if (!p)
                continue;
            if (const vcl::Persistent* n = c->nested(*p)) {
                if (!n->sameValuesAs(*target.nested(*p)))
                    paths.push_back(p->name);
            } else if (!(c->storedValue(*p) == target.storedValue(*p))) {
                paths.push_back(p->name);
            }
        }
        c->assignFrom(target);
        for (const std::string& path : paths)
            c->notifyPropertyChanged(path);
    }
    // cancelGesture() passes false, since a reverted drag leaves the form as it was.
    if (notifyModified)
        emit modified();
}

void FormDesigner::restoreForm(const std::string& stream, const QStringList& selection)
{
    if (!m_window)
        return;
    // The gesture snapshot points into the old form.
    m_gesture.reset();
    vcl::Component* old = form();
    // Locks are gathered by key before the rebuild and set again on components with the same key
    // afterwards.
    const auto locks = locksByKey(*old);
    // The new root is read before anything is touched, so a throwing read leaves the old form,
    // observer and selection in place.
    std::unique_ptr<vcl::Component> root = vcl::readFormStream(stream);
    old->removeObserver(m_observer.get());
    // Cleared before setModel() so the selection never holds pointers into the old form.
    m_selection.clear();
    m_window->setModel(std::make_unique<DesignFormModel>(std::move(root)));
    vcl::Component* fresh = form();
    fresh->addObserver(m_observer.get());
    for (const auto& [key, set] : locks)
        if (vcl::Component* c = componentByKey(*fresh, key))
            c->setLocks(set);
    m_selection = componentsAt(selection);
    if (m_selection.empty())
        m_selection = {fresh};
    emit formReplaced();
    emit selectionChanged();
    emit modified();
}

void FormDesigner::replaceForm(std::unique_ptr<vcl::Component> root, const QString& text)
{
    if (!m_window)
        return;
    // Both streams are taken while both roots still exist. The command's first redo is skipped,
    // and an empty selectionAfter selects the form on later redos.
    std::string before = vcl::writeComponentStream(*form());
    std::string after = vcl::writeComponentStream(*root);
    const QStringList selectionBefore = selectionKeys();
    form()->removeObserver(m_observer.get());
    m_selection.clear();
    m_gesture.reset();
    m_window->setModel(std::make_unique<DesignFormModel>(std::move(root)));
    form()->addObserver(m_observer.get());
    m_selection = {form()};
    m_undo->push(new SnapshotCommand(*this, text, std::move(before), std::move(after), selectionBefore, {}));
    emit formReplaced();
    emit selectionChanged();
    emit modified();
}

// ---------------------------------------------------------------------------------------------------
// Inserting

vcl::Component* FormDesigner::insertAt(const QPoint& formPos, const std::optional<QRect>& dragged)
{
    // insertingClass is tested before it is called. Both it and the class it returns must be
    // present.
    if (!isActive() || !insertingClass)
        return nullptr;
    const vcl::ClassInfo* cls = insertingClass();
    if (!cls)
        return nullptr;
    vcl::Component* root = form();
    vcl::Component* target = formView()->containerAt(formPos);
    // insertionParent() picks the actual parent from the container under the point, or from the
    // form.
    vcl::Component& parent = vcl::insertionParent(*root, target ? target : root);
    const QPoint origin = clientOrigin(parent);
    const double s = scale();
    // Example: origin (10, 30) at scale 2 maps view point (50, 70) to (20, 20), then snaps to the
    // grid if that is on.
    auto toLocal = [&](QPoint p) {
        QPoint local(roundDiv(p.x() - origin.x(), s), roundDiv(p.y() - origin.y(), s));
        return m_grid.snap ? snapToGrid(local, m_grid) : local;
    };
    // A plain click becomes a 1×1 area at the point.
    const QRect area = dragged ? dragged->normalized() : QRect(formPos, QSize(1, 1));
    const QPoint topLeft = toLocal(area.topLeft());
    vcl::Component* inserted = nullptr;
    try {
        change(QStringLiteral("Insert %1").arg(QString::fromStdString(cls->name)), Structure, [&] {
            inserted = &vcl::insertComponent(*root, *cls, &parent, topLeft.x(), topLeft.y());
            // Only a drag on a resizable control sets the size, at least 1×1. Otherwise the
            // class's default size stays.
            if (dragged && inserted->isControl() && !hasFixedSize(*inserted)) {
                const QPoint bottomRight = toLocal(area.topLeft() + QPoint(area.width(), area.height()));
                inserted->setInteger("Width", std::max(1, bottomRight.x() - topLeft.x()));
                inserted->setInteger("Height", std::max(1, bottomRight.y() - topLeft.y()));
            }
        });
    } catch (const std::exception& e) {
        // change() has already recorded any partial insert before the exception reaches here.
        emit errorOccurred(QString::fromUtf8(e.what()));
        return nullptr;
    }
    if (!inserted)
        return nullptr;
    // Set directly; a single fresh component needs none of setSelection()'s filtering.
    m_selection = {inserted};
    emit controlInserted(inserted);
    emit selectionChanged();
    return inserted;
}

vcl::Component* FormDesigner::insertInSelection()
{
    if (!isActive() || !insertingClass)
        return nullptr;
    const vcl::ClassInfo* cls = insertingClass();
    if (!cls)
        return nullptr;
    vcl::Component* root = form();
    vcl::Component* target = m_selection.empty() ? root : m_selection.front();
    vcl::Component& parent = vcl::insertionParent(*root, target);
    vcl::Component* inserted = nullptr;
    try {
        change(QStringLiteral("Insert %1").arg(QString::fromStdString(cls->name)), Structure, [&] {
            inserted = &vcl::insertComponent(*root, *cls, &parent, 0, 0);
            if (!inserted->isControl())
                return;
            const QRect client = rectInForm(parent);
            const double s = scale();
            const int w = static_cast<int>(inserted->integer("Width"));
            const int h = static_cast<int>(inserted->integer("Height"));
            // Centres the control in the parent's client area in model units. Example: a client
            // 200 px wide at scale 2 is 100 units; a control 75 wide gets Left (100 − 75) / 2 =
            // 12, using integer division. A control wider than the area gets 0.
            QPoint at(std::max(0, (roundDiv(client.width(), s) - w) / 2),
                      std::max(0, (roundDiv(client.height(), s) - h) / 2));
            if (m_grid.snap)
                at = snapToGrid(at, m_grid);
            inserted->setInteger("Left", at.x());
            inserted->setInteger("Top", at.y());
        });
    } catch (const std::exception& e) {
        emit errorOccurred(QString::fromUtf8(e.what()));
        return nullptr;
    }
    if (!inserted)
        return nullptr;
    m_selection = {inserted};
    emit controlInserted(inserted);
    emit selectionChanged();
    return inserted;
}

// ---------------------------------------------------------------------------------------------------
// Commands

int FormDesigner::deleteSelection()
{
    if (!isActive())
        return 0;
    int deleted = 0;
    // What stays selected (controls carrying NoDelete) stays; the form when nothing does.
    const std::vector<vcl::Component*> doomed = m_selection;
    // The count comes from deleteComponents().
    change(QStringLiteral("Delete"), Structure, [&] { deleted = vcl::deleteComponents(*form(), doomed); });
    return deleted;
}

bool FormDesigner::canCopy() const
{
    if (!isActive())
        return false;
    // True when at least one non-form component lacks NoCopy.
    return std::any_of(m_selection.begin(), m_selection.end(),
                       [this](const vcl::Component* c) { return c != form() && !c->hasLock(vcl::NoCopy); });
}

bool FormDesigner::canCut() const
{
    if (!isActive())
        return false;
    return std::any_of(m_selection.begin(), m_selection.end(), [this](const vcl::Component* c) {
        return c != form() && !c->hasLock(vcl::NoCopy) && !c->hasLock(vcl::NoDelete);
    });
}

bool FormDesigner::canPaste() const
{
    if (!isActive())
        return false;
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    // The own mime type is accepted as is. Plain text is accepted only when it is detected as a
    // text form file.
    if (mime->hasFormat(kComponentsMimeType))
        return true;
    return mime->hasText() &&
           vcl::detectFormFileFormat(mime->text().toStdString()) == vcl::FormFileFormat::Text;
}

void FormDesigner::copy()
{
    if (!isActive())
        return;
    const std::vector<const vcl::Component*> chosen(m_selection.begin(), m_selection.end());
    const std::string binary = vcl::copyComponents(chosen);
    // When nothing could be copied, the clipboard is left as it was.
    if (binary.empty())
        return;
    auto* mime = new QMimeData;
    mime->setData(kComponentsMimeType, QByteArray(binary.data(), static_cast<qsizetype>(binary.size())));
    // Both a binary and a text form are put on the clipboard, so paste can use either.
    mime->setText(QString::fromStdString(vcl::copyComponentsAsText(chosen)));
    QApplication::clipboard()->setMimeData(mime);
}

void FormDesigner::cut()
{
    if (!canCut())
        return;
    copy();
    // Deletes what copy() could take: everything except the form and components carrying NoCopy.
    std::vector<vcl::Component*> doomed;
    for (vcl::Component* c : m_selection)
        if (c != form() && !c->hasLock(vcl::NoCopy))
            doomed.push_back(c);
    change(QStringLiteral("Cut"), Structure, [&] { vcl::deleteComponents(*form(), doomed); });
}

vcl::Component& FormDesigner::pasteTarget() const
{
    vcl::Component* root = form();
    if (m_selection.size() == 1) {
        vcl::Component* c = m_selection.front();
        // A single selected container (the form, a class that accepts controls, or a notebook)
        // receives the paste. Another single control pastes beside itself, into its parent.
        if (c == root || c->classInfo().acceptsControls || c->classInfo().inheritsFrom("TNotebook"))
            return vcl::insertionParent(*root, c);
        return vcl::insertionParent(*root, c->parent() ? c->parent() : root);
    }
    // With several selected, the parent of index 0 decides.
    vcl::Component* first = m_selection.empty() ? root : m_selection.front();
    return vcl::insertionParent(*root, first->parent() ? first->parent() : root);
}

bool FormDesigner::paste()
{
    if (!isActive())
        return false;
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    std::string data;
    // The own format wins over text. With neither, data stays empty and is still handed to
    // pasteComponents().
    if (mime && mime->hasFormat(kComponentsMimeType)) {
        const QByteArray bytes = mime->data(kComponentsMimeType);
        data.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    } else if (mime && mime->hasText()) {
        data = mime->text().toStdString();
    }
    std::vector<vcl::Component*> pasted;
    try {
        // Inside the try, so an exception from either step is reported.
        vcl::Component& parent = pasteTarget();
        change(QStringLiteral("Paste"), Structure,
               [&] { pasted = vcl::pasteComponents(*form(), &parent, data); });
    } catch (const std::exception& e) {
        emit errorOccurred(QString::fromUtf8(e.what()));
        return false;
    }
    if (!pasted.empty())
        setSelection(pasted);
    return !pasted.empty();
}

void FormDesigner::bringToFront()
{
    if (!isActive())
        return;
    const auto chosen = topLevelSelection();
    emit modified();
    // Each one is raised in selection order, so the last selected ends up on top.
    change(QStringLiteral("Bring To Front"), Structure, [&] {
        for (vcl::Component* c : chosen)
            c->bringToFront();
    });
}

void FormDesigner::sendToBack()
{
    if (!isActive())
        return;
    const auto chosen = topLevelSelection();
    emit modified();
    change(QStringLiteral("Send To Back"), Structure, [&] {
        // Backwards, so that the first selected ends up at the very bottom.
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
            (*it)->sendToBack();
    });
}

void FormDesigner::setSelectionVisible(bool visible)
{
    if (!isActive())
        return;
    // A Values change: only property values differ, so undo restores them without rebuilding the
    // form.
    change(visible ? QStringLiteral("Set Visible to True") : QStringLiteral("Set Visible to False"), Values,
           [&] {
               for (vcl::Component* c : m_selection)
                   if (c != form() && c->classInfo().findProperty("Visible"))
                       c->setBoolean("Visible", visible);
           });
    // Emitted so menus refresh the Visible check.
    emit selectionChanged();
}

void FormDesigner::alignToGrid()
{
    if (!isActive())
        return;
    std::vector<std::pair<vcl::Component*, QRect>> bounds;
    for (vcl::Component* c : topLevelSelection()) {
        if (c->hasLock(vcl::NoMove))
            continue;
        QRect r = modelBounds(*c);
        // Only the top-left is snapped; the size is kept.
        r.moveTopLeft(snapToGrid(r.topLeft(), m_grid));
        bounds.emplace_back(c, r);
    }
    change(QStringLiteral("Align to grid"), Values, [&] { setBounds(bounds); });
}

void FormDesigner::align(HAlign h, VAlign v)
{
    if (!isActive() || (h == HAlign::None && v == VAlign::None))
        return;
    const double s = scale();
    auto toModel = [s](const QRect& px) {
        return QRect(roundDiv(px.left(), s), roundDiv(px.top(), s), roundDiv(px.width(), s),
                     roundDiv(px.height(), s));
    };
    const std::vector<vcl::Component*> chosen = topLevelSelection();
    std::vector<AlignItem> items;
    std::vector<QPoint> origins;
    for (vcl::Component* c : chosen) {
        // Each control is put into one frame shared by the whole form, in model units, by
        // offsetting it with its parent's client origin. That lets controls in different parents
        // align, and origins later takes them back to parent coordinates.
        const vcl::Component& parent = c->parent() ? *c->parent() : *form();
        const QPoint origin = clientOrigin(parent);
        // The form has no owner, so its client area is the whole view.
        const QRect client = parent.owner() ? rectInForm(parent) : QRect(QPoint(0, 0), formView()->size());
        QRect inForm = modelBounds(*c);
        inForm.translate(roundDiv(origin.x(), s), roundDiv(origin.y(), s));
        QRect clientModel = toModel(client);
        clientModel.moveTopLeft(QPoint(roundDiv(origin.x(), s), roundDiv(origin.y(), s)));
        // The area runs from the origin to the client's right and bottom edges.
        clientModel.setSize(QSize(roundDiv(client.right() + 1 - origin.x(), s),
                                  roundDiv(client.bottom() + 1 - origin.y(), s)));
        items.push_back({inForm, clientModel});
        origins.emplace_back(roundDiv(origin.x(), s), roundDiv(origin.y(), s));
    }
    const std::vector<QRect> aligned = alignRects(items, h, v);
    std::vector<std::pair<vcl::Component*, QRect>> bounds;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        // Locked controls still count when alignRects() computes the positions but are not moved.
        // aligned[i] matches chosen[i].
        if (chosen[i]->hasLock(vcl::NoMove))
            continue;
        bounds.emplace_back(chosen[i], aligned[i].translated(-origins[i]));
    }
    change(QStringLiteral("Align"), Values, [&] { setBounds(bounds); });
}

void FormDesigner::moveSelection(int dx, int dy)
{
    if (!isActive())
        return;
    std::vector<std::pair<vcl::Component*, QRect>> bounds;
    for (vcl::Component* c : topLevelSelection())
        if (!c->hasLock(vcl::NoMove))
            bounds.emplace_back(c, modelBounds(*c).translated(dx, dy));
    if (bounds.empty())
        return;
    change(
        QStringLiteral("Move"), Values, [&] { setBounds(bounds); }, MergeKeyMove);
}

void FormDesigner::resizeSelection(int dw, int dh)
{
    if (!isActive())
        return;
    std::vector<std::pair<vcl::Component*, QRect>> bounds;
    for (vcl::Component* c : topLevelSelection()) {
        if (c->hasLock(vcl::NoResize) || hasFixedSize(*c))
            continue;
        QRect r = modelBounds(*c);
        // Never below 1.
        r.setWidth(std::max(1, r.width() + dw));
        r.setHeight(std::max(1, r.height() + dh));
        bounds.emplace_back(c, r);
    }
    if (bounds.empty())
        return;
    change(
        QStringLiteral("Size"), Values, [&] { setBounds(bounds); }, MergeKeyResize);
}

// ---------------------------------------------------------------------------------------------------
// Gestures

void FormDesigner::beginGesture()
{
    if (!isActive())
        return;
    // The caller changes the form live during the drag; endGesture() or cancelGesture() compares
    // against this snapshot.
    m_gesture = std::make_unique<ValueSnapshot>(*form());
    m_gestureSelection = selectionKeys();
}

void FormDesigner::setBounds(const std::vector<std::pair<vcl::Component*, QRect>>& bounds)
{
    components::FormView* view = formView();
    if (!view)
        return;
    // Batches layout for all bounds, and the batch is closed on the exception path too.
    view->beginLayoutBatch();
    try {
        for (const auto& [c, r] : bounds) {
            const QRect now = modelBounds(*c);
            // Only properties that actually change are written.
            if (r.left() != now.left())
                c->setInteger("Left", r.left());
            if (r.top() != now.top())
                c->setInteger("Top", r.top());
            if (!hasFixedSize(*c)) {
                if (r.width() != now.width())
                    c->setInteger("Width", r.width());
                if (r.height() != now.height())
                    c->setInteger("Height", r.height());
            }
        }
    } catch (...) {
        view->endLayoutBatch();
        throw;
    }
    view->endLayoutBatch();
}

void FormDesigner::endGesture(const QString& text)
{
    if (!m_gesture)
        return;
    std::unique_ptr<ValueSnapshot> snapshot = std::move(m_gesture);
    std::vector<ValueChange> changes = changedValues(*snapshot);
    // A gesture that changed nothing pushes nothing.
    if (changes.empty())
        return;
    m_undo->push(new ValuesCommand(*this, text, std::move(changes), NoMerge, m_gestureSelection));
    emit modified();
}

void FormDesigner::cancelGesture()
{
    if (!m_gesture)
        return;
    std::unique_ptr<ValueSnapshot> snapshot = std::move(m_gesture);
    // Applies the before values without signalling modified.
    applyValues(changedValues(*snapshot), false, false);
}

} // namespace designer
