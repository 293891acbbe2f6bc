// The palette: its list, the drawing of an entry and the categories menu.
#include "designer/palette_panel.h"

#include "components/artwork.h"
#include "frame/hints.h"
#include "frame/prompter.h"
#include "frame/theme.h"
#include "vcl/palette.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace designer {

namespace {

// Every row is this tall whatever the font: the 24-pixel picture drawn one pixel below the row's
// top ends one pixel above the row's bottom, where the separator line is drawn.
constexpr int kItemHeight = 26;
constexpr int kPictureSize = 24;

// Converts by length rather than by a terminator, because a string_view need not end in a null;
// the length is cast to int.
QString fromView(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// An entry: its picture at the left, the text after it with an ellipsis where it does not fit, and a
// silver line under it across the whole list.
class EntryDelegate : public QStyledItemDelegate {
public:
    // The panel is the delegate's QObject parent, so it is deleted with the panel, and it is also
    // the source of the theme colour that every paint reads.
    explicit EntryDelegate(PalettePanel* panel) : QStyledItemDelegate(panel), m_panel(panel) {}

    // Keeps the base width but fixes the height, so that with setUniformItemSizes every row has
    // the same size.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight);
    }

    // Row 0 is the selector because chooseCategory always adds it first. It is painted on white
    // and the other rows on the theme colour, with the ink chosen for contrast. A selected row
    // uses the active highlight colours instead.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const bool selector = index.row() == 0;
        QColor back = selector ? QColor(Qt::white) : m_panel->themeColor();
        QColor ink = frame::readableTextOn(back);
        if (selected) {
            back = option.palette.color(QPalette::Active, QPalette::Highlight);
            ink = option.palette.color(QPalette::Active, QPalette::HighlightedText);
        }
        QRect r = option.rect;
        p->save();
        p->fillRect(r, back);
        r.setRight(r.right() - 3);
        const QString text = selector ? QStringLiteral("Selector") : index.data().toString();
        // The selector's picture is looked up under a fixed key and every other entry under its
        // own text. When no picture comes back, the text starts at the row's left edge.
        const QIcon icon = components::paletteIcon(selector ? QStringLiteral("SELECTOR") : text);
        const QPixmap picture =
            icon.pixmap(QSize(kPictureSize, kPictureSize), p->device()->devicePixelRatioF());
        if (!picture.isNull()) {
            p->drawPixmap(QRect(r.left() + 1, r.top() + 1, kPictureSize, kPictureSize), picture);
            // With a picture, the text starts after a 1-pixel inset, the 24-pixel picture and a
            // 5-pixel gap, which is 30 pixels from the row's left.
            r.setLeft(r.left() + 1 + kPictureSize + 5);
        }
        p->setFont(option.font);
        p->setPen(ink);
        // The clamp to zero keeps the elision width from going negative when the row is narrower
        // than the picture and margins.
        const QString shown = option.fontMetrics.elidedText(text, Qt::ElideRight, std::max(0, r.width()));
        p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
        p->setPen(QColor(0xC0, 0xC0, 0xC0));
        const int bottom = option.rect.bottom();
        // The separator runs from x 0 to the view's width, not to the row's right, so the line
        // crosses the whole list.
        const QWidget* viewport = option.widget ? option.widget : nullptr;
        const int right = viewport ? viewport->width() : option.rect.right();
        p->drawLine(0, bottom, right, bottom);
        if (option.state & QStyle::State_HasFocus) {
            QPen focus(ink, 1, Qt::DotLine);
            p->setPen(focus);
            // The focus rectangle ends two pixels above the row's bottom, which leaves the silver
            // separator line visible.
            p->drawRect(option.rect.adjusted(0, 0, -1, -2));
        }
        // Restoring undoes the font and pen changes, so the view gets its painter back as it
        // passed it.
        p->restore();
    }

private:
    PalettePanel* m_panel;
};

} // namespace

PalettePanel::PalettePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("PalettePanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(this);
    m_list->setObjectName("lbxControls");
    frame::setAccessibleTexts(
        m_list, QStringLiteral("Controls"),
        QStringLiteral("The control classes to place on the form: choose one, then click the "
                       "form, or press Enter to place it in the selected container; the "
                       "context menu chooses a category"));
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new EntryDelegate(this));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    m_list->setFont(font);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter lets eventFilter take the context-menu key before the list handles it.
    m_list->installEventFilter(this);
    layout->addWidget(m_list);

    m_menu = new QMenu(this);
    m_menu->setObjectName("TBXPopupMenu6");
    QAction* label = m_menu->addAction(QStringLiteral("Categories of Controls"));
    label->setObjectName("TBXLabelItem1");
    label->setEnabled(false);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // The group makes the checkable category items exclusive, so only one is checked at a time.
    auto* group = new QActionGroup(m_menu);
    // names[i] is read once for each category, so the loop relies on there being at most six
    // categories.
    const char* names[] = {"TBXItem95", "TBXItem96", "TBXItem97", "TBXItem98", "TBXItem99", "TBXItem100"};
    int i = 0;
    for (const vcl::PaletteCategory& category : vcl::paletteCategories()) {
        const QString command = fromView(category.command);
        // A separator follows the first category's item and sets it apart from the rest.
        if (i == 1)
            m_menu->addSeparator();
        QAction* a = m_menu->addAction(command);
        a->setObjectName(names[i++]);
        a->setCheckable(true);
        // The command is stored as data so that chooseCategory can later find and check the
        // matching item.
        a->setData(command);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, command] { chooseCategory(command); });
    }
    m_menu->addSeparator();
    // The information item stays empty until prepareMenu fills it when the menu is about to show.
    m_info = m_menu->addAction(QString());
    m_info->setObjectName("TBXItem101");
    m_info->setEnabled(false);
    connect(m_menu, &QMenu::aboutToShow, this, &PalettePanel::prepareMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_menu->popup(m_list->viewport()->mapToGlobal(pos)); });
    // Enter or a double click emits only when the current entry maps to an insertable class, so
    // the selector row does nothing.
    connect(m_list, &QListWidget::itemActivated, this, [this] {
        if (insertingClass())
            emit insertRequested();
    });

    // The panel starts on the first category, which requires the category list to be non-empty.
    chooseCategory(fromView(vcl::paletteCategories().front().command));
}

bool PalettePanel::eventFilter(QObject* watched, QEvent* event)
{
    // The context-menu key opens the categories menu under the chosen entry.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            const QRect r = m_list->visualItemRect(m_list->currentItem());
            // With no current item the rectangle is invalid, and the menu opens at the viewport's
            // top-left corner. Returning true consumes the key.
            m_menu->popup(m_list->viewport()->mapToGlobal(r.isValid() ? r.bottomLeft() : QPoint(0, 0)));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString PalettePanel::currentEntry() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // With no current item, for example right after a clear, the selector's text is returned.
    return item ? item->text() : fromView(vcl::kPaletteSelector);
}

const vcl::ClassInfo* PalettePanel::insertingClass() const
{
    // A row of 0 or less covers both the selector row (0) and no current row (-1). Any other row
    // is looked up by its text.
    if (m_list->currentRow() <= 0)
        return nullptr;
    return vcl::insertableClassFor(currentEntry().toStdString());
}

void PalettePanel::resetToSelector()
{
    m_list->setCurrentRow(0);
}

void PalettePanel::chooseCategory(const QString& command)
{
    // The loop does not break, so if two categories share a command, the last one wins. An unknown
    // command leaves the list and m_category unchanged.
    const vcl::PaletteCategory* chosen = nullptr;
    for (const vcl::PaletteCategory& category : vcl::paletteCategories())
        if (fromView(category.command) == command)
            chosen = &category;
    if (!chosen)
        return;
    m_category = command;
    m_list->clear();
    m_list->addItem(fromView(vcl::kPaletteSelector));
    for (std::string_view entry : chosen->entries) {
        auto* item = new QListWidgetItem(fromView(entry), m_list);
        // The tooltip carries the full name, which is useful when the delegate elides the text.
        item->setToolTip(fromView(entry));
    }
    // The check marks are synced here as well as on triggering, so calls made from code, such as
    // the one in the constructor, also mark the right item.
    for (QAction* a : m_menu->actions())
        if (a->isCheckable())
            a->setChecked(a->data().toString() == command);
    resetToSelector();
}

void PalettePanel::prepareMenu()
{
    // The selector row is not counted, so 12 rows pass "11" to the language string.
    m_info->setText(frame::lang("SSHOWSOFS", {QString::number(m_list->count() - 1)}));
}

QString PalettePanel::infoText() const
{
    return m_info->text();
}

void PalettePanel::setThemeColor(const QColor& color)
{
    // An invalid colour falls back to white. The viewport update repaints the rows because the
    // delegate reads the colour only when it paints.
    m_themeColor = color.isValid() ? color : QColor(Qt::white);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: %1; }").arg(m_themeColor.name()));
    m_list->viewport()->update();
}

} // namespace designer
