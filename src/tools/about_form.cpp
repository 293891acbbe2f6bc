// The About box.
#include "tools/about_form.h"

#include "platform/languages.h"
#include "platform/version.h"
#include "platform/whole_file.h"
#include "tools/tools_ui.h"
#include "tools/update_check.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tools {
namespace {

// A credits line that starts with this two-character marker is shown bold. creditsHtml and
// plainCredits both strip exactly these two characters with mid(2).
constexpr const char* kBold = "&b";
// Captions for the six speed-menu entries, in the same order as TAboutForm::kSpeeds, so entry i
// sets interval kSpeeds[i] and "Pause" pairs with 0.
const char* const kSpeedCaptions[] = {"Pause", "Very Fast", "Fast", "Normal", "Slow", "Very Slow"};
// Object names for the six speed actions, index for index with the captions.
const char* const kSpeedNames[] = {"Pause1", "VeryFast1", "Fast1", "Normal1", "Slow1", "VerySlow1"};
// Target of the contact link; the dialog shows it without its seven-character "mailto:" prefix.
constexpr const char* kContactAddress = "mailto:studio@lumeni-zarerud.example.org";

// Builds one centred rich-text block in which each line is HTML-escaped and ends in a line break.
// A marked line loses its marker and is wrapped in bold, so "&bBuilt with" becomes "<b>Built
// with</b><br>". An empty line gives only "<br>", which makes the gaps between groups.
QString creditsHtml(const QStringList& lines)
{
    QString html = QStringLiteral("<div align=\"center\">");
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String(kBold)))
            html += QStringLiteral("<b>%1</b><br>").arg(line.mid(2).toHtmlEscaped());
        else
            html += line.toHtmlEscaped() + QStringLiteral("<br>");
    }
    return html + QStringLiteral("</div>");
}

// The box's own banner: the name on the studio's blue.
QPixmap aboutLogo()
{
    // The gradient fills every pixel of this fixed 460 by 110 pixmap before any text is drawn, so
    // none of its initial contents shows.
    QPixmap pm(460, 110);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, pm.height());
    sky.setColorAt(0, QColor(0x1d, 0x3d, 0x6e));
    sky.setColorAt(1, QColor(0x0b, 0x16, 0x2a));
    p.fillRect(pm.rect(), sky);
    // Both fonts start from the painter's current font, so only pixel size and weight are changed.
    QFont title = p.font();
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(24, 14, 420, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Lumeni Zarerud"));
    QFont sub = p.font();
    sub.setPixelSize(14);
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(0xc8, 0xd6, 0xee));
    p.drawText(QRectF(26, 66, 420, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Autorun menus and multimedia for CDs"));
    return pm;
}

} // namespace

// Fixed credits with marked headings and empty strings between groups. aboutCredits appends the
// translations block to these lines.
QStringList baseCredits()
{
    return {QStringLiteral("&bLumeni Zarerud"),
            QStringLiteral("Autorun menus and multimedia applications"),
            QStringLiteral("for CDs and other removable media"),
            QString(),
            QStringLiteral("&bStudio, runtime and tools"),
            QStringLiteral("The Lumeni Zarerud team at Orvane"),
            QString(),
            QStringLiteral("&bBuilt with"),
            QStringLiteral("Qt, QScintilla, SDL2_mixer and zlib"),
            QString(),
            QStringLiteral("&bThanks"),
            QStringLiteral("to everyone who sent a bug report, a sample or a translation")};
}

// Works on a copy of base and adds an empty line, a bold heading from the "TRANSLATIONS" text,
// then three lines per language file in the order given. With no files, only the blank line and
// the heading are added.
QStringList aboutCredits(const QStringList& base, const std::vector<std::filesystem::path>& languageFiles)
{
    QStringList out = base;
    out << QString() << QLatin1String(kBold) + text("TRANSLATIONS");
    for (const auto& file : languageFiles) {
        // The name, author and e-mail read from each file are used as they come back, so an empty
        // e-mail gives the line "E-mail : ".
        const platform::LanguageInfo info = platform::readLanguageInfo(file);
        out << QString::fromStdString(info.name) + QStringLiteral(" - ") +
                   QString::fromStdString(info.author);
        out << QStringLiteral("E-mail : ") + QString::fromStdString(info.email);
        out << QString();
    }
    return out;
}

// Strips the marker from marked lines and keeps every other line, empty ones included, so the line
// count stays the same.
QStringList plainCredits(const QStringList& credits)
{
    QStringList out;
    for (const QString& line : credits)
        out << (line.startsWith(QLatin1String(kBold)) ? line.mid(2) : line);
    return out;
}

// Frameless, so there is no title bar; clicks handled by eventFilter and mousePressEvent close it.
TAboutForm::TAboutForm(ToolsUi& ui, const QString& installDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ui(ui), m_installDir(installDir)
{
    setObjectName("AboutForm");
    setWindowTitle("About Lumeni Zarerud");
    setModal(true);
    setAutoFillBackground(true);
    // The palette and the style sheet together keep the dialog, scroll area and labels white.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    // White whatever the studio's theme gives its dialogs.
    setStyleSheet(QStringLiteral("#AboutForm, #AboutForm QScrollArea, #AboutForm QScrollArea QWidget, "
                                 "#AboutForm QLabel { background-color: white; }"));

    auto* layout = new QVBoxLayout(this);
    m_logo = new QLabel(this);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setAccessibleName("Lumeni Zarerud");
    // Presses on the logo, and on the version label below, reach eventFilter, which accepts the
    // dialog.
    m_logo->installEventFilter(this);
    m_logo->setPixmap(aboutLogo());
    layout->addWidget(m_logo);
    m_version = new QLabel(text("SFILEVERSION", {QString::fromStdString(platform::programVersion())}), this);
    m_version->setAlignment(Qt::AlignCenter);
    m_version->installEventFilter(this);
    layout->addWidget(m_version);

    // The credits are built once, from the language files in the "language" folder under the
    // install directory.
    m_credits = aboutCredits(baseCredits(),
                             platform::languageFiles(QDir(installDir).filePath("language").toStdString()));
    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars off, only step() moves the credits; the hidden vertical bar still holds the
    // position.
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The label's 150-pixel margins equal this height, so the view is empty at value 0 and again
    // at the maximum.
    m_area->setFixedHeight(150);
    m_area->setWidgetResizable(true);
    m_area->setAccessibleName("Credits");
    // Created without a parent; setWidget below gives the scroll area ownership of it.
    m_text = new QLabel(creditsHtml(m_credits));
    m_text->setTextFormat(Qt::RichText);
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Room above and below, so the credits come in from the bottom and leave at the top.
    m_text->setContentsMargins(0, 150, 0, 150);
    m_text->setAccessibleName("Credits");
    // Screen readers get every line at once, because the scrolling label shows only part of the
    // text at a time.
    m_text->setAccessibleDescription(plainCredits(m_credits).join(QLatin1Char('\n')));
    // A press here pauses or resumes scrolling instead of closing the dialog.
    m_text->installEventFilter(this);
    m_area->setWidget(m_text);
    layout->addWidget(m_area);

    auto* bottom = new QHBoxLayout;
    auto* home =
        new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(siteUrl().toString().toHtmlEscaped()), this);
    home->setAccessibleName("Home page");
    // The link target is the full address, and the shown text is the address after mid(7).
    auto* mail = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(kContactAddress, QString(kContactAddress).mid(7)), this);
    mail->setAccessibleName("Mail to the makers");
    // Both links take keyboard focus and open through m_ui.openUrl rather than on their own.
    for (QLabel* l : {home, mail}) {
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        l->setFocusPolicy(Qt::StrongFocus);
        connect(l, &QLabel::linkActivated, this, [this](const QString& url) { m_ui.openUrl(QUrl(url)); });
    }
    auto* speed = new QToolButton(this);
    speed->setObjectName("dxToolButton1");
    speed->setText("Speed");
    speed->setToolTip("Scrolling speed");
    speed->setProperty("lmbHint", "Scrolling speed"); // the language file may translate it
    speed->setPopupMode(QToolButton::InstantPopup);
    m_speedMenu = new QMenu(speed);
    // One checkable action per kSpeeds entry, checked when it matches m_interval (40 at start, so
    // "Normal"). Triggering an action passes its interval to setScrollInterval.
    for (int i = 0; i < 6; ++i) {
        QAction* a = m_speedMenu->addAction(kSpeedCaptions[i]);
        a->setObjectName(kSpeedNames[i]);
        a->setCheckable(true);
        a->setChecked(kSpeeds[i] == m_interval);
        const int interval = kSpeeds[i];
        connect(a, &QAction::triggered, this, [this, interval] { setScrollInterval(interval); });
    }
    speed->setMenu(m_speedMenu);
    auto* more = new QToolButton(this);
    more->setText("...");
    more->setAccessibleName("More");
    more->setPopupMode(QToolButton::InstantPopup);
    m_moreMenu = new QMenu(more);
    m_moreMenu->addAction(text("SAB1"), this, &TAboutForm::saveCredits);
    QAction* license = m_moreMenu->addAction(text("SAB2"), this, &TAboutForm::viewLicense);
    // Enabled only if license.txt existed when the dialog was built.
    license->setEnabled(!licenseFile().isEmpty());
    more->setMenu(m_moreMenu);
    bottom->addWidget(home);
    bottom->addWidget(mail);
    bottom->addStretch(1);
    bottom->addWidget(speed);
    bottom->addWidget(more);
    layout->addLayout(bottom);

    // Created stopped. showEvent starts it through setScrollInterval and hideEvent stops it; each
    // timeout calls step().
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &TAboutForm::step);
}

void TAboutForm::setLogo(const QPixmap& logo)
{
    m_logo->setPixmap(logo);
}

// False while paused, while the interval is 0, and while hidden.
bool TAboutForm::scrolling() const
{
    return m_timer->isActive();
}

// Stores the interval and re-checks the speed actions, so a value not in kSpeeds leaves none
// checked. The timer restarts only if the interval is positive, scrolling is not paused and the
// dialog is visible. This relies on the menu's first six actions being the speed entries in
// kSpeeds order.
void TAboutForm::setScrollInterval(int milliseconds)
{
    m_interval = milliseconds;
    for (int i = 0; i < 6; ++i)
        m_speedMenu->actions()[i]->setChecked(kSpeeds[i] == milliseconds);
    m_timer->stop();
    if (m_interval > 0 && !m_paused && isVisible())
        m_timer->start(m_interval);
}

// m_interval is kept, so resuming returns to the chosen speed.
void TAboutForm::toggleScrolling()
{
    m_paused = !m_paused;
    setScrollInterval(m_interval);
}

// Moves the credits one pixel per tick and jumps back to 0 at the bottom, so with a maximum of 700
// the values run 0 to 700, then 0 again.
void TAboutForm::step()
{
    QScrollBar* bar = m_area->verticalScrollBar();
    bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 1);
}

// Writes the plain credits as UTF-8 with CRLF after every line, the last included. An empty path
// writes nothing, and a failed write shows an error naming the path.
void TAboutForm::saveCredits()
{
    const QString path = m_ui.saveFileName({text("SAB1"), qtFilter("*.txt|*.txt"), "txt", {}});
    if (path.isEmpty())
        return;
    const QByteArray bytes = plainCredits(m_credits).join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    if (!platform::writeFileAtomically(platform::pathFromText(path.toStdString()),
                                       std::string_view(bytes.constData(), bytes.size())))
        m_ui.message(text("ErrorSaving", {path}), text("SERROR"), Icon::Error);
}

// Returns the install directory's license.txt if it is a regular file, else an empty string.
QString TAboutForm::licenseFile() const
{
    const QString path = QDir(m_installDir).filePath("license.txt");
    return QFileInfo(path).isFile() ? path : QString();
}

// Checks the file again, since it may be gone by now, then opens it as a local-file URL.
void TAboutForm::viewLicense()
{
    const QString path = licenseFile();
    if (!path.isEmpty())
        m_ui.openUrl(QUrl::fromLocalFile(path));
}

// Only mouse presses are handled here, and those on the credits, logo or version are consumed.
// Every other event and object goes to QDialog.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_text) {
            toggleScrolling();
            return true;
        }
        if (watched == m_logo || watched == m_version) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reached for presses on the dialog itself; other buttons than the left one are ignored.
void TAboutForm::mousePressEvent(QMouseEvent* event)
{
    // The background.
    if (event->button() == Qt::LeftButton)
        accept();
}

void TAboutForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each showing starts the credits again from the top.
    m_area->verticalScrollBar()->setValue(0);
    setScrollInterval(m_interval);
}

void TAboutForm::hideEvent(QHideEvent* event)
{
    // m_interval and m_paused are kept for the next showing.
    m_timer->stop();
    QDialog::hideEvent(event);
}

} // namespace tools
