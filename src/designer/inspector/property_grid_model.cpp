// The inspector page's rows as an item model.
#include "designer/inspector/property_grid_model.h"

#include "vcl/class_registry.h"
#include "vcl/component.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace designer::inspector {

namespace {

// Copies the pointers as pointers to const for the vcl functions that take them.
std::vector<const vcl::Component*> constTargets(const std::vector<vcl::Component*>& targets)
{
    return {targets.begin(), targets.end()};
}

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// Tries three readings in turn: a TColor identifier, a "$" hexadecimal number, or a decimal
// number. For example, "$FF" gives 255, while "12abc" fails and yields a null icon. A lone "$" is
// too short for the hexadecimal branch and then fails as a decimal.
QIcon colorSwatch(const QString& value)
{
    std::int64_t color = 0;
    const std::string text = value.toStdString();
    const vcl::TypeInfo* type = vcl::classes().findType("TColor");
    if (!type || !type->valueOfIdent(text, color)) {
        bool ok = false;
        color = text.size() > 1 && text[0] == '$' ? value.mid(1).toLongLong(&ok, 16) : value.toLongLong(&ok);
        if (!ok)
            return {};
    }
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(paintColor(color));
    p.drawRect(0, 0, 11, 11);
    return QIcon(pm);
}

} // namespace

// Finds the node's position by a linear scan of its parent's children. The root is 0, and a node
// missing from its parent's list gives -1.
int GridNode::index() const
{
    if (!parent)
        return 0;
    for (std::size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

// The root's key is empty, so a row named Size under a row named Font has the key "/Font/Size".
QString GridNode::key() const
{
    QString k = parent ? parent->key() : QString();
    if (!parent)
        return k;
    return k + "/" + QString::fromStdString(row.name());
}

bool GridNode::canExpand(bool expandInline) const
{
    if (row.expandable)
        return true;
    // A reference opens in place (not from inside another expanded reference, which could loop).
    return reference && expandInline && !referenceChild && targets.size() == 1 &&
           targets.front()->referenced(row.path) != nullptr;
}

PropertyGridModel::PropertyGridModel(bool events, QObject* parent)
    : QAbstractItemModel(parent), m_events(events)
{
    // The root is marked as built, so fetchMore never applies to it; its rows come only from
    // rebuild.
    m_root.childrenMade = true;
}

PropertyGridModel::~PropertyGridModel() = default;

void PropertyGridModel::setOptions(const InspectorOptions& options)
{
    // These two options change which rows exist, so they force a rebuild. Any other change keeps
    // the rows and asks for a repaint of both columns of the top-level rows.
    const bool refill =
        options.readOnly != m_options.readOnly || options.expandInline != m_options.expandInline;
    m_options = options;
    if (refill)
        rebuild();
    else if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
}

void PropertyGridModel::setBackground(const QColor& color)
{
    m_background = color;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
}

QColor PropertyGridModel::ink(std::int64_t color) const
{
    // Every colour is paired with the current background, which is why setBackground announces a
    // change on the rows.
    return readableOn(paintColor(color), m_background);
}

void PropertyGridModel::setTargets(const std::vector<vcl::Component*>& targets)
{
    m_targets = targets;
    rebuild();
}

// targets must not be empty: traits come from the first target alone. A row is a reference when it
// is not a set element, its type is a class, and its property's class role is Reference.
std::unique_ptr<GridNode> PropertyGridModel::makeNode(GridNode* parent, const vcl::PropertyRow& row,
                                                      std::vector<vcl::Component*> targets,
                                                      bool referenceChild) const
{
    auto node = std::make_unique<GridNode>();
    node->parent = parent;
    node->row = row;
    node->targets = std::move(targets);
    node->traits = rowTraits(*node->targets.front(), row);
    node->reference = row.element.empty() && row.prop->type->kind == vcl::TypeKind::Class &&
                      row.prop->classRole() == vcl::ClassRole::Reference;
    node->referenceChild = referenceChild;
    return node;
}

void PropertyGridModel::rebuild()
{
    beginResetModel();
    // setData compares this counter before and after a commit to tell whether the commit refilled
    // the page.
    ++m_rebuilds;
    m_root.children.clear();
    if (!m_targets.empty()) {
        for (const vcl::PropertyRow& row : pageRows(constTargets(m_targets), m_events, m_options.readOnly))
            m_root.children.push_back(makeNode(&m_root, row, m_targets, false));
    }
    endResetModel();
    // refilled follows endResetModel, so the grid reopens remembered rows on the new nodes.
    emit refilled();
}

const vcl::Component* PropertyGridModel::referencedBy(const GridNode& node) const
{
    // A reference is followed only when a single component is shown.
    return node.targets.size() == 1 ? node.targets.front()->referenced(node.row.path) : nullptr;
}

void PropertyGridModel::makeChildren(GridNode& node) const
{
    // Children are built once per node; later changes reach them only through invalidate or
    // rebuild.
    if (node.childrenMade)
        return;
    node.childrenMade = true;
    vcl::Component& first = *node.targets.front();
    if (node.row.expandable) {
        for (const vcl::PropertyRow& row : nestedRows(first, node.row, m_options.readOnly))
            node.children.push_back(makeNode(&node, row, node.targets, node.referenceChild));
        return;
    }
    if (!node.canExpand(m_options.expandInline))
        return;
    // The referenced component is recorded in expandedTarget for referencesMoved. Its rows are
    // marked referenceChild, so canExpand refuses to open further references from inside them.
    vcl::Component* target = first.referenced(node.row.path);
    node.expandedTarget = target;
    for (const vcl::PropertyRow& row : pageRows({target}, false, m_options.readOnly))
        node.children.push_back(makeNode(&node, row, {target}, true));
}

bool PropertyGridModel::referencesMoved(const GridNode& node) const
{
    // Only built nodes are compared, because an unopened reference has no children that could be
    // stale.
    for (const auto& child : node.children) {
        if (child->reference && child->childrenMade && referencedBy(*child) != child->expandedTarget)
            return true;
        if (child->childrenMade && referencesMoved(*child))
            return true;
    }
    return false;
}

void PropertyGridModel::invalidate()
{
    // If an opened reference now points at another component, its rows belong to the old one, so
    // the page is rebuilt instead of repainted.
    if (referencesMoved(m_root)) {
        rebuild();
        return;
    }
    std::function<void(GridNode&)> forget = [&](GridNode& n) {
        n.known = false;
        for (auto& c : n.children)
            forget(*c);
    };
    forget(m_root);
    // Announces a change for each level, both columns, descending only into nodes whose children
    // have been built.
    std::function<void(const QModelIndex&)> changed = [&](const QModelIndex& parent) {
        const int rows = rowCount(parent);
        if (rows == 0)
            return;
        emit dataChanged(index(0, 0, parent), index(rows - 1, 1, parent));
        for (int r = 0; r < rows; ++r) {
            const QModelIndex i = index(r, 0, parent);
            if (nodeOf(i)->childrenMade)
                changed(i);
        }
    };
    changed({});
}

void PropertyGridModel::ensureKnown(GridNode& node) const
{
    if (node.known)
        return;
    // known is set before reading, so a read that throws is not retried on every data() call; the
    // text stays empty until the next invalidate.
    node.known = true;
    const auto targets = constTargets(node.targets);
    try {
        node.text = qs(rowText(targets, node.row));
        node.initial = true;
        // initial stays true only if every target holds its initial value; otherwise data() shows
        // the value in bold.
        for (const vcl::Component* c : targets)
            if (!vcl::isInitialValue(*c, node.row))
                node.initial = false;
    } catch (const std::exception&) {
        node.text.clear();
    }
    // The handler flag is computed only on the events page, and only when a handler test has been
    // set.
    node.handler = m_events && node.row.prop->isEvent() && m_handlerTest && m_handlerTest(node);
}

GridNode* PropertyGridModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<GridNode*>(index.internalPointer()) : nullptr;
}

QModelIndex PropertyGridModel::indexOf(const GridNode* node, int column) const
{
    if (!node || node == &m_root)
        return {};
    // The root has no index, so its children report an invalid parent.
    return createIndex(node->index(), column, const_cast<GridNode*>(node));
}

// Matches a top-level row by name, and the first match decides. When a child name is given, the
// row's children are built through fetchMore first, so the view is told of the new rows.
QModelIndex PropertyGridModel::find(const QString& name, const QString& child) const
{
    for (int r = 0; r < rowCount(); ++r) {
        const QModelIndex i = index(r, 0);
        if (nodeOf(i)->row.name() != name.toStdString())
            continue;
        if (child.isEmpty())
            return i;
        GridNode* node = nodeOf(i);
        if (!node->childrenMade)
            const_cast<PropertyGridModel*>(this)->fetchMore(i);
        for (const auto& c : node->children)
            if (c->row.name() == child.toStdString())
                return indexOf(c.get());
        return {};
    }
    return {};
}

QModelIndex PropertyGridModel::index(int row, int column, const QModelIndex& parent) const
{
    const GridNode* p = parent.isValid() ? nodeOf(parent) : &m_root;
    // Only columns 0 and 1 and existing rows give an index; anything else gives an invalid one.
    if (!p || column < 0 || column > 1 || row < 0 || row >= static_cast<int>(p->children.size()))
        return {};
    return createIndex(row, column, p->children[static_cast<std::size_t>(row)].get());
}

QModelIndex PropertyGridModel::parent(const QModelIndex& child) const
{
    const GridNode* n = nodeOf(child);
    if (!n || !n->parent || n->parent == &m_root)
        return {};
    return indexOf(n->parent);
}

int PropertyGridModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, as the tree view expects.
    if (parent.column() > 0)
        return 0;
    const GridNode* p = parent.isValid() ? nodeOf(parent) : &m_root;
    return static_cast<int>(p->children.size());
}

int PropertyGridModel::columnCount(const QModelIndex&) const
{
    return 2;
}

bool PropertyGridModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return !m_root.children.empty();
    if (parent.column() > 0)
        return false;
    const GridNode* n = nodeOf(parent);
    // An unbuilt node reports whether it could expand, so the view draws an expander without
    // building anything.
    return n->childrenMade ? !n->children.empty() : n->canExpand(m_options.expandInline);
}

bool PropertyGridModel::canFetchMore(const QModelIndex& parent) const
{
    const GridNode* n = nodeOf(parent);
    return n && !n->childrenMade && n->canExpand(m_options.expandInline);
}

void PropertyGridModel::fetchMore(const QModelIndex& parent)
{
    GridNode* n = nodeOf(parent);
    if (!n || n->childrenMade)
        return;
    // Made first, so the view hears of the rows as they are inserted.
    makeChildren(*n);
    const int count = static_cast<int>(n->children.size());
    if (count == 0)
        return;
    // makeChildren fills the list directly, so the rows are moved out again and the model reports
    // zero children when beginInsertRows is called, and then put back.
    std::vector<std::unique_ptr<GridNode>> made = std::move(n->children);
    n->children.clear();
    beginInsertRows(parent, 0, count - 1);
    n->children = std::move(made);
    endInsertRows();
}

QVariant PropertyGridModel::data(const QModelIndex& index, int role) const
{
    GridNode* n = nodeOf(index);
    if (!n)
        return {};
    const bool value = index.column() == 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        if (!value)
            return qs(n->row.name());
        ensureKnown(*n);
        // A check row shows no text in its cell, but screen readers still receive the value.
        if (n->traits.check)
            return role == Qt::AccessibleTextRole ? n->text : QVariant();
        return n->text;
    case Qt::ToolTipRole:
        if (!value)
            return {};
        ensureKnown(*n);
        return n->text.isEmpty() ? QVariant() : n->text;
    case Qt::AccessibleDescriptionRole:
        return value ? QStringLiteral("Value of %1").arg(qs(n->row.name())) : QStringLiteral("Property");
    case Qt::CheckStateRole:
        if (!value || !n->traits.check)
            return {};
        ensureKnown(*n);
        // "True" is Checked, empty text is PartiallyChecked, and anything else is Unchecked.
        return n->text == "True" ? Qt::Checked : n->text.isEmpty() ? Qt::PartiallyChecked : Qt::Unchecked;
    case Qt::ForegroundRole: {
        // Colours are checked in order: value cell, read-only name, events page, reference child,
        // reference, and plain name.
        if (value)
            return ink(m_options.valueColor);
        if (n->row.readOnly)
            return readableOn(QColor(Qt::gray), m_background);
        if (m_events) {
            ensureKnown(*n);
            return ink(n->handler ? m_options.eventColor : m_options.nameColor);
        }
        if (n->referenceChild)
            return ink(m_options.referenceChildColor);
        if (n->reference)
            return ink(m_options.referenceColor);
        return ink(m_options.nameColor);
    }
    case Qt::FontRole: {
        if (!value)
            return {};
        ensureKnown(*n);
        // A value that is not initial for every target is shown bold.
        if (n->initial)
            return {};
        QFont f;
        f.setBold(true);
        return f;
    }
    case Qt::DecorationRole:
        if (!value || !n->traits.colorList)
            return {};
        ensureKnown(*n);
        return colorSwatch(n->text);
    case NodeRole:
        return QVariant::fromValue(static_cast<void*>(n));
    case ChoicesRole: {
        QStringList out;
        // A check row offers False and True, the same texts setData writes.
        if (n->traits.check)
            return QStringList{"False", "True"};
        if (!n->traits.list)
            return out;
        for (const std::string& c : rowChoices(constTargets(n->targets), n->row))
            out << qs(c);
        return out;
    }
    case ColorListRole:
        return n->traits.colorList;
    case HasDialogRole:
        return n->traits.dialog != DialogKind::None;
    case TypedRole:
        return n->traits.typed;
    case CycleRole: {
        const vcl::TypeKind k = n->row.prop->type->kind;
        // Double-click cycling applies only to list rows of enumeration or boolean type that are
        // not set elements.
        return n->traits.list && n->row.element.empty() &&
               (k == vcl::TypeKind::Enumeration || k == vcl::TypeKind::Boolean);
    }
    default:
        return {};
    }
}

bool PropertyGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    GridNode* n = nodeOf(index);
    // Only value cells can be set, and only while a commit callback is installed.
    if (!n || index.column() != 1 || !m_commit)
        return false;
    QString text;
    if (role == Qt::CheckStateRole) {
        if (!n->traits.check)
            return false;
        text = value.toInt() == Qt::Checked ? "True" : "False";
    } else if (role == Qt::EditRole) {
        text = value.toString();
        ensureKnown(*n);
        // Unchanged non-empty text is accepted without committing; empty text is always committed.
        if (text == n->text && !n->text.isEmpty())
            return true; // unchanged: no command
    } else {
        return false;
    }
    // The rebuild counter is saved before the commit so that a refill during m_commit can be
    // detected.
    const int rebuilds = m_rebuilds;
    const bool ok = m_commit(*n, text);
    // The change may have refilled the page (the designer's selection or form changed with it):
    // the node is gone then, and the new rows show what the model holds.
    if (rebuilds != m_rebuilds)
        return ok;
    // Whatever happened, show what the model holds now.
    n->known = false;
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(1));
    return ok;
}

Qt::ItemFlags PropertyGridModel::flags(const QModelIndex& index) const
{
    GridNode* n = nodeOf(index);
    if (!n)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Read-only rows get no edit flags. Check rows are checkable but not editable, so the grid
    // toggles them instead of opening an editor.
    if (index.column() == 1 && !n->row.readOnly) {
        if (n->traits.check)
            f |= Qt::ItemIsUserCheckable;
        else if (n->traits.typed || n->traits.list || n->traits.dialog != DialogKind::None)
            f |= Qt::ItemIsEditable;
    }
    return f;
}

QVariant PropertyGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The headers are hidden in the grid, but they still name the two columns for anything that
    // reads them.
    return section == 0 ? QStringLiteral("Property") : QStringLiteral("Value");
}

} // namespace designer::inspector
