// The studio's help window: the pages of the documentation folder in a browser of their own, with
// the contents tree, the keyword index and a full-text search beside them. F1, Help > Contents,
// the "?" buttons of the dialogs and the help topic numbers all open it; links to the web and mail
// addresses go to the desktop, and "Open in Browser" hands the page shown to the desktop's browser.
#pragma once

#include "tools/help_index.h"

#include <QMainWindow>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace tools {

class ToolsUi;

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindow(ToolsUi& ui, QWidget* parent = nullptr);

    // The documentation folder; the index is read again.
    void setFolder(const QString& folder);
    const HelpIndex& index() const { return m_index; }

    // Each shows the window in front with the page.
    void showContents();
    void showTopic(int topic);
    void showKeyword(const QString& word);
    void showUrl(const QUrl& url);
    QUrl currentUrl() const;

    // The index tab: the keywords starting with the text, the first of them selected.
    void filterIndex(const QString& text);
    // The search tab: the pages holding every word.
    void search(const QString& query);
    void openInBrowser();

    QTabWidget* tabs() const { return m_tabs; }
    QTextBrowser* browser() const { return m_browser; }
    QTreeWidget* contentsTree() const { return m_contents; }
    QLineEdit* indexField() const { return m_indexField; }
    QListWidget* indexList() const { return m_indexList; }
    QLineEdit* searchField() const { return m_searchField; }
    QListWidget* searchResults() const { return m_results; }

private:
    void fillContents();
    void fillIndex();
    void linkClicked(const QUrl& url);
    void present();

    ToolsUi& m_ui;
    HelpIndex m_index;
    QTabWidget* m_tabs;
    QTreeWidget* m_contents;
    QLineEdit* m_indexField;
    QListWidget* m_indexList;
    QLineEdit* m_searchField;
    QListWidget* m_results;
    QTextBrowser* m_browser;
};

} // namespace tools
