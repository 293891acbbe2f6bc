// Message texts and file-dialog filters for the accessory tools.
#include "tools/tools_ui.h"

#include "platform/ini_file.h"
#include "platform/lang.h"

namespace tools {
namespace {

// Copies the pattern, putting the arguments in turn for each %s, %d or %u and a single % for %%;
// "%s of %d" with {"3","10"} gives "3 of 10". A placeholder beyond the last argument, or a lone %
// at the end, stays as written.
QString fill(const std::string& pattern, const QStringList& args)
{
    const QString p = QString::fromStdString(pattern);
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p[i] == QLatin1Char('%') && i + 1 < p.size()) {
            const QChar c = p[i + 1];
            if (c == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
            if ((c == QLatin1Char('s') || c == QLatin1Char('d') || c == QLatin1Char('u')) &&
                next < args.size()) {
                out += args[next++];
                ++i;
                continue;
            }
        }
        out += p[i];
    }
    return out;
}

} // namespace

QString text(const char* key, const QStringList& args)
{
    return fill(platform::GetLangString(key), args);
}

QString text(const char* key, const char* english, const QStringList& args)
{
    return fill(platform::GetLangString(key, english), args);
}

QString sectionText(const char* section, const QString& key, const QString& english)
{
    const auto file = platform::currentLanguageFile();
    // The language file is read afresh on each call; no file, a failed load or an empty value all
    // give the English text.
    if (file.empty())
        return english;
    platform::IniFile ini;
    if (!ini.load(file))
        return english;
    const std::string value = platform::clipLookup(ini.readString(section, key.toStdString(), ""));
    return value.empty() ? english : QString::fromStdString(value);
}

QString qtFilter(const QString& classicFilter)
{
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in pairs of description and patterns; an odd last part is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // "Bitmaps (*.bmp)" already names its patterns; Qt reads them from the parentheses.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // For example, "All files (*)|*|*.exe|*.exe" becomes "All files (*);;*.exe (*.exe)"; a
        // description that starts with its parenthesis (open at 0) is kept whole.
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(description.isEmpty() ? patterns : description, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace tools
