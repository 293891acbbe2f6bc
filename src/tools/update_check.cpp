// The update information file and the site's addresses.
#include "tools/update_check.h"

#include "platform/ini_file.h"
#include "platform/settings.h"

namespace tools {

// kReleaseNumber is passed as the default for LatestVersion, so bytes without that entry (empty,
// not INI, or no [Updates] section) yield our own release and isNewer() reports no new version; a
// missing LatestName leaves an empty name.
UpdateInfo readUpdateInfo(const QByteArray& bytes)
{
    const platform::IniFile ini =
        platform::IniFile::fromBytes(std::string_view(bytes.constData(), bytes.size()));
    UpdateInfo info;
    info.latestVersion = ini.readInteger("Updates", "LatestVersion", kReleaseNumber);
    info.latestName = QString::fromStdString(ini.readString("Updates", "LatestName", ""));
    return info;
}

QUrl siteUrl()
{
    return QUrl(QString::fromStdString(platform::settings::general::UpdateSite.read()));
}

namespace {

QUrl onSite(const QUrl& site, const QString& path)
{
    QUrl url = site;
    QString base = url.path();
    // Trailing slashes of the site path are dropped so the join has exactly one slash: a site path
    // "/studio/" with "/updates/update.ini" gives "/studio/updates/update.ini". Scheme, host and
    // query are kept from the copied site.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

} // namespace

QUrl updateInfoUrl(const QUrl& site)
{
    return onSite(site, QStringLiteral("/updates/update.ini"));
}

QUrl onlineHistoryUrl(const QUrl& site)
{
    return onSite(site, QStringLiteral("/files/whatsnew.txt"));
}

} // namespace tools
