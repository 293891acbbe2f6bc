// What the update check compares: the studio's own release number and the update information file
// of the web site (an INI file: [Updates] LatestVersion = release number, LatestName = the name
// shown), and the addresses on the site. The site is the setting General/UpdateSite.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tools {

// The studio's own release number.
inline constexpr int kReleaseNumber = 20;

struct UpdateInfo {
    int latestVersion = kReleaseNumber; // missing or not a number: our own release
    QString latestName;

    bool isNewer() const { return latestVersion > kReleaseNumber; }
};

// Reads the update information; any bytes at all give an answer (no section: no new version).
UpdateInfo readUpdateInfo(const QByteArray& bytes);

// The site from the settings, and the places on it.
QUrl siteUrl();
QUrl updateInfoUrl(const QUrl& site);    // /updates/update.ini
QUrl onlineHistoryUrl(const QUrl& site); // /files/whatsnew.txt

} // namespace tools
