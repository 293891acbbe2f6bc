// The component list and how its items are drawn.
#include "designer/inspector/component_list.h"

#include "components/artwork.h"
#include "frame/hints.h"
#include "vcl/component.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <algorithm>

namespace designer::inspector {

namespace {

// Item data roles: the class name, used by the delegate, and the component pointer, read back by
// componentAt.
constexpr int kClassRole = Qt::UserRole + 1;
constexpr int kComponentRole = Qt::UserRole + 2;
constexpr int kPictureSize = 24;

// The form, the one component here with no owner, gets the TFORM picture; every other component
// gets the picture of its class name.
QString pictureName(const vcl::Component& c)
{
    return c.owner() ? QString::fromStdString(c.classInfo().name) : QStringLiteral("TFORM");
}

} // namespace

void ComponentListDelegate::setDrawing(bool images, bool separator)
{
    // Only stores the flags; ComponentList calls this whenever its own image or separator setting
    // changes, then relays out or repaints itself.
    m_images = images;
    m_separator = separator;
}

QSize ComponentListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Rows are at least 25 pixels tall with pictures and 15 without, or the font height plus 2
    // when that is taller.
    s.setHeight(std::max(m_images ? 25 : 15, option.fontMetrics.height() + 2));
    return s;
}

void ComponentListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    // Unselected rows get white with black text whatever the palette says; only selected rows take
    // the palette's highlight colours.
    painter->fillRect(option.rect, selected ? pal.color(QPalette::Highlight) : QColor(Qt::white));
    QRect text = option.rect;
    if (m_images) {
        // The delegate looks the picture up by the class role, while fill() sets item icons
        // through pictureName, which gives TFORM for the form.
        const QIcon icon = components::paletteIcon(index.data(kClassRole).toString());
        const QPixmap pm =
            icon.pixmap(QSize(kPictureSize, kPictureSize), painter->device()->devicePixelRatioF());
        painter->drawPixmap(
            QRect(option.rect.left() + 1, option.rect.top() + 1, kPictureSize - 2, kPictureSize - 2), pm);
        // With a picture, the text starts 5 pixels past the 24-pixel picture column and is inset 3
        // pixels at the top, bottom and right.
        text.setLeft(text.left() + kPictureSize + 5);
        text.adjust(0, 3, -3, -3);
    } else {
        text.adjust(3, 0, -3, 0);
    }
    const QColor ink = selected ? pal.color(QPalette::HighlightedText) : QColor(Qt::black);
    painter->setPen(ink);
    const QString name = index.data(Qt::DisplayRole).toString();
    const QFontMetrics fm(option.font);
    const QString shown = fm.elidedText(name, Qt::ElideRight, text.width());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    // The class name starts at the middle of the row or 6 pixels past the drawn name, whichever is
    // further right: in a 200-pixel row whose name ends at 130, it starts at 136. It is drawn only
    // while room is left before the text's right edge.
    const int nameEnd = text.left() + fm.horizontalAdvance(shown);
    const int classLeft = std::max(option.rect.left() + option.rect.width() / 2, nameEnd + 6);
    if (classLeft < text.right()) {
        painter->setPen(selected ? ink : QColor(0x80, 0x80, 0x80));
        QRect cls(classLeft, text.top(), text.right() - classLeft, text.height());
        painter->drawText(cls, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          fm.elidedText(index.data(kClassRole).toString(), Qt::ElideRight, cls.width()));
    }
    if (m_separator) {
        painter->setPen(QColor(0xC0, 0xC0, 0xC0));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    }
    painter->restore();
}

ComponentList::ComponentList(QWidget* parent) : QComboBox(parent), m_delegate(new ComponentListDelegate(this))
{
    setObjectName("ComponentList");
    frame::setAccessibleTexts(this, "Components",
                              "The form and its components; choosing one selects it on the design form");
    view()->setObjectName("ComponentListView");
    frame::setAccessibleTexts(view(), "Component list", "The form and its components to choose from");
    setItemDelegate(m_delegate);
    setMaxVisibleItems(16);
    setIconSize(QSize(kPictureSize, kPictureSize));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (vcl::Component* c = componentAt(index))
            emit componentChosen(c);
    });
}

void ComponentList::fill(vcl::Component* form)
{
    // Signals are blocked, so rebuilding the items raises no index-change notifications.
    const QSignalBlocker quiet(this);
    clear();
    if (!form)
        return;
    // The form comes first, then every component it owns; the stable sort then orders them all by
    // name, ignoring case, and keeps creation order among equal names.
    std::vector<vcl::Component*> all{form};
    for (const auto& owned : form->components())
        all.push_back(owned.get());
    std::stable_sort(all.begin(), all.end(), [](const vcl::Component* a, const vcl::Component* b) {
        return QString::fromStdString(a->name()).compare(QString::fromStdString(b->name()),
                                                         Qt::CaseInsensitive) < 0;
    });
    for (vcl::Component* c : all) {
        const QString cls = QString::fromStdString(c->classInfo().name);
        addItem(m_images ? components::paletteIcon(pictureName(*c)) : QIcon(),
                QString::fromStdString(c->name()));
        const int i = count() - 1;
        setItemData(i, cls, kClassRole);
        // The pointer is stored untyped and points into the current tree, so after formReplaced
        // the list has to be filled again before componentAt is used.
        setItemData(i, QVariant::fromValue(static_cast<void*>(c)), kComponentRole);
        setItemData(i, QStringLiteral("%1: %2").arg(QString::fromStdString(c->name()), cls),
                    Qt::AccessibleTextRole);
    }
}

vcl::Component* ComponentList::componentAt(int index) const
{
    // Out-of-range indices, including -1 for no current item, give nullptr.
    if (index < 0 || index >= count())
        return nullptr;
    return static_cast<vcl::Component*>(itemData(index, kComponentRole).value<void*>());
}

int ComponentList::indexOf(const vcl::Component* component) const
{
    // A linear search by pointer that gives -1 when the component is not listed.
    for (int i = 0; i < count(); ++i)
        if (componentAt(i) == component)
            return i;
    return -1;
}

void ComponentList::showComponent(const vcl::Component* component, const QString& placeholder)
{
    const QSignalBlocker quiet(this);
    // A null or unlisted component leaves no current item, so the placeholder text shows; blocked
    // signals keep this from echoing back as an index change.
    setPlaceholderText(placeholder);
    setCurrentIndex(component ? indexOf(component) : -1);
}

void ComponentList::setDrawImages(bool on)
{
    m_images = on;
    m_delegate->setDrawing(m_images, m_separator);
    // A zero icon size keeps the combo box from reserving icon room when pictures are off, and
    // every item's icon is set or cleared to match.
    setIconSize(on ? QSize(kPictureSize, kPictureSize) : QSize(0, 0));
    for (int i = 0; i < count(); ++i) {
        vcl::Component* c = componentAt(i);
        setItemIcon(i, on && c ? components::paletteIcon(pictureName(*c)) : QIcon());
    }
    updateGeometry();
}

void ComponentList::setDrawSeparator(bool on)
{
    m_separator = on;
    m_delegate->setDrawing(m_images, m_separator);
    if (view())
        view()->viewport()->update();
}

void ComponentList::showPopup()
{
    // m_blocked may be empty; when it reports true, the items are removed before the popup opens,
    // so the list needs filling again before it offers them.
    if (m_blocked && m_blocked())
        clear(); // nothing can be chosen while a test run holds the form
    QComboBox::showPopup();
}

} // namespace designer::inspector
