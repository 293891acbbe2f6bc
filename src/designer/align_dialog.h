// The alignment dialog TAlignForm: how to line up the selected controls, one choice per direction,
// both starting at "No changes". Its texts come from the section "Alignment" of the current language
// file, with the English texts as defaults; "?" asks for help topic 508.
#pragma once

#include "designer/design_geometry.h"

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace designer {

class TAlignForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 508;

    explicit TAlignForm(QWidget* parent = nullptr);
    // Both groups back at "No changes" and the texts of the current language.
    void prepare();
    HAlign horizontal() const;
    VAlign vertical() const;
    void setChoice(HAlign h, VAlign v);

    // The keys of the language file's "Alignment" section with their English texts.
    static const std::vector<std::pair<const char*, const char*>>& texts();

signals:
    void helpRequested(int topic);

private:
    void applyTexts();

    QGroupBox* m_horizontalBox;
    QGroupBox* m_verticalBox;
    QButtonGroup* m_horizontal;
    QButtonGroup* m_vertical;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;
};

} // namespace designer
