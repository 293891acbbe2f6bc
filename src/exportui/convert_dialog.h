// The "Stand-alone 2 Data File..." dialog TFormConvertFromExe: takes the project back out of a
// single executable by running EXE2LMB (the console tool beside the studio), waiting for it while
// the windows keep painting, and explains its exit status.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace exportui {

class ExportUi;

class TFormConvertFromExe : public QDialog {
    Q_OBJECT
public:
    explicit TFormConvertFromExe(ExportUi& ui, QWidget* parent = nullptr);

    void browseSource();
    void browseTarget();
    // Runs the tool when the source exists and a target is given, explains the outcome, closes.
    void extract();

    QLineEdit* sourceField() const { return m_source; }
    QLineEdit* targetField() const { return m_target; }
    // Told while the tool runs, with the controls disabled (the tests look at them there).
    std::function<void()> running;

private:
    ExportUi& m_ui;
    QLineEdit* m_source;
    QLineEdit* m_target;
    QList<QWidget*> m_controls;
};

} // namespace exportui
