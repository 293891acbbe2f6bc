// The compression window and the studio's packer runner; see compress_window.h.
#include "exportui/compress_window.h"

#include "exportui/export_ui.h"
#include "frame/hints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QVBoxLayout>
#include <cerrno>

namespace exportui {

namespace {
const char* const kPackerHome = "https://upx.github.io/";
}

// The window is only a notice: four labels stacked one above the other, with no buttons. Together
// with the empty reject() and the ignored closeEvent, the user cannot dismiss it, so only
// WindowedPackerRunner::run hides it.
TCompress::TCompress(ExportUi& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("Compress");
    setWindowTitle("Compress");
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("Compressing with UPX ...", this);
    title->setObjectName("Label1");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* packer = new QLabel("UPX 1.24 (The Ultimate Packer for eXecutables)", this);
    packer->setObjectName("Label2");
    auto* credit = new QLabel("The packer is the work of the UPX team, free software.", this);
    credit->setObjectName("Label3");
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(kPackerHome), this);
    link->setObjectName("Label4");
    frame::setAccessibleTexts(link, "The packer's home page");
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setFocusPolicy(Qt::StrongFocus);
    // The lambda holds `ui` by reference, so the ExportUi must outlive the window. Activating the
    // link by mouse or keyboard hands the address to ExportUi::openUrl, which opens it.
    connect(link, &QLabel::linkActivated, this, [&ui](const QString& url) { ui.openUrl(QUrl(url)); });
    for (QWidget* w : {static_cast<QWidget*>(title), static_cast<QWidget*>(packer),
                       static_cast<QWidget*>(credit), static_cast<QWidget*>(link)})
        layout->addWidget(w);
    // With SetFixedSize the dialog takes exactly its size hint, which is the size run uses when it
    // centres the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TCompress::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open when the window system asks to close it. The hide()
    // in run is not affected.
    event->ignore();
}

std::optional<int> runAndWait(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The child's error output goes to the studio's own error stream. Its standard output is
    // thrown away, so nothing piles up in a pipe that no one reads.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QEventLoop loop;
    bool failedToStart = false;
    // The local loop keeps the windows painting while it waits. It quits on finished, or on
    // FailedToStart; other errors, such as a crash, still end in finished.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            loop.quit();
        }
    });
    process.start();
    // The loop is skipped when the start has already failed, because then no signal would arrive
    // to quit it.
    if (!failedToStart && process.state() != QProcess::NotRunning)
        loop.exec();
    if (failedToStart)
        return std::nullopt;
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
    // A tool that exits with 3 gives 3. One that crashes gives EIO, whatever its exit code.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : EIO;
}

int startFailureCode(const QString& program)
{
    const QFileInfo info(program);
    // Only a missing path (ENOENT) is told apart. Every other failure is reported as EACCES, for
    // example an existing file without run permission.
    return !info.exists() ? ENOENT : EACCES;
}

void WindowedPackerRunner::run(const std::vector<std::string>& argv)
{
    // An empty argv does nothing, and no window is shown.
    if (argv.empty())
        return;
    m_main.setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TCompress window(m_ui);
    m_ui.translate(&window);
    window.setWindowModality(Qt::ApplicationModal);
    // The window is centred on the main window's screen. For example, an available area centred at
    // (960,520) and a size hint of 300×120 put its top-left corner at (810,460).
    if (const QScreen* screen = m_main.screen())
        window.move(screen->availableGeometry().center() -
                    QPoint(window.sizeHint().width() / 2, window.sizeHint().height() / 2));
    window.show();
    if (shown)
        shown(window);
    QStringList arguments;
    for (std::size_t i = 1; i < argv.size(); ++i)
        arguments << QString::fromStdString(argv[i]);
    // The exit code is dropped here, since run returns nothing.
    runAndWait(QString::fromStdString(argv[0]), arguments);
    window.hide();
    QApplication::restoreOverrideCursor();
    m_main.setEnabled(true);
}

} // namespace exportui
