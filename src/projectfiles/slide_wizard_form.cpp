// The slide show wizard; see slide_wizard_form.h.
#include "projectfiles/slide_wizard_form.h"

#include "projectfiles/texts.h"
#include "vcl/component.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>
#include <climits>

namespace projectfiles {

namespace {

// The wizard's picture: a few framed photographs fanned out on a dark background.
QPixmap wizardPicture()
{
    // Drawn in code at 150 x 260 pixels. The gradient covers every pixel, so the pixmap's
    // uninitialised contents never show.
    QPixmap pixmap(150, 260);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, pixmap.height());
    back.setColorAt(0, QColor(0x1C, 0x2B, 0x4A));
    back.setColorAt(1, QColor(0x4A, 0x6F, 0xA5));
    p.fillRect(pixmap.rect(), back);
    const QColor skies[] = {QColor(0xF4, 0xA2, 0x61), QColor(0x8E, 0xCA, 0xE6), QColor(0xE9, 0xC4, 0x6A)};
    const QColor lands[] = {QColor(0x6A, 0x4C, 0x93), QColor(0x2A, 0x9D, 0x8F), QColor(0x26, 0x46, 0x53)};
    // Three photographs, indexed by i: the three arrays give each one's sky colour, land colour
    // and tilt in degrees.
    const qreal angles[] = {-14, 8, -3};
    for (int i = 0; i < 3; ++i) {
        // save and restore stop each photo's translate and rotate from adding to the next one's.
        p.save();
        // The centres are at x 75 and y 70, 132 and 194. The frames are 72 high, so neighbours
        // overlap by about 10 pixels as they fan downwards.
        p.translate(75, 70 + i * 62);
        p.rotate(angles[i]);
        const QRectF frame(-52, -36, 104, 72);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        // The shadow is the frame's rectangle offset by (3, 4) in translucent black. It is drawn
        // first, so the white frame covers most of it.
        p.drawRect(frame.translated(3, 4));
        p.setBrush(Qt::white);
        p.drawRect(frame);
        // The photo is the frame less a 5-pixel white margin on each side: 94 x 62.
        const QRectF photo = frame.adjusted(5, 5, -5, -5);
        p.setBrush(skies[i]);
        p.drawRect(photo);
        // The hills run up the left side from the bottom-left corner, curve over to the right
        // side, and close along the bottom edge.
        QPainterPath hills;
        hills.moveTo(photo.bottomLeft());
        hills.lineTo(photo.left(), photo.center().y() + 6);
        hills.quadTo(photo.center().x() - 10, photo.top() + 12, photo.right(), photo.center().y() + 10);
        hills.lineTo(photo.bottomRight());
        hills.closeSubpath();
        p.setBrush(lands[i]);
        p.drawPath(hills);
        p.setBrush(QColor(0xFF, 0xF3, 0xB0));
        p.drawEllipse(QPointF(photo.right() - 16, photo.top() + 14), 7, 7);
        p.restore();
    }
    return pixmap;
}

} // namespace

// Converts a seconds text into milliseconds. Blanks and tabs at both ends are ignored, and one
// leading plus is allowed. Anything that is not an integer gives 3000. For example, " 5 " gives
// 5000, "+2" gives 2000, "1.5" and "abc" give 3000, and "-4" and "0" give 0.
int slideShowMilliseconds(const std::string& seconds)
{
    std::size_t b = seconds.find_first_not_of(" \t");
    std::size_t e = seconds.find_last_not_of(" \t");
    if (b == std::string::npos)
        return 3000;
    const char* first = seconds.data() + b;
    const char* last = seconds.data() + e + 1;
    // from_chars does not accept a plus sign, so it is skipped, but only when more text follows. A
    // lone "+" stays, fails to parse and gives 3000.
    if (*first == '+' && last - first > 1)
        ++first;
    long long value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // A whole-integer text that is too large for long long still counts. Only text that is not
    // entirely an integer falls back to 3000.
    if (end != last || (error != std::errc() && error != std::errc::result_out_of_range))
        return 3000;
    const bool negative = *first == '-';
    // Out-of-range values keep their sign. A huge negative gives 0; a huge positive gives the
    // largest whole second that fits in int, INT_MAX / 1000 * 1000, which is 2147483000 with a
    // 32-bit int.
    if (error == std::errc::result_out_of_range)
        return negative ? 0 : INT_MAX / 1000 * 1000;
    if (value <= 0)
        return 0;
    // Values above INT_MAX / 1000 are capped the same way, so value * 1000 never overflows int.
    // With a 32-bit int, 3000000 seconds gives 2147483000.
    return value > INT_MAX / 1000 ? INT_MAX / 1000 * 1000 : static_cast<int>(value * 1000);
}

void applySlideShowOptions(vcl::Component& form, const SlideShowOptions& options)
{
    // The caption changes only when a message was chosen and the form has Label1. Otherwise it
    // stays as loaded.
    if (vcl::Component* label = form.findComponent("Label1"); label && options.message)
        label->setText("Caption", *options.message);
    if (vcl::Component* show = form.findComponent("PicShow1")) {
        // The delay in milliseconds goes into PicShow1's Tag. A form without PicShow1 keeps its
        // delay and style.
        show->setInteger("Tag", slideShowMilliseconds(options.seconds));
        // Random animation sets Style to 0. Otherwise a Style of 0 or below becomes 1, and a
        // positive Style from the loaded form is kept.
        if (options.randomAnimation)
            show->setInteger("Style", 0);
        else if (show->integer("Style") <= 0)
            show->setInteger("Style", 1);
    }
}

TSlideWizard::TSlideWizard(QWidget* parent) : QDialog(parent)
{
    setObjectName("SlideWizard");
    setWindowTitle(sectionText("SlideWizard", "Caption", "Slide Show Wizard"));

    auto* picture = new QLabel(this);
    picture->setPixmap(wizardPicture());
    picture->setAccessibleName(QStringLiteral("Pictures of a slide show"));
    auto* heading = new QLabel(QStringLiteral("Lumeni Zarerud - Slide Show Wizard"), this);
    heading->setObjectName("LabelHeading");
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    heading->setFont(headingFont);

    m_showMessage = new QCheckBox(QStringLiteral("Show &message at startup"), this);
    m_showMessage->setObjectName("CheckMessage");
    m_message = new QLineEdit(this);
    m_message->setObjectName("EditMessage");
    m_message->setAccessibleName(QStringLiteral("Message at startup"));
    // Stays disabled until the check box is ticked; the toggled handler below enables it.
    m_message->setEnabled(false);

    auto* showFor = new QLabel(QStringLiteral("&Show each image for:"), this);
    showFor->setObjectName("LabelShowFor");
    // The preset 3 seconds matches the 3000 milliseconds that slideShowMilliseconds gives for
    // blank or invalid text.
    m_seconds = new QLineEdit(QStringLiteral("3"), this);
    m_seconds->setObjectName("EditSeconds");
    m_seconds->setAccessibleName(QStringLiteral("Seconds per image"));
    m_seconds->setMaximumWidth(60);
    showFor->setBuddy(m_seconds);
    auto* secondsLabel = new QLabel(QStringLiteral("seconds."), this);
    secondsLabel->setObjectName("LabelSeconds");

    m_random = new QCheckBox(QStringLiteral("Display images with &random animation"), this);
    m_random->setObjectName("CheckRandom");
    m_random->setChecked(true);

    m_embedded =
        new QPushButton(QStringLiteral("Open &Embedded Files Dialog and add images and sound files."), this);
    m_embedded->setObjectName("BtnEmbedded");
    // The buttons other than OK are not auto-default, so Enter in a field goes to OK.
    m_embedded->setAutoDefault(false);

    auto* help = new QPushButton(QStringLiteral("?"), this);
    help->setObjectName("BtnHelp");
    help->setAccessibleName(QStringLiteral("Help"));
    help->setAutoDefault(false);
    help->setFixedWidth(32);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName("BtnOK");
    ok->setDefault(true);

    auto* secondsRow = new QHBoxLayout;
    secondsRow->addWidget(showFor);
    secondsRow->addWidget(m_seconds);
    secondsRow->addWidget(secondsLabel);
    secondsRow->addStretch();
    auto* messageRow = new QHBoxLayout;
    messageRow->addSpacing(20);
    messageRow->addWidget(m_message);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(ok);

    auto* right = new QVBoxLayout;
    right->addWidget(heading);
    right->addSpacing(10);
    right->addWidget(m_showMessage);
    right->addLayout(messageRow);
    right->addSpacing(6);
    right->addLayout(secondsRow);
    right->addWidget(m_random);
    right->addSpacing(10);
    right->addWidget(m_embedded);
    right->addStretch();
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(right, 1);

    connect(m_showMessage, &QCheckBox::toggled, this, [this](bool on) {
        m_message->setEnabled(on);
        if (on)
            m_message->setFocus();
    });
    // The callbacks are checked before they are called, so a wizard with none set ignores these
    // buttons.
    connect(m_embedded, &QPushButton::clicked, this, [this] {
        if (openEmbeddedFiles)
            openEmbeddedFiles();
    });
    connect(help, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp();
    });
    // Only OK accepts; there is no Cancel button.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Reads the fields at call time. message is set only when the box is ticked, so a ticked but empty
// field gives an empty message. seconds stays raw text until slideShowMilliseconds parses it.
SlideShowOptions TSlideWizard::options() const
{
    SlideShowOptions o;
    if (m_showMessage->isChecked())
        o.message = m_message->text().toStdString();
    o.seconds = m_seconds->text().toStdString();
    o.randomAnimation = m_random->isChecked();
    return o;
}

} // namespace projectfiles
