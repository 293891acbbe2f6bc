// Drawing formatted rows, and the two pop-up windows.
#include "editor/completion_popup.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QSizeGrip>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace editor {
namespace {

// Each item keeps its formatted row for painting and the name to insert for the owner, while its
// plain text comes from plainTextOfRow.
constexpr int kDisplayRole = Qt::UserRole + 1;
constexpr int kInsertRole = Qt::UserRole + 2;

// Names are matched ignoring case. An unknown name gives an invalid colour, which the delegate
// draws in the plain text colour.
QColor namedColor(const QString& name)
{
    static const struct {
        const char* name;
        QRgb rgb;
    } kColors[] = {
        {"clteal", 0x008080},  {"clblue", 0x0000FF},  {"clmaroon", 0x800000},  {"clolive", 0x808000},
        {"clgreen", 0x008000}, {"clred", 0xFF0000},   {"clnavy", 0x000080},    {"clpurple", 0x800080},
        {"clgray", 0x808080},  {"clblack", 0x000000}, {"clfuchsia", 0xFF00FF}, {"cllime", 0x00FF00},
    };
    for (const auto& c : kColors) {
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return QColor(c.rgb);
    }
    return QColor(); // clWindowText and anything unknown
}

// Rows draw their runs; the second column starts where the word "constructor" ends.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the background, selection and focus with the item's text cleared, then each
    // run is painted by hand.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        const bool selected = opt.state & QStyle::State_Selected;
        // A selected row draws every run in the highlighted text colour, ignoring the runs' own
        // colours.
        const QColor plain = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        QFont regular = opt.font;
        regular.setBold(false);
        // The second column starts at the width of "constructor " in the regular font plus 6
        // pixels, measured from the row's left edge. The first column starts 3 pixels in.
        const int columnX = QFontMetrics(regular).horizontalAdvance(QStringLiteral("constructor ")) + 6;
        int x = opt.rect.left() + 3;
        int column = 0;
        painter->save();
        for (const FormattedRun& run : parseFormattedRow(index.data(kDisplayRole).toString())) {
            // At a column change, x jumps to the column start but never moves back, so a long
            // first column pushes the second one right instead of overlapping it.
            if (run.column != column) {
                column = run.column;
                x = std::max(x, opt.rect.left() + columnX);
            }
            QFont f = regular;
            f.setBold(run.bold);
            painter->setFont(f);
            painter->setPen(selected || !run.color.isValid() ? plain : run.color);
            const QRect r(x, opt.rect.top(), opt.rect.right() - x, opt.rect.height());
            painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, run.text);
            // x advances by the run's width in its own font, so bold runs take up their wider
            // width.
            x += QFontMetrics(f).horizontalAdvance(run.text);
        }
        painter->restore();
    }
};

} // namespace

// Scans for commands written as "\name{arg}". "color", "column" and "style" end the current run
// and change the state for the following text. For example, "\style{+B}for\style{-B}\column{}loop"
// gives "for" (bold, column 0) and "loop" (regular, column 1).
QList<FormattedRun> parseFormattedRow(const QString& row)
{
    QList<FormattedRun> runs;
    FormattedRun current;
    auto flush = [&] {
        if (!current.text.isEmpty())
            runs.append(current);
        current.text.clear();
    };
    int i = 0;
    const int n = static_cast<int>(row.size());
    while (i < n) {
        if (row.at(i) == QLatin1Char('\\')) {
            // The "{" is the first one after the backslash, so the command name is everything
            // between them.
            const int open = row.indexOf(QLatin1Char('{'), i);
            const int close = open < 0 ? -1 : row.indexOf(QLatin1Char('}'), open);
            if (open > i && close > open) {
                const QString command = row.mid(i + 1, open - i - 1);
                const QString arg = row.mid(open + 1, close - open - 1);
                bool known = true;
                if (command == QLatin1String("color")) {
                    flush();
                    current.color = namedColor(arg);
                } else if (command == QLatin1String("column")) {
                    flush();
                    ++current.column;
                } else if (command == QLatin1String("style")) {
                    flush();
                    // "+B" is tested first, so an argument containing both turns bold on.
                    if (arg.contains(QLatin1String("+B"), Qt::CaseInsensitive))
                        current.bold = true;
                    else if (arg.contains(QLatin1String("-B"), Qt::CaseInsensitive))
                        current.bold = false;
                } else {
                    // For an unknown command or one without braces, the backslash is kept as text,
                    // and scanning resumes at the next character, so "\foo{x}" is shown literally.
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        current.text += row.at(i);
        ++i;
    }
    // flush never adds a run with empty text, so consecutive commands produce no empty runs.
    flush();
    return runs;
}

// The runs are joined, with one space wherever the column changes. The row in the example above
// becomes "for loop".
QString plainTextOfRow(const QString& row)
{
    QString text;
    int column = 0;
    for (const FormattedRun& run : parseFormattedRow(row)) {
        if (run.column != column) {
            column = run.column;
            text += QLatin1Char(' ');
        }
        text += run.text;
    }
    return text;
}

// A frameless tool-tip window that neither takes focus nor activates, so the editor keeps the
// keyboard. Keys reach the list only through moveByKey, called by the owner. The size grip is kept
// out of the layout and placed in resizeEvent.
CompletionPopup::CompletionPopup(QWidget* parent) : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName("scpComp");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAccessibleName(tr("Code Completion"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_title = new QLabel(QStringLiteral("Code Completion"), this);
    m_title->setObjectName("CompletionTitle");
    m_title->setAutoFillBackground(true);
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
    m_title->setPalette(pal);
    m_title->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(m_title);
    m_list = new QListWidget(this);
    m_list->setObjectName("CompletionList");
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setItemDelegate(new RowDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameStyle(QFrame::NoFrame);
    m_list->setAccessibleName(tr("Completion list"));
    layout->addWidget(m_list);
    m_grip = new QSizeGrip(this);
    m_grip->setFixedSize(10, 10);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { emit chosen(); });
    applySize();
}

void CompletionPopup::setRows(const QStringList& display, const QStringList& insert)
{
    m_display = display;
    m_insert = insert;
    m_prefix = QString(); // force a refill
    filter(QString());
}

// The list is rebuilt from scratch each time, with updates held back until it is filled. Display
// and insert entries pair up by index, and entries past the shorter list are ignored.
void CompletionPopup::filter(const QString& prefix)
{
    m_prefix = prefix;
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    const int n = static_cast<int>(std::min(m_display.size(), m_insert.size()));
    for (int i = 0; i < n; ++i) {
        if (!prefix.isEmpty() && !m_insert[i].startsWith(prefix, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(plainTextOfRow(m_display[i]));
        item->setData(kDisplayRole, m_display[i]);
        item->setData(kInsertRole, m_insert[i]);
        m_list->addItem(item);
    }
    // The first remaining row becomes current, so Return has something to choose.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_list->setUpdatesEnabled(true);
}

int CompletionPopup::visibleCount() const
{
    return m_list->count();
}

int CompletionPopup::currentRow() const
{
    return m_list->currentRow();
}

QString CompletionPopup::currentInsert() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(kInsertRole).toString() : QString();
}

QString CompletionPopup::currentDisplay() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(kDisplayRole).toString() : QString();
}

// The row is clamped into the list, and an empty list is left alone. A focus event on the row is
// sent so screen readers follow the selection even though the list never has focus.
void CompletionPopup::setCurrentRow(int row)
{
    if (m_list->count() == 0)
        return;
    m_list->setCurrentRow(std::clamp(row, 0, m_list->count() - 1));
    m_list->scrollToItem(m_list->currentItem());
    if (QAccessible::isActive()) {
        QAccessibleEvent ev(m_list, QAccessible::Focus);
        ev.setChild(m_list->currentRow());
        QAccessible::updateAccessibility(&ev);
    }
}

void CompletionPopup::moveCurrent(int delta)
{
    // With no current row (-1), moving starts from row 0.
    setCurrentRow(std::max(0, m_list->currentRow()) + delta);
}

// Page keys move by the number of visible lines. True tells the caller that the key was used.
bool CompletionPopup::moveByKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
        moveCurrent(-1);
        return true;
    case Qt::Key_Down:
        moveCurrent(1);
        return true;
    case Qt::Key_PageUp:
        moveCurrent(-m_lines);
        return true;
    case Qt::Key_PageDown:
        moveCurrent(m_lines);
        return true;
    default:
        return false;
    }
}

void CompletionPopup::setTitle(const QString& title)
{
    m_title->setText(title);
    // An empty title hides the label. The height then drops on the next applySize, for example in
    // showAt.
    m_title->setVisible(!title.isEmpty());
    setAccessibleName(title);
}

QString CompletionPopup::title() const
{
    return m_title->text();
}

int CompletionPopup::rowHeight() const
{
    // A row is one font line plus 2 pixels, and at least 12 pixels high.
    return std::max(QFontMetrics(m_list->font()).height() + 2, 12);
}

void CompletionPopup::setListWidth(int width)
{
    m_width = std::clamp(width, 80, 2000);
    applySize();
}

void CompletionPopup::setVisibleLines(int lines)
{
    m_lines = std::clamp(lines, 2, 60);
    applySize();
}

void CompletionPopup::applySize()
{
    // m_sizing tells resizeEvent that this resize is not a user drag. The height adds 2 pixels for
    // the layout's 1-pixel top and bottom margins. With no title, 8 lines of 16 pixels and a frame
    // of 1, the height is 0 + 128 + 2 + 2 = 132.
    m_sizing = true;
    const int titleHeight = m_title->isVisible() ? m_title->sizeHint().height() : 0;
    resize(m_width, titleHeight + m_lines * rowHeight() + 2 * frameWidth() + 2);
    m_sizing = false;
}

void CompletionPopup::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The grip is moved to the bottom-right corner and raised above the list on every resize.
    m_grip->move(width() - m_grip->width(), height() - m_grip->height());
    m_grip->raise();
    if (m_sizing)
        return;
    // Dragged by the user: keep whole rows.
    const int titleHeight = m_title->isVisible() ? m_title->sizeHint().height() : 0;
    m_width = std::max(80, width());
    // A drag keeps only whole rows: a height of 140 with no title, a frame of 1 and 16-pixel rows
    // gives (140 - 4) / 16 = 8 lines, clamped to 2..60. The window itself keeps the dragged size
    // until the next applySize.
    m_lines = std::clamp((height() - titleHeight - 2 * frameWidth() - 2) / rowHeight(), 2, 60);
    emit resizedByUser();
}

void CompletionPopup::showAt(const QRect& caretRect)
{
    // Placed 2 pixels below the caret. When that would pass the bottom of the caret's screen, it
    // goes above the caret. With an available bottom of 1079, a caret bottom of 1000 and a height
    // of 132, 1002 + 132 > 1079, so y becomes the caret's top minus 134. x is clamped so the right
    // edge stays on screen, but never left of the screen's left edge.
    applySize();
    QPoint pos = caretRect.bottomLeft() + QPoint(0, 2);
    if (const QScreen* screen = QGuiApplication::screenAt(caretRect.center())) {
        const QRect avail = screen->availableGeometry();
        if (pos.y() + height() > avail.bottom())
            pos.setY(caretRect.top() - height() - 2);
        pos.setX(std::clamp(pos.x(), avail.left(), std::max(avail.left(), avail.right() - width())));
    }
    move(pos);
    show();
    raise();
}

ParamHintPopup::ParamHintPopup(QWidget* parent) : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName("scpParams");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    m_label = new QLabel(this);
    m_label->setObjectName("ParamHintText");
    m_label->setTextFormat(Qt::RichText);
    layout->addWidget(m_label);
    setAccessibleName(tr("Parameter hint"));
}

// Each item is HTML-escaped, and the item at `current` is bold, so an index outside the list bolds
// nothing. "white-space:pre" keeps the spaces as written. The width is at least 262 pixels.
void ParamHintPopup::setHint(const QStringList& items, int current)
{
    m_items = items;
    m_current = current;
    QStringList parts;
    for (int i = 0; i < items.size(); ++i) {
        const QString escaped = items[i].toHtmlEscaped();
        parts.append(i == current ? QStringLiteral("<b>") + escaped + QStringLiteral("</b>") : escaped);
    }
    m_label->setText(QStringLiteral("<span style=\"white-space:pre\">") + parts.join(QLatin1Char(' ')) +
                     QStringLiteral("</span>"));
    // The accessible name is the plain text without markup.
    m_label->setAccessibleName(items.join(QLatin1Char(' ')));
    adjustSize();
    resize(std::max(width(), 262), height());
}

QString ParamHintPopup::hintText() const
{
    // This returns the label's rich text, markup included.
    return m_label->text();
}

void ParamHintPopup::showAt(const QRect& caretRect)
{
    // Placed like the completion list, but using the size set by setHint, without resizing.
    QPoint pos = caretRect.bottomLeft() + QPoint(0, 2);
    if (const QScreen* screen = QGuiApplication::screenAt(caretRect.center())) {
        const QRect avail = screen->availableGeometry();
        if (pos.y() + height() > avail.bottom())
            pos.setY(caretRect.top() - height() - 2);
        pos.setX(std::clamp(pos.x(), avail.left(), std::max(avail.left(), avail.right() - width())));
    }
    move(pos);
    show();
    raise();
}

} // namespace editor
