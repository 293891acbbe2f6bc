// The image-button generator (TGenerateImgBtnImags): makes the three state pictures of an image
// button (normal, mouse over, mouse click) from a template strip and a text.
//
// A template is a bitmap in Templates/ImgBtnTemplates/ of the studio's folder, three states of
// equal height stacked: normal on top, mouse over in the middle, mouse click at the bottom. A strip
// whose height is not divisible by three loses the rows left over. The pictures are drawn off-screen
// exactly as the previews show them: the template third stretched to the chosen width, the text
// centred on it in the font of its state.
#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace tools {

class ToolsUi;

// Normal, mouse over, mouse click.
using ButtonStates = std::array<QImage, 3>;

// The template files of a folder (*.bmp, by name).
QStringList buttonTemplates(const QString& folder);
// The three thirds of a strip (each H / 3 rows high); null images when the strip is under 3 rows.
ButtonStates splitTemplate(const QImage& strip);
// One state picture: the third stretched to `width` (its height kept), the text centred on it.
QImage renderButtonState(const QImage& third, int width, const QString& text, const QFont& font,
                         const QColor& color = Qt::black);

class TGenerateImgBtnImags : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 20;
    static constexpr int kMaxWidth = 440;

    TGenerateImgBtnImags(ToolsUi& ui, const QString& templateFolder, QWidget* parent = nullptr);

    // Loads a template of the list; a file that cannot be read is reported and changes nothing.
    void selectTemplate(int index);
    void setText(const QString& text);
    void setButtonWidth(int width);
    void setStateFont(int state, const QFont& font);
    QFont stateFont(int state) const { return m_fonts[static_cast<size_t>(state)]; }
    // Opens the font dialog for a state's label.
    void chooseFont(int state);

    ButtonStates result() const;
    QListWidget* templateList() const { return m_list; }
    QLineEdit* textField() const { return m_text; }
    QSpinBox* widthField() const { return m_width; }

    // Shows the dialog: the three pictures on "Ok", nothing on "Cancel".
    static std::optional<ButtonStates> run(ToolsUi& ui, const QString& templateFolder,
                                           QWidget* parent = nullptr);

private:
    void updatePreviews();

    ToolsUi& m_ui;
    QString m_folder;
    ButtonStates m_thirds;
    std::array<QFont, 3> m_fonts;
    QListWidget* m_list;
    QLineEdit* m_text;
    QSpinBox* m_width;
    std::array<QLabel*, 3> m_previews{};
};

} // namespace tools
