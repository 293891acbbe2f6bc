// The rows of one inspector page as an item model: two columns (name, value), nested rows for
// objects, sets and expanded component references, each value shown for all the selected components
// (blank where they differ). The model reads the component model only; a value the user gives goes to
// the commit function its owner sets, which applies it as an undo command.
//
// Values are read when they are shown and kept until the form changes (invalidate()), so a page of a
// hundred rows over fifty components costs one pass per change, not one per paint.
#pragma once

#include "designer/inspector/inspector_options.h"
#include "designer/inspector/property_rows.h"

#include <QAbstractItemModel>
#include <functional>
#include <memory>
#include <vector>

namespace designer::inspector {

struct GridNode {
    GridNode* parent = nullptr;
    std::vector<std::unique_ptr<GridNode>> children;
    bool childrenMade = false;
    vcl::PropertyRow row;
    std::vector<vcl::Component*> targets; // the components the row shows and edits
    RowTraits traits;
    bool reference = false;                         // a component reference
    bool referenceChild = false;                    // a row of an expanded reference (or below one)
    const vcl::Component* expandedTarget = nullptr; // the component a reference's rows belong to

    // Read when shown, dropped by invalidate().
    bool known = false;
    QString text;
    bool initial = true;
    bool handler = false; // events: the handler is in the script

    int index() const;
    // The row's place among the page's rows, for keeping it expanded across a refill.
    QString key() const;
    bool canExpand(bool expandInline) const;
};

class PropertyGridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        NodeRole = Qt::UserRole + 1, // GridNode*
        ChoicesRole,                 // QStringList of the drop-down
        ColorListRole,               // bool: the choices are colour names
        HasDialogRole,               // bool
        TypedRole,                   // bool: the value can be typed
        CycleRole,                   // bool: double-click steps through the choices
    };

    explicit PropertyGridModel(bool events, QObject* parent = nullptr);
    ~PropertyGridModel() override;

    bool isEventsPage() const { return m_events; }
    void setOptions(const InspectorOptions& options);
    // The colour the rows are painted on: the option colours are kept readable on it.
    void setBackground(const QColor& color);
    const InspectorOptions& options() const { return m_options; }

    // Shows the rows of these components (none: an empty page).
    void setTargets(const std::vector<vcl::Component*>& targets);
    const std::vector<vcl::Component*>& targets() const { return m_targets; }
    // Reads every value again; refills the rows when expanded references now point elsewhere.
    void invalidate();

    // Applies a typed or picked value; false (and the old value shown) when it was refused.
    using Commit = std::function<bool(const GridNode& node, const QString& text)>;
    void setCommit(Commit commit) { m_commit = std::move(commit); }
    // Events page: whether the handler of an event row is in the script.
    using HandlerTest = std::function<bool(const GridNode& node)>;
    void setHandlerTest(HandlerTest test) { m_handlerTest = std::move(test); }

    GridNode* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const GridNode* node, int column = 0) const;
    // The top-level row named `name` (and, below it, the child `child`), for tests and F1.
    QModelIndex find(const QString& name, const QString& child = {}) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The rows were made again (the view restores what was expanded).
    void refilled();

private:
    void rebuild();
    void makeChildren(GridNode& node) const;
    void ensureKnown(GridNode& node) const;
    std::unique_ptr<GridNode> makeNode(GridNode* parent, const vcl::PropertyRow& row,
                                       std::vector<vcl::Component*> targets, bool referenceChild) const;
    const vcl::Component* referencedBy(const GridNode& node) const;
    bool referencesMoved(const GridNode& node) const;

    bool m_events;
    QColor ink(std::int64_t color) const;

    InspectorOptions m_options = InspectorOptions::defaults();
    QColor m_background = Qt::white;
    std::vector<vcl::Component*> m_targets;
    GridNode m_root;
    int m_rebuilds = 0; // a commit that refilled the page leaves its node alone
    Commit m_commit;
    HandlerTest m_handlerTest;
};

} // namespace designer::inspector
