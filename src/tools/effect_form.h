// Special Effects (TEffectForm): the picture as a 24-bit source with a small preview, the list of
// the 21 effects, one amount slider, "Automatic", "Apply", and the working picture that every Apply
// makes again from the source, so two effects one after the other keep only the second.
#pragma once

#include <QDialog>
#include <QImage>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSlider;

namespace tools {

class ToolsUi;

class TEffectForm : public QDialog {
    Q_OBJECT
public:
    explicit TEffectForm(ToolsUi& ui, QWidget* parent = nullptr);

    // The picture to work on, converted to 24 bits; no effect is selected yet.
    void setSource(const QImage& image);
    QImage source() const { return m_source; }
    QImage working() const { return m_working; }

    void selectEffect(int effect);
    int selectedEffect() const;
    int amount() const;
    void setAmount(int amount);
    // Makes the working picture again from the source with the selected effect and amount.
    void apply();
    void saveImageAs();

    QListWidget* effectList() const { return m_list; }
    QSlider* slider() const { return m_slider; }
    QCheckBox* automatic() const { return m_automatic; }
    QPushButton* applyButton() const { return m_apply; }

    // Shows the dialog: the working picture on "Close & Update", nothing on "Close & Discard".
    static std::optional<QImage> run(ToolsUi& ui, const QImage& image, QWidget* parent = nullptr);

private:
    void showPictures();

    ToolsUi& m_ui;
    QImage m_source;
    QImage m_working;
    QListWidget* m_list;
    QLabel* m_preview;
    QLabel* m_picture;
    QLabel* m_amountLabel;
    QSlider* m_slider;
    QCheckBox* m_automatic;
    QPushButton* m_apply;
    QProgressBar* m_bar;
};

} // namespace tools
