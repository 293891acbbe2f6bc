// Texts of the project files' windows; see texts.h.
#include "projectfiles/texts.h"

#include "platform/ini_file.h"
#include "platform/lang.h"

#include <QLocale>

namespace projectfiles {

QString sectionText(const char* section, const char* key, const QString& english)
{
    // The language file is looked up and loaded anew on each call. No language file, a failed load
    // or an empty value each fall back to `english`.
    const auto file = platform::currentLanguageFile();
    if (file.empty())
        return english;
    platform::IniFile ini;
    if (!ini.load(file))
        return english;
    const std::string value = platform::clipLookup(ini.readString(section, key, ""));
    return value.empty() ? english : QString::fromStdString(value);
}

QString withLineBreaks(QString text)
{
    // The match ignores case, so "%N" breaks a line too, and any other percent sequence stays as
    // written.
    return text.replace(QLatin1String("%n"), QLatin1String("\n"), Qt::CaseInsensitive);
}

QString sizeText(qint64 bytes)
{
    // The C locale keeps the decimal point the same under every user locale. The traditional
    // format uses 1024-based units with one decimal, so 1536 bytes gives "1.5 KB".
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace projectfiles
