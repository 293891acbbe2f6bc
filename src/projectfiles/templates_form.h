// The Templates dialog TTemplates of New from Template: the templates by name, and the picture and
// description of the one selected. Double-clicking a name (or Enter) confirms.
#pragma once

#include "project/templates.h"

#include <QDialog>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace projectfiles {

class TTemplates : public QDialog {
    Q_OBJECT
public:
    explicit TTemplates(QWidget* parent = nullptr);

    // Fills the list and selects the first; false when there is no template.
    bool fill(const std::vector<project::TemplateEntry>& templates);
    // The project file of the selected template, or empty.
    QString selectedPath() const;
    void selectTemplate(int row);

    QListWidget* list() const { return m_list; }
    QLabel* picture() const { return m_picture; }
    QPlainTextEdit* description() const { return m_description; }

private:
    void showSelected();

    std::vector<project::TemplateEntry> m_templates;
    QListWidget* m_list = nullptr;
    QLabel* m_picture = nullptr;
    QPlainTextEdit* m_description = nullptr;
};

} // namespace projectfiles
