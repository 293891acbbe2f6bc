// The export log window TStatus: the export's entries as they come (time, icon, text) and, at the
// end, the report in a read-only box with the number of warnings and errors, shown modally. It is
// the export's ExportLog, so the logic writes into it directly.
#pragma once

#include "export/export_log.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;

namespace exportui {

class ExportUi;

class TStatus : public QDialog, public exporting::ExportLog {
    Q_OBJECT
public:
    explicit TStatus(QWidget* parent = nullptr);

    // AddStatusEntry: kind 0 information, 1 warning, 2 error; the row is selected and scrolled to.
    void AddStatusEntry(int kind, const QString& text);
    // The caption of the window and the text of its box.
    void setSummary(const QString& caption, const QString& text);
    // "Final Status:" with the counters, then the window, modally. Afterwards everything is cleared
    // and the caption is "Status" again.
    void ShowFinalStatus(ExportUi& ui);

    int warnings() const { return m_warnings; }
    int errors() const { return m_errors; }
    QTreeWidget* list() const { return m_list; }
    QPlainTextEdit* summaryBox() const { return m_summary; }
    QLabel* countsLabel() const { return m_counts; }

    // exporting::ExportLog
    void add(exporting::LogKind kind, const std::string& text) override;
    void setSummary(const std::string& caption, const std::string& text) override;

private:
    void clearAll();

    QTreeWidget* m_list;
    QPlainTextEdit* m_summary;
    QLabel* m_final;
    QLabel* m_counts;
    int m_warnings = 0;
    int m_errors = 0;
};

} // namespace exportui
