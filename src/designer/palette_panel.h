// The palette, the content of the "Controls" panel: the list of the classes that can be put on the
// design form, each with its picture, "Selector" (no insertion) always first. A right click (or the
// context-menu key) opens the categories menu, which fills the list with one category's classes.
//
// One chosen entry inserts one component: the designer asks insertingClass() when the user clicks
// the form, and the feature puts the palette back on "Selector" after each insertion. Enter or a
// double click on an entry asks for an insertion into the selected container from the keyboard.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QAction;
class QListWidget;
class QMenu;

namespace vcl {
struct ClassInfo;
}

namespace designer {

class PalettePanel : public QWidget {
    Q_OBJECT
public:
    explicit PalettePanel(QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QMenu* categoryMenu() const { return m_menu; }
    // The chosen entry's text ("Selector", "TLabel", "TNoteBook" ...).
    QString currentEntry() const;
    // The class the chosen entry inserts, nullptr on "Selector".
    const vcl::ClassInfo* insertingClass() const;
    void resetToSelector();
    // Fills the list with a category's entries ("All Controls", "Standard" ...), back on "Selector".
    void chooseCategory(const QString& command);
    QString currentCategory() const { return m_category; }
    // The categories menu's information item, as it reads once the menu is prepared.
    QString infoText() const;
    // Prepares the categories menu as before it opens.
    void prepareMenu();
    // The background of the entries other than "Selector" (the theme's dock colour).
    void setThemeColor(const QColor& color);
    QColor themeColor() const { return m_themeColor; }

signals:
    void insertRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_list;
    QMenu* m_menu;
    QAction* m_info;
    QString m_category;
    QColor m_themeColor{Qt::white};
};

} // namespace designer
