// The help window.
#include "tools/help_window.h"

#include "tools/tools_ui.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tools {
namespace {

// The page name is stored under this role in the contents, index and result items, and open reads
// it back from there.
constexpr int kPageRole = Qt::UserRole;

// Builds a tab page: a label above a row holding the field and an optional extra widget, with the
// list below taking the stretch. The buddy lets the label's & shortcut move focus to the field.
QWidget* labelled(QWidget* parent, const char* name, const QString& caption, QLineEdit* field, QWidget* list,
                  QWidget* extra = nullptr)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(caption, page);
    label->setObjectName(name);
    label->setBuddy(field);
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    if (extra)
        row->addWidget(extra);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(list, 1);
    return page;
}

} // namespace

// Qt::Window makes it a top-level window even when it has a parent.
HelpWindow::HelpWindow(ToolsUi& ui, QWidget* parent) : QMainWindow(parent, Qt::Window), m_ui(ui)
{
    setObjectName("HelpWindow");
    setWindowTitle("Lumeni Zarerud Help");
    resize(980, 680);

    m_tabs = new QTabWidget;
    m_contents = new QTreeWidget;
    m_contents->setHeaderHidden(true);
    m_contents->setAccessibleName("Contents");
    auto* contentsPage = new QWidget;
    contentsPage->setObjectName("ContentsTab");
    (new QVBoxLayout(contentsPage))->addWidget(m_contents);
    m_tabs->addTab(contentsPage, "&Contents");

    m_indexField = new QLineEdit;
    m_indexField->setAccessibleName("Keyword");
    m_indexList = new QListWidget;
    m_indexList->setAccessibleName("Keywords");
    QWidget* indexPage =
        labelled(m_tabs, "IndexLabel", "&Type the first letters of a keyword:", m_indexField, m_indexList);
    indexPage->setObjectName("IndexTab");
    m_tabs->addTab(indexPage, "&Index");

    m_searchField = new QLineEdit;
    m_searchField->setAccessibleName("Words to search for");
    m_results = new QListWidget;
    m_results->setAccessibleName("Pages found");
    auto* go = new QPushButton("&Search");
    go->setObjectName("SearchBtn");
    QWidget* searchPage =
        labelled(m_tabs, "SearchLabel", "&Words to search for:", m_searchField, m_results, go);
    searchPage->setObjectName("SearchTab");
    m_tabs->addTab(searchPage, "&Search");

    m_browser = new QTextBrowser;
    m_browser->setObjectName("HelpBrowser");
    m_browser->setAccessibleName("Help page");
    // The browser does not follow links itself; each click goes to linkClicked, which decides
    // whether the link stays in the browser or goes to the desktop.
    m_browser->setOpenLinks(false);

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(m_tabs);
    split->addWidget(m_browser);
    split->setStretchFactor(1, 1);
    split->setSizes({270, 710});
    setCentralWidget(split);

    QToolBar* bar = addToolBar("Help");
    bar->setObjectName("HelpToolbar");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), "&Back");
    back->setObjectName("BackAction");
    // Back and Forward start disabled; the browser's availability signals enable them.
    back->setShortcut(QKeySequence::Back);
    back->setEnabled(false);
    QAction* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), "&Forward");
    forward->setObjectName("ForwardAction");
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    QAction* home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), "C&ontents");
    home->setObjectName("HomeAction");
    QAction* external = bar->addAction(style()->standardIcon(QStyle::SP_DesktopIcon), "Open in &Browser");
    external->setObjectName("BrowserAction");
    // The Close action has no toolbar button; it is added to the window only so Escape closes it.
    QAction* close = new QAction("Close", this);
    close->setShortcut(Qt::Key_Escape);
    addAction(close);

    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(home, &QAction::triggered, this, &HelpWindow::showContents);
    connect(external, &QAction::triggered, this, &HelpWindow::openInBrowser);
    connect(close, &QAction::triggered, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::linkClicked);
    // The window title follows the page: the document title with the fixed help suffix cut off and
    // then added once, so titles that already carry it don't show it twice. An untitled page gets
    // the plain window title.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title =
            m_browser->documentTitle().section(QStringLiteral(" - Lumeni Zarerud Help"), 0, 0);
        setWindowTitle(title.isEmpty() ? QStringLiteral("Lumeni Zarerud Help")
                                       : title + QStringLiteral(" - Lumeni Zarerud Help"));
    });
    // Items without a page hold an invalid QVariant and do nothing; showUrl also brings the window
    // to the front.
    auto open = [this](const QVariant& page) {
        if (page.isValid())
            showUrl(m_index.pageUrl(page.toString()));
    };
    connect(m_contents, &QTreeWidget::itemActivated, this,
            [open](QTreeWidgetItem* item) { open(item->data(0, kPageRole)); });
    // textEdited fires only for typing, not for setText, which is why showKeyword calls
    // filterIndex itself.
    connect(m_indexField, &QLineEdit::textEdited, this, &HelpWindow::filterIndex);
    // Enter opens the selected keyword, which filterIndex sets to the first match.
    connect(m_indexField, &QLineEdit::returnPressed, this, [this, open] {
        if (QListWidgetItem* item = m_indexList->currentItem())
            open(item->data(kPageRole));
    });
    connect(m_indexList, &QListWidget::itemActivated, this,
            [open](QListWidgetItem* item) { open(item->data(kPageRole)); });
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] { search(m_searchField->text()); });
    connect(go, &QPushButton::clicked, this, [this] { search(m_searchField->text()); });
    connect(m_results, &QListWidget::itemActivated, this,
            [open](QListWidgetItem* item) { open(item->data(kPageRole)); });
}

void HelpWindow::setFolder(const QString& folder)
{
    // Reloads the index; the search paths point at the folder so relative resources in pages
    // resolve, and old results are cleared because they name pages of the previous folder.
    m_index.load(folder);
    m_browser->setSearchPaths({m_index.folder()});
    fillContents();
    fillIndex();
    m_results->clear();
}

// parents holds the chain of ancestors: an entry at depth d is trimmed back to d ancestors and
// hung under the last one. For example, depths 0, 1, 1, 0 put A at the top, B and C under A, and D
// at the top.
void HelpWindow::fillContents()
{
    m_contents->clear();
    QList<QTreeWidgetItem*> parents;
    for (const HelpIndex::ContentsEntry& e : m_index.contents()) {
        while (parents.size() > e.depth)
            parents.removeLast();
        auto* item =
            parents.isEmpty() ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(parents.last());
        item->setText(0, e.title);
        item->setData(0, kPageRole, e.page);
        while (parents.size() < e.depth)
            parents.append(item); // a list that skips a level hangs under the last entry
        parents.append(item);
    }
    // Depth 0 expanded: the top-level entries and their children are visible.
    m_contents->expandToDepth(0);
}

void HelpWindow::fillIndex()
{
    m_indexList->clear();
    for (const HelpIndex::Keyword& k : m_index.keywords()) {
        auto* item = new QListWidgetItem(k.keyword, m_indexList);
        item->setData(kPageRole, k.page);
    }
}

// Non-matching items are hidden, not removed. Empty text shows all of them and selects the first;
// with no match, the current item is cleared.
void HelpWindow::filterIndex(const QString& text)
{
    const QString wanted = text.trimmed();
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < m_indexList->count(); ++i) {
        QListWidgetItem* item = m_indexList->item(i);
        const bool match = item->text().startsWith(wanted, Qt::CaseInsensitive);
        item->setHidden(!match);
        if (match && !first)
            first = item;
    }
    m_indexList->setCurrentItem(first);
    if (first)
        m_indexList->scrollToItem(first);
}

void HelpWindow::search(const QString& query)
{
    // Sets the field too, so calls from outside show their query; the first result is selected but
    // not opened.
    m_searchField->setText(query);
    m_results->clear();
    for (const HelpIndex::Hit& hit : m_index.search(query)) {
        auto* item = new QListWidgetItem(hit.title, m_results);
        item->setData(kPageRole, hit.page);
    }
    if (m_results->count() > 0)
        m_results->setCurrentRow(0);
}

void HelpWindow::present()
{
    // A minimized window is restored before it is shown, raised and activated.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void HelpWindow::showContents()
{
    showUrl(m_index.contentsUrl());
}

void HelpWindow::showTopic(int topic)
{
    showUrl(m_index.topicUrl(topic));
}

void HelpWindow::showKeyword(const QString& word)
{
    // Index 1 is the Index tab. filterIndex gets the untrimmed word but trims it itself.
    m_tabs->setCurrentIndex(1);
    m_indexField->setText(word.trimmed());
    filterIndex(word);
    showUrl(m_index.keywordUrl(word));
}

void HelpWindow::showUrl(const QUrl& url)
{
    m_browser->setSource(url);
    present();
}

QUrl HelpWindow::currentUrl() const
{
    return m_browser->source();
}

void HelpWindow::linkClicked(const QUrl& link)
{
    // Resolving against the current page lets relative links work. Local .html files open in the
    // browser and keep its history; every other file or scheme goes to ToolsUi::openUrl.
    const QUrl url = m_browser->source().resolved(link);
    if (url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        m_browser->setSource(url);
    else
        m_ui.openUrl(url);
}

void HelpWindow::openInBrowser()
{
    // The source is invalid until a page has been shown, so nothing is opened before then.
    if (currentUrl().isValid())
        m_ui.openUrl(currentUrl());
}

} // namespace tools
