// What an undoable change of the design form keeps, and the two kinds of undo command.
//
// A change that keeps the form's structure (moving, sizing, a property typed into the inspector)
// keeps the values of the components it touched, before and after: found by comparing every
// component's values with a copy taken before the change. Undo and redo put those values back, which
// is exact and cheap however large the form is. A change of structure (inserting, deleting, pasting,
// z-order, a renamed component, a loaded form) keeps the whole form stream before and after it; undo
// and redo rebuild the form from the stream, which writes back as the same bytes.
//
// Components are named by a key that survives a rebuild: the names along the ownership chain below
// the form ("Panel1", "Notebook1/#0" for the first unnamed page of a notebook), "" for the form.
#pragma once

#include "vcl/component.h"

#include <QStringList>
#include <QUndoCommand>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace designer {

class FormDesigner;

std::string componentKey(const vcl::Component& c);
// The component of `root` with that key, nullptr when there is none.
vcl::Component* componentByKey(vcl::Component& root, const std::string& key);

// The form's structure as a comparable list: classes, names, owners, parents, stacking and tab order.
std::vector<std::string> formStructure(const vcl::Component& root);

// A copy of the property values of every component of a form, to find what a change touched.
class ValueSnapshot {
public:
    explicit ValueSnapshot(const vcl::Component& root);

    struct Entry {
        const vcl::Component* component;
        std::unique_ptr<vcl::Persistent> values;
    };
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

// One component's values before and after a change.
struct ValueChange {
    std::string key;
    int depth = 0; // parents are restored before the controls inside them
    std::shared_ptr<const vcl::Persistent> before;
    std::shared_ptr<const vcl::Persistent> after;
};

// The components whose values differ from `snapshot` (taken on the same, unchanged structure).
std::vector<ValueChange> changedValues(const ValueSnapshot& snapshot);

// Commands that merge when they follow each other: arrow-key moves, arrow-key resizes.
enum MergeId { NoMerge = -1, MergeKeyMove = 1, MergeKeyResize = 2 };

class ValuesCommand : public QUndoCommand {
public:
    ValuesCommand(FormDesigner& designer, const QString& text, std::vector<ValueChange> changes,
                  int mergeId = NoMerge, QStringList mergeKey = {});
    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand* other) override;

    const std::vector<ValueChange>& changes() const { return m_changes; }

private:
    FormDesigner& m_designer;
    std::vector<ValueChange> m_changes;
    int m_mergeId;
    QStringList m_mergeKey; // the selection the steps moved; another selection starts a new command
    bool m_done = true;     // pushed after the change was made
};

class SnapshotCommand : public QUndoCommand {
public:
    SnapshotCommand(FormDesigner& designer, const QString& text, std::string before, std::string after,
                    QStringList selectionBefore, QStringList selectionAfter);
    void undo() override;
    void redo() override;

private:
    FormDesigner& m_designer;
    std::string m_before, m_after;
    QStringList m_selectionBefore, m_selectionAfter;
    bool m_done = true;
};

} // namespace designer
