// The Welcome dialog TWelcome shown at start: a new empty project, a project from a template, or a
// file to open (the sample projects, any file, or one of the recently opened files), and the choice
// not to show it again.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QListWidget;
class QRadioButton;

namespace projectfiles {

class TWelcome : public QDialog {
    Q_OBJECT
public:
    enum class Choice { NewEmpty, FromTemplate, Open };
    // The rows of the file list before the recent files.
    static constexpr int kSamplesRow = 0;
    static constexpr int kMoreFilesRow = 1;

    explicit TWelcome(QWidget* parent = nullptr);

    // Fills the list (the recent files that exist) and sets the check box from the setting.
    void prepare(const QStringList& recentFiles, bool showAtStart);
    Choice choice() const;
    int row() const;
    // The recent file of the selected row, or empty for the first two rows.
    QString recentFile() const;
    bool dontShowAgain() const;

    QRadioButton* newButton() const { return m_new; }
    QRadioButton* templateButton() const { return m_template; }
    QRadioButton* openButton() const { return m_open; }
    QListWidget* files() const { return m_files; }
    QCheckBox* dontShow() const { return m_dontShow; }

private:
    QRadioButton* m_new = nullptr;
    QRadioButton* m_template = nullptr;
    QRadioButton* m_open = nullptr;
    QListWidget* m_files = nullptr;
    QCheckBox* m_dontShow = nullptr;
    QStringList m_recent;
};

} // namespace projectfiles
