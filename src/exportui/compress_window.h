// The compression window TCompress, shown while the executable packer runs, and the packer runner
// of the studio: the main window is disabled, the cursor is the hourglass, and the studio keeps
// processing window messages (so its windows repaint) until the packer ends.
#pragma once

#include "export/compression.h"

#include <QDialog>

class QMainWindow;

namespace exportui {

class ExportUi;

class TCompress : public QDialog {
    Q_OBJECT
public:
    explicit TCompress(ExportUi& ui, QWidget* parent = nullptr);

    // The window cannot be closed by the user; the export closes it when the packer has ended.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
};

// Runs a program while the compression window shows, waiting with the event loop running.
class WindowedPackerRunner : public exporting::PackerRunner {
public:
    WindowedPackerRunner(ExportUi& ui, QMainWindow& main) : m_ui(ui), m_main(main) {}
    void run(const std::vector<std::string>& argv) override;
    // Told once the window shows (the tests look at it there).
    std::function<void(TCompress&)> shown;

private:
    ExportUi& m_ui;
    QMainWindow& m_main;
};

// Runs `program` with `arguments` and waits for it while processing window messages. The exit
// code, or nothing when it could not be started (crashes count as EIO).
std::optional<int> runAndWait(const QString& program, const QStringList& arguments);

// Why `program` could not be started, as an error number: missing, or not a program one may run.
int startFailureCode(const QString& program);

} // namespace exportui
