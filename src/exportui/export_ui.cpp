// Text helpers of the export's windows; see export_ui.h.
#include "exportui/export_ui.h"

#include <cstring>

namespace exportui {

// Parts are read in pairs (description, patterns), and an odd last part is dropped. For example,
// "Projects (*.lmb)|*.lmb;*.lmc" becomes "Projects (*.lmb *.lmc)".
QString qtFilter(const QString& classicFilter)
{
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // A trailing "(...)" is cut from the description so the patterns are not shown twice.
        // Requiring open > 0 keeps a description that is nothing but parentheses.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // An empty description falls back to the patterns themselves.
        out << QStringLiteral("%1 (%2)").arg(description.isEmpty() ? patterns : description, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

QString systemErrorText(int code)
{
    // The C library's message is decoded with the local 8-bit encoding.
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace exportui
