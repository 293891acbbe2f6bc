// The export log window; see status_window.h.
#include "exportui/status_window.h"

#include "exportui/export_ui.h"
#include "frame/hints.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace exportui {

// The window holds the time/text list, a read-only report box, and a bottom row with the final
// label, the bold counts label and an OK button that accepts. The same title key is set again by
// clearAll.
TStatus::TStatus(QWidget* parent) : QDialog(parent)
{
    setObjectName("Status");
    setWindowTitle(frame::lang("_ELSSTATUS"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName("StatusList");
    frame::setAccessibleTexts(m_list, "Export log");
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({"Time", "Text"});
    m_list->setRootIsDecorated(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->setMinimumSize(520, 220);
    layout->addWidget(m_list, 1);

    m_summary = new QPlainTextEdit(this);
    m_summary->setObjectName("StatusMemo");
    frame::setAccessibleTexts(m_summary, "Export report");
    m_summary->setReadOnly(true);
    m_summary->setMaximumHeight(120);
    layout->addWidget(m_summary);

    auto* bottom = new QHBoxLayout;
    m_final = new QLabel(this);
    m_final->setObjectName("FinalLabel");
    m_counts = new QLabel(this);
    m_counts->setObjectName("CountsLabel");
    QFont bold = m_counts->font();
    bold.setBold(true);
    m_counts->setFont(bold);
    bottom->addWidget(m_final);
    bottom->addWidget(m_counts);
    bottom->addStretch(1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(frame::lang("BTNOK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OkBtn");
    ok->setDefault(true);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

void TStatus::AddStatusEntry(int kind, const QString& text)
{
    static const QStyle::StandardPixmap kIcons[] = {
        QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical};
    static const char* const kKinds[] = {"Information", "Warning", "Error"};
    // Clamping keeps the index inside the three-entry tables. Any kind outside 0..2 counts as the
    // nearest one: -1 is shown as information, and 5 is shown and counted as an error.
    kind = std::clamp(kind, 0, 2);
    auto* item = new QTreeWidgetItem(m_list, {QTime::currentTime().toString("HH:mm:ss"), text});
    item->setIcon(0, style()->standardIcon(kIcons[kind]));
    // A screen reader hears the kind the icon shows.
    item->setData(0, Qt::AccessibleTextRole, QTime::currentTime().toString("HH:mm:ss") + " " + kKinds[kind]);
    // Selecting and scrolling keeps the newest entry in view while the export writes.
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
    // Only warnings and errors are counted, and ShowFinalStatus reports and colours them.
    if (kind == 1)
        ++m_warnings;
    else if (kind == 2)
        ++m_errors;
}

void TStatus::setSummary(const QString& caption, const QString& text)
{
    setWindowTitle(caption);
    QString shown = text;
    // CR-LF pairs become single line breaks before the text reaches the box.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_summary->setPlainText(shown);
}

void TStatus::add(exporting::LogKind kind, const std::string& text)
{
    // The numeric value of LogKind becomes the kind number, so it goes through the same clamp and
    // counters.
    AddStatusEntry(static_cast<int>(kind), QString::fromStdString(text));
}

void TStatus::setSummary(const std::string& caption, const std::string& text)
{
    setSummary(QString::fromStdString(caption), QString::fromStdString(text));
}

void TStatus::ShowFinalStatus(ExportUi& ui)
{
    m_final->setText(frame::lang("FINALSTATS"));
    m_counts->setText(frame::lang("SCNTWE", {QString::number(m_warnings), QString::number(m_errors)}));
    // Colour choice: any error gives red; no warnings and no errors gives blue; warnings only
    // gives olive. For example, 2 warnings and 0 errors gives olive.
    const QColor color = m_errors > 0      ? QColor(Qt::red)
                         : m_warnings == 0 ? QColor(Qt::blue)
                                           : QColor(128, 128, 0);
    QPalette p = m_counts->palette();
    p.setColor(QPalette::WindowText, color);
    m_counts->setPalette(p);
    // The studio's top window is raised so the modal log opens over it.
    if (QWidget* top = parentWidget())
        top->window()->raise();
    // This blocks until the user closes the window. The clear afterwards means the next export
    // starts with empty entries and zero counts in the same, kept window.
    ui.execDialog(*this);
    clearAll();
}

void TStatus::clearAll()
{
    m_list->clear();
    m_summary->clear();
    m_final->clear();
    m_counts->clear();
    m_warnings = 0;
    m_errors = 0;
    // The title is reset because setSummary replaces it with the report's caption.
    setWindowTitle(frame::lang("_ELSSTATUS"));
}

} // namespace exportui
