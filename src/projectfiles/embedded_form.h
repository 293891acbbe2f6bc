// The Embedded Files dialog TEmbeddedForm: the files the project carries, as they lie in EmbeddedDir.
// Add files or the files of a folder (also by dropping them on the dialog), remove them, copy them
// out, look at one or open it with its program, and choose the compression level of the next saves.
//
// Names a project file cannot carry are refused when they are added, with a message that lists them,
// so that no save fails or loses a file later; a name already there in another letter case counts as
// the same file (the project stores names in lower case) and is replaced only when the user agrees.
#pragma once

#include "project/embedded_files.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace frame {
class StudioFrame;
}

namespace projectfiles {

class TEmbeddedForm : public QDialog {
    Q_OBJECT
public:
    TEmbeddedForm(frame::StudioFrame& frame, project::CompressionSetting& compression,
                  QWidget* parent = nullptr);

    // Before it is shown: the folder made if missing, the list read, the compression level of the
    // settings selected (saves use it from now on).
    void prepare();
    // After it closed: the chosen level written back to the settings.
    void finish();

    // The commands, as the buttons and a drop run them once the paths are chosen.
    void addPaths(const QStringList& paths);
    void removeSelected();
    void copySelectedTo(const QString& folder);
    void showProperties();
    void openSelected();
    void refresh();

    QTreeWidget* list() const { return m_list; }
    QComboBox* compressionList() const { return m_compression; }
    QString statusText() const;
    QStringList selectedPaths() const;
    // Selects the entries of these file names (tests and keyboard users alike).
    void select(const QStringList& names);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateButtons();
    void chooseFiles();
    void chooseFolder();
    void chooseCopyTarget();
    QString folder() const;

    frame::StudioFrame& m_frame;
    project::CompressionSetting& m_setting;
    QLabel* m_hint = nullptr;
    QLabel* m_levelHint = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_total = nullptr;
    QComboBox* m_compression = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_copyTo = nullptr;
    QPushButton* m_properties = nullptr;
};

} // namespace projectfiles
