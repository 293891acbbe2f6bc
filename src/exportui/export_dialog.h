// The export dialog Texport: the prefix, the export folder, the runtime to copy, the Flash player
// options, Autorun.inf, single executable, compression, the bundled libraries and the version
// information of the runtime copy. "Export" checks the file version (completing it) and the
// runtime before it closes; the Flash command line is kept whenever the dialog closes.
#pragma once

#include "export/export_options.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace exportui {

class ExportUi;

// Help topics of the dialog's buttons.
constexpr int kExportHelpTopic = 227;
constexpr int kFlashHelpTopic = 392;
constexpr int kPlayerHelpTopic = 430;

class Texport : public QDialog {
    Q_OBJECT
public:
    explicit Texport(ExportUi& ui, QWidget* parent = nullptr);

    // Fills the controls (the caption is the Export command's).
    void setOptions(const exporting::ExportOptions& options, const QString& caption);
    // The options as the controls hold them (the file version completed once "Export" accepted it).
    exporting::ExportOptions options() const;

    // The buttons' work.
    void chooseFolder();
    void chooseRuntime();
    void readVersionFromFile();
    void accept() override;
    void done(int result) override;

    QLineEdit* field(const char* name) const;
    QCheckBox* box(const char* name) const;
    QRadioButton* runtimeButton(exporting::RuntimeChoice choice) const;

private:
    void runtimeChosen(exporting::RuntimeChoice choice);
    void includeFlashToggled(bool on);
    void updateStates();

    ExportUi& m_ui;
    QLineEdit* m_prefix;
    QLineEdit* m_folder;
    QRadioButton* m_full;
    QRadioButton* m_noBass;
    QRadioButton* m_custom;
    QLineEdit* m_runtimePath;
    QToolButton* m_runtimeBrowse;
    QCheckBox* m_includeFlash;
    QLineEdit* m_flashCommandLine;
    QCheckBox* m_appendFlash;
    QCheckBox* m_autorun;
    QCheckBox* m_single;
    QCheckBox* m_compress;
    QCheckBox* m_bundle;
    QLineEdit* m_company;
    QLineEdit* m_description;
    QLineEdit* m_version;
    QLineEdit* m_icon;
    QToolButton* m_iconBrowse;
    bool m_bundleTouched = false;
    exporting::ExportOptions m_accepted;
};

} // namespace exportui
