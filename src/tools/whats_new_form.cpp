// The version history dialog.
#include "tools/whats_new_form.h"

#include "platform/lang.h"
#include "platform/languages.h"
#include "platform/path_macros.h"
#include "platform/text_encoding.h"
#include "tools/tools_ui.h"
#include "tools/update_check.h"
#include "tools/updater_form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tools {
namespace {

// 8 << 20 is 8,388,608 bytes (8 MiB), the largest history file readText accepts.
constexpr qint64 kMaxHistoryBytes = 8ll << 20;

QString sourceDir()
{
    return QString::fromStdString(platform::sourceDir().string());
}

// A text file as the viewer shows it; nothing when it cannot be read.
std::optional<QString> readText(const QString& path)
{
    QFile file(path);
    // The empty path is tested first; a missing file has a size of 0, passes the size test and
    // then fails at open. The bytes go through platform::ansiToUtf8 before they become a QString.
    if (path.isEmpty() || file.size() > kMaxHistoryBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    return QString::fromStdString(platform::ansiToUtf8(std::string_view(bytes.constData(), bytes.size())));
}

QString link(const QString& caption)
{
    // The href is only a placeholder; the labels act through their linkActivated signal, not by
    // following an address. Escaping makes characters such as & or < show literally.
    return QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped());
}

} // namespace

QString localHistoryFile()
{
    const QDir dir(sourceDir());
    // The candidates are tried in order and the first that is a regular file wins; on a file
    // system that ignores case the first two name the same file.
    for (const QString& candidate : {QStringLiteral("WHATSNEW.TXT"), QStringLiteral("whatsnew.txt"),
                                     QStringLiteral("documentation/WHATSNEW.TXT")}) {
        if (QFileInfo(dir.filePath(candidate)).isFile())
            return dir.filePath(candidate);
    }
    return {};
}

QString translatedHistoryFile()
{
    const auto language = platform::currentLanguageFile();
    // Without a current language file there is no translated history.
    if (language.empty())
        return {};
    const QString name = QString::fromStdString(platform::readLanguageInfo(language).whatsNew);
    // Only a plain file name: the history lives in the language folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    // The name is resolved in the folder of the language file: "<folder>/x.lng" naming "hist.txt"
    // gives "<folder>/hist.txt", returned only when it is a regular file.
    const QString path = QDir(QString::fromStdString(language.parent_path().string())).filePath(name);
    return QFileInfo(path).isFile() ? path : QString();
}

TWHATSNEW::TWHATSNEW(ToolsUi& ui, QWidget* parent) : QDialog(parent), m_ui(ui), m_site(siteUrl())
{
    setObjectName("WHATSNEW");
    setWindowTitle(text("SWATHSNEW"));
    setModal(true);
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);
    m_viewer = new QPlainTextEdit(this);
    m_viewer->setReadOnly(true);
    m_viewer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_viewer->setAccessibleName("Version history");
    layout->addWidget(m_viewer, 1);
    m_bar = new QProgressBar(this);
    m_bar->setFormat(downloadedFormat());
    m_bar->setRange(0, 0);
    // The bar is visible only while showOnline downloads.
    m_bar->hide();
    layout->addWidget(m_bar);

    // The links' texts come from message keys, so they are no components of the language section.
    auto makeLink = [this]() {
        auto* label = new QLabel(this);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        label->setFocusPolicy(Qt::StrongFocus);
        return label;
    };
    m_online = makeLink();
    // The online caption starts as an enabled link; after a successful download showOnline turns
    // it into disabled plain text.
    setOnlineText(text("SWHATSNEWONLINE"), true);
    connect(m_online, &QLabel::linkActivated, this, &TWHATSNEW::showOnline);
    auto* translatedRow = new QHBoxLayout;
    m_flag = new QLabel(this);
    m_translated = makeLink();
    connect(m_translated, &QLabel::linkActivated, this, &TWHATSNEW::openTranslated);
    translatedRow->addWidget(m_flag);
    translatedRow->addWidget(m_translated, 1);

    auto* bottom = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    links->addWidget(m_online);
    links->addLayout(translatedRow);
    bottom->addLayout(links, 1);
    m_ok = new QPushButton(text("SWHATSNEWOK"), this);
    m_ok->setDefault(true);
    bottom->addWidget(m_ok, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // The translated row is shown only when the file exists while the dialog is built;
    // openTranslated looks the path up again when the link is used.
    const QString translated = translatedHistoryFile();
    m_flag->setVisible(!translated.isEmpty());
    m_translated->setVisible(!translated.isEmpty());
    if (!translated.isEmpty()) {
        const auto language = platform::currentLanguageFile();
        const QPixmap flag(QString::fromStdString(platform::languageFlag(language).string()));
        m_flag->setPixmap(flag);
        const QString name = QString::fromStdString(platform::readLanguageInfo(language).displayName());
        const QString caption = text("SWATHSNEWINYOURLANG") + QLatin1Char(' ') + name;
        m_translated->setText(link(caption));
        m_translated->setAccessibleName(caption);
        // The dialog grows by 25 pixels to make room for the extra row.
        resize(width(), height() + 25);
    }

    // Unlike the update dialog, each status text is appended to the viewer, so the download leaves
    // a log there that the result then replaces.
    m_downloader.onProgress = [this](qint64 received, qint64 total, const QString& status) {
        m_viewer->appendPlainText(status);
        m_bar->setRange(0, static_cast<int>(std::min<qint64>(total, INT_MAX)));
        m_bar->setValue(static_cast<int>(std::min<qint64>(received, INT_MAX)));
    };
    // The delivered history is shown at once; the online one is fetched only on request.
    loadLocal();
}

void TWHATSNEW::setOnlineText(const QString& caption, bool enabled)
{
    // A disabled caption is escaped plain text, so no link remains to activate.
    m_online->setText(enabled ? link(caption) : caption.toHtmlEscaped());
    m_online->setEnabled(enabled);
    m_online->setAccessibleName(caption);
}

void TWHATSNEW::loadLocal()
{
    m_viewer->setPlainText(readText(localHistoryFile()).value_or(text("SNOWATHSNEW")));
}

void TWHATSNEW::openTranslated()
{
    const QString path = translatedHistoryFile();
    if (!path.isEmpty())
        m_ui.openUrl(QUrl::fromLocalFile(path));
}

void TWHATSNEW::showOnline()
{
    // A second activation while a download runs is ignored.
    if (m_downloader.running())
        return;
    // With OK and the link hidden, the download can be stopped only through reject(), which Escape
    // and closing the window reach.
    m_online->hide();
    m_ok->hide();
    m_bar->show();
    m_viewer->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Downloader::Result result = m_downloader.download(onlineHistoryUrl(m_site), QStringLiteral("TMP"));
    QApplication::restoreOverrideCursor();
    if (result == Downloader::Result::Ok) {
        // The temporary file is removed whether or not it could be read; an unreadable or
        // oversized download restores the enabled link and the no-history text.
        const std::optional<QString> history = readText(m_downloader.file());
        QFile::remove(m_downloader.file());
        if (history) {
            setOnlineText(text("STHISISONLINEVERS"), false);
            m_viewer->setPlainText(*history);
        } else {
            setOnlineText(text("SWHATSNEWONLINE"), true);
            m_viewer->setPlainText(text("SNOWATHSNEW"));
        }
    } else {
        // A cancelled download shows no message; both a cancel and a failure fall back to the
        // delivered history.
        if (result == Downloader::Result::Failed)
            m_ui.message(text("SUNATOCONECTTONET"), text("SERROR"), Icon::Error);
        loadLocal();
    }
    m_bar->hide();
    m_ok->show();
    m_online->show();
    // Focus returns to OK once the controls are back.
    m_ok->setFocus();
}

void TWHATSNEW::reject()
{
    // The dialog closes through OK; while the download runs, Escape stops it.
    if (m_downloader.running())
        m_downloader.cancel();
    else
        accept();
}

} // namespace tools
