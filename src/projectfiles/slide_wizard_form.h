// The slide show wizard TSlideWizard and what it writes into the slide show project: the start-up
// message into the caption of "Label1" (only when the message is asked for), the time per image into
// the tag of "PicShow1" in milliseconds, and the random animation as PicShow1's Style: 0 lets the
// show's script pick a transition for every picture, any other style is used for all of them.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vcl {
class Component;
}

namespace projectfiles {

struct SlideShowOptions {
    std::optional<std::string> message; // set when "Show message at startup" is ticked
    std::string seconds = "3";          // the field as typed
    bool randomAnimation = true;
};

// The time per image in milliseconds for the seconds field: a whole number of seconds (blanks around
// it allowed), 3 when it is none. Negative numbers count as 0, and the time is held to what the
// integer tag can carry.
int slideShowMilliseconds(const std::string& seconds);

// Writes the options into the slide show's form; a component the form lacks is left out.
void applySlideShowOptions(vcl::Component& form, const SlideShowOptions& options);

class TSlideWizard : public QDialog {
    Q_OBJECT
public:
    explicit TSlideWizard(QWidget* parent = nullptr);

    SlideShowOptions options() const;
    // Run by "Open Embedded Files Dialog and add images and sound files."
    std::function<void()> openEmbeddedFiles;
    std::function<void()> showHelp;

    QCheckBox* messageCheck() const { return m_showMessage; }
    QLineEdit* messageField() const { return m_message; }
    QLineEdit* secondsField() const { return m_seconds; }
    QCheckBox* randomCheck() const { return m_random; }
    QPushButton* embeddedButton() const { return m_embedded; }

private:
    QCheckBox* m_showMessage = nullptr;
    QLineEdit* m_message = nullptr;
    QLineEdit* m_seconds = nullptr;
    QCheckBox* m_random = nullptr;
    QPushButton* m_embedded = nullptr;
};

} // namespace projectfiles
