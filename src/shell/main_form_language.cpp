// The Language menu, applying a language to every window, the language version warning, and the
// information box of "/?".
#include "platform/command_line.h"
#include "platform/file_association.h"
#include "platform/languages.h"
#include "platform/settings.h"
#include "shell/lang_warn.h"
#include "shell/main_form.h"
#include "shell/status_bar.h"
#include "shell/studio_icons.h"
#include "shell/translate.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QToolBar>
#include <filesystem>

namespace shell {
namespace {

namespace fs = std::filesystem;

// A language item's picture: a place for the check mark, then the flag. The check is part of the
// picture (the On state), so the current language shows a check beside its flag; the style would only
// frame the flag of a checked item that has a picture.
constexpr int kCheckWidth = 14;
constexpr QSize kFlag(20, 14);
constexpr QSize kItemPicture(kCheckWidth + kFlag.width(), 16);

QPixmap itemPicture(const QPixmap& flag, const QColor* check, qreal dpr)
{
    QPixmap pm(kItemPicture * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize fitted = flag.size().scaled(kFlag, Qt::KeepAspectRatio);
    p.drawPixmap(QRect(QPoint(kCheckWidth + (kFlag.width() - fitted.width()) / 2,
                              (kItemPicture.height() - fitted.height()) / 2),
                       fitted),
                 flag);
    if (check) {
        p.setPen(QPen(*check, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF path[] = {{2.5, 8.0}, {5.5, 11.5}, {11.0, 3.5}};
        p.drawPolyline(path, 3);
    }
    return pm;
}

QIcon languageIcon(const QPixmap& flag, const QPalette& palette)
{
    const QColor ink = palette.color(QPalette::Active, QPalette::WindowText);
    const QColor highlighted = palette.color(QPalette::Active, QPalette::HighlightedText);
    QIcon icon;
    for (qreal dpr : {1.0, 2.0}) {
        icon.addPixmap(itemPicture(flag, nullptr, dpr), QIcon::Normal, QIcon::Off);
        icon.addPixmap(itemPicture(flag, &ink, dpr), QIcon::Normal, QIcon::On);
        icon.addPixmap(itemPicture(flag, nullptr, dpr), QIcon::Active, QIcon::Off);
        icon.addPixmap(itemPicture(flag, &highlighted, dpr), QIcon::Active, QIcon::On);
    }
    return icon;
}

QPixmap flagOf(const fs::path& languageFile)
{
    const fs::path bmp = platform::languageFlag(languageFile);
    if (!bmp.empty()) {
        QImage image;
        if (QFileInfo(QString::fromStdString(bmp.string())).size() < (4 << 20) &&
            image.load(QString::fromStdString(bmp.string())) && !image.isNull()) {
            // The bottom-left pixel's colour is the transparent one.
            QPixmap pm = QPixmap::fromImage(image);
            pm.setMask(pm.createMaskFromColor(image.pixelColor(0, image.height() - 1)));
            return pm;
        }
    }
    // The built-in language has a flag of the program's own.
    if (QString::fromStdString(languageFile.stem().string()).compare("English", Qt::CaseInsensitive) == 0)
        return englishFlagPixmap();
    return noFlagPixmap();
}

// The Language menu's items are wider than a menu's square icons: room for the check and the flag.
// A checked item is drawn as an unchecked one showing its checked picture, so no frame is drawn
// around it.
class LanguageMenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SmallIconSize)
            return kItemPicture.width();
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item && item->checked && !item->icon.isNull()) {
            QStyleOptionMenuItem plain(*item);
            plain.checked = false;
            const QIcon::Mode mode = !(item->state & State_Enabled)   ? QIcon::Disabled
                                     : (item->state & State_Selected) ? QIcon::Active
                                                                      : QIcon::Normal;
            const qreal dpr = widget ? widget->devicePixelRatio() : 1.0;
            plain.icon = QIcon(item->icon.pixmap(kItemPicture, dpr, mode, QIcon::On));
            QProxyStyle::drawControl(element, &plain, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

void TMainForm::buildLanguageMenu()
{
    QMenu* menu = m_menus.value("Language1");
    menu->clear();
    if (!menu->findChild<LanguageMenuStyle*>()) {
        auto* style = new LanguageMenuStyle;
        style->setParent(menu);
        menu->setStyle(style);
    }
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    const QPalette palette = menu->palette();
    if (m_languageFiles.isEmpty()) {
        QAction* a = menu->addAction(languageIcon(englishFlagPixmap(), palette), "English");
        a->setCheckable(true);
        a->setChecked(m_languageName.compare("English", Qt::CaseInsensitive) == 0);
        setHint(a, lang("SETLANGTO", {"English"}));
        group->addAction(a);
        return;
    }
    for (int i = 0; i < m_languageFiles.size(); ++i) {
        const fs::path file = m_languageFiles[i].toStdString();
        const QString name = QString::fromStdString(platform::readLanguageInfo(file).name);
        if (name.isEmpty())
            continue;
        QAction* a = menu->addAction(languageIcon(flagOf(file), palette), name);
        a->setCheckable(true);
        a->setData(i);
        a->setChecked(name.compare(m_languageName, Qt::CaseInsensitive) == 0);
        setHint(a, lang("SETLANGTO", {name}));
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { languageClicked(i); });
    }
}

void TMainForm::languageClicked(int index)
{
    if (index < 0 || index >= m_languageFiles.size())
        return;
    LoadLanguage(m_languageFiles[index]);
    for (QAction* a : m_menus.value("Language1")->actions())
        a->setChecked(a->data().toInt() == index);
    // The association's verbs carry texts of the language; refresh them where it is registered,
    // without registering it for a user who never asked for it.
    if (fs::exists(platform::desktopEntryFile()))
        platform::registerFileAssociation(platform::defaultAssociationTarget());
    refreshHints();
}

void TMainForm::LoadLanguage(const QString& path)
{
    const platform::AppliedLanguage applied = platform::applyLanguage(path.toStdString());
    if (!applied.found)
        return;
    m_languageName = QString::fromStdString(applied.name);
    m_help.setHelpFile(QString::fromStdString(applied.helpFile));

    TranslateAllForms();

    m_helpHint = lang("SFORHELPPRESSF1");
    m_status->setPanelText(0, m_helpHint);
    // The caret panels are texts of the language too.
    updateEditorStatus();

    const char* barItems[] = {nullptr,        "FileMenuToolbar1", "ViewToolbar1",
                              "HelpToolbar1", "ToolsToolbar1",    "RunToolbar1"};
    for (int i = 0; i < 6; ++i) {
        QToolBar* bar = m_toolbars[i];
        const QString key = bar->objectName();
        const QString caption = lang(key.toLatin1().constData(), bar->windowTitle().toUtf8().constData());
        if (!caption.isEmpty())
            bar->setWindowTitle(caption);
        QAction* item = i == 0 ? action("MainMenu1") : action(barItems[i]);
        item->setText(bar->windowTitle());
    }
    // The menu bar sits in the first toolbar (QMainWindow::menuBar() would make a new one).
    if (auto* bar = m_toolbars[0]->findChild<QMenuBar*>("TBXMainMenu"))
        bar->setAccessibleName(m_toolbars[0]->windowTitle());
    m_status->retranslate();

    QAction* options = action("InspectorOptions1");
    options->setText(lang("SOBJINSPOPT"));
    setHint(options, lang("SOBJINSPOPT"));

    languageVersionCheck(path);
}

void TMainForm::languageVersionCheck(const QString& path)
{
    try {
        const fs::path file = path.toStdString();
        if (!platform::languageWarningDue(file))
            return;
        const platform::LanguageInfo info = platform::readLanguageInfo(file);
        if (!m_langWarn) {
            m_langWarn = new TLangWarn(this);
            connect(m_langWarn, &TLangWarn::warnChanged, this,
                    [](bool warn) { platform::settings::general::LangWarn.write(warn); });
            connect(m_langWarn, &TLangWarn::mailRequested, this,
                    [this](const QString& link) { m_prompter.openUrl(QUrl(link)); });
        }
        m_langWarn->prepare(QString::fromStdString(platform::languageWarningText(file)),
                            QString::fromStdString(info.author), QString::fromStdString(info.email),
                            platform::settings::general::LangWarn.read());
        runDialog(*m_langWarn);
    } catch (...) {
        // The version check never stops a language from being applied.
    }
}

void TMainForm::showUsage()
{
    m_prompter.message(QString::fromStdString(platform::usageText()), lang("Sinfo"),
                       MessageIcon::Information);
}

} // namespace shell
