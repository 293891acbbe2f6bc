// Tip lists and the tip index.
#include "tools/tips.h"

#include "platform/lang.h"
#include "platform/text_encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tools {
namespace {

// Tip lists larger than 1 << 20 bytes (1 MiB) are not read at all.
constexpr qint64 kMaxListBytes = 1 << 20;

// A file that is too large or cannot be opened gives nothing. A readable file is converted from
// the ANSI code page to UTF-8, then split on newlines. Trimming removes a trailing carriage
// return, and blank lines are dropped, so a file with only blank lines gives an empty list and not
// nothing.
std::optional<QStringList> readList(const QString& file)
{
    QFile f(file);
    if (f.size() > kMaxListBytes || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    const QString text =
        QString::fromStdString(platform::ansiToUtf8(std::string_view(bytes.constData(), bytes.size())));
    QStringList entries;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (!line.isEmpty())
            entries << line;
    }
    return entries;
}

// Ends with a slash so that page can append an entry name directly to it.
QString tipFolder(const QString& installDir, const QString& language)
{
    return QDir(installDir).filePath(QStringLiteral("language/TipOfDay/") + language) + QLatin1Char('/');
}

} // namespace

// An out-of-range index gives an empty path, and so do entries containing ".." or absolute paths.
// This keeps every page inside the language folder.
QString TipList::page(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const QString entry = entries[index];
    // Entries name pages inside the folder.
    if (entry.contains(QLatin1String("..")) || QDir::isAbsolutePath(entry))
        return {};
    return folder + entry;
}

// Tries the current language first, then English, and accepts only a list that is read and not
// empty. Otherwise it returns a one-entry list in the English folder, so count is never zero.
TipList loadTipList(const QString& installDir, const QString& languageName)
{
    for (const QString& language : {languageName, QStringLiteral("English")}) {
        const QString folder = tipFolder(installDir, language);
        if (const auto entries = readList(folder + QStringLiteral("tips.lst"));
            entries && !entries->isEmpty())
            return {folder, *entries};
    }
    return {tipFolder(installDir, QStringLiteral("English")), {QStringLiteral("Nimic")}};
}

// The language name is the stem of the current language file, so a file named French.lng gives
// French. With no language file, English is used.
QString currentLanguageName()
{
    const auto file = platform::currentLanguageFile();
    return file.empty() ? QStringLiteral("English") : QString::fromStdString(file.stem().string());
}

// A zero or negative count gives 0. Otherwise the index wraps: with count 5, index 4 goes to 0 and
// index -1 goes to 0.
int nextTip(int index, int count)
{
    if (count <= 0)
        return 0;
    return index + 1 >= count || index + 1 < 0 ? 0 : index + 1;
}

// With count 5, index 0 goes to 4. An index past the end also goes to the last tip.
int previousTip(int index, int count)
{
    if (count <= 0)
        return 0;
    return index - 1 < 0 || index - 1 >= count ? count - 1 : index - 1;
}

// A stored 0 before the first close becomes -1, so the first next lands on tip 0 and not tip 1.
int startingTip(int storedTipNo, bool firstTime)
{
    return !firstTime && storedTipNo == 0 ? -1 : storedTipNo;
}

} // namespace tools
