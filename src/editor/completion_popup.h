// The two pop-ups of the script editor: the completion list, a titled window of formatted rows
// (kind word in its colour, the name in bold, the rest after it) that keeps only the rows matching
// what was typed, and the parameter hint, a tip that shows the called routine's parameters with the
// current one in bold.
//
// Both are tool windows that never take the focus: the editor keeps it and hands them the keys
// they answer (see CodeCompletion).
#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPainter;
class QSizeGrip;

namespace editor {

// One run of a formatted row: text in a colour, bold or not, in column 0 or 1.
struct FormattedRun {
    QString text;
    QColor color; // invalid: the window text colour
    bool bold = false;
    int column = 0;
};

// Splits a row written with the completion's formatting commands: \color{clName}, \column{},
// \style{+B} and \style{-B}. Unknown colour names give the window text colour.
QList<FormattedRun> parseFormattedRow(const QString& row);
// The text a row shows, without the commands.
QString plainTextOfRow(const QString& row);

class CompletionPopup : public QFrame {
    Q_OBJECT
public:
    explicit CompletionPopup(QWidget* parent = nullptr);

    // Fills the rows; `insert` holds what each row inserts.
    void setRows(const QStringList& display, const QStringList& insert);
    // Keeps the rows whose inserted text starts with prefix (without regard to case), and selects
    // the first of them.
    void filter(const QString& prefix);
    QString prefix() const { return m_prefix; }

    int visibleCount() const; // rows left after the filter
    int currentRow() const;   // among the visible rows; -1 when none
    QString currentInsert() const;
    QString currentDisplay() const;
    void moveCurrent(int delta); // by rows; a page is visibleLines()
    // Up, Down, Page Up and Page Down move the current row; true when the key was one of them.
    bool moveByKey(int key);
    void setCurrentRow(int row);

    void setTitle(const QString& title);
    QString title() const;

    // Width in pixels and the number of rows the list shows; the user can change both by dragging
    // the corner.
    void setListWidth(int width);
    int listWidth() const { return m_width; }
    void setVisibleLines(int lines);
    int visibleLines() const { return m_lines; }

    // Placed below (or, without room, above) a caret rectangle in global coordinates.
    void showAt(const QRect& caretRect);

    QListWidget* list() const { return m_list; }

signals:
    void chosen(); // a row was double-clicked
    void resizedByUser();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applySize();
    int rowHeight() const;

    QLabel* m_title = nullptr;
    QListWidget* m_list = nullptr;
    QSizeGrip* m_grip = nullptr;
    QStringList m_display, m_insert;
    QString m_prefix;
    int m_width = 262;
    int m_lines = 8;
    bool m_sizing = false;
};

class ParamHintPopup : public QFrame {
    Q_OBJECT
public:
    explicit ParamHintPopup(QWidget* parent = nullptr);

    // The items separated by single blanks, item `current` in bold.
    void setHint(const QStringList& items, int current);
    QString hintText() const; // as shown, as rich text
    QStringList items() const { return m_items; }
    int current() const { return m_current; }
    void showAt(const QRect& caretRect);

private:
    QLabel* m_label = nullptr;
    QStringList m_items;
    int m_current = -1;
};

} // namespace editor
