// Print settings, their defaults and their stored form.
#include "editor/print_settings.h"

#include "platform/settings.h"

#include <QLocale>

namespace editor {
namespace {

namespace st = platform::settings::print;

// Arial with a sans-serif style hint, so the font matcher picks another sans-serif face where
// Arial is not installed. Every studio default item uses it, and so does any stored item whose
// font string fails to parse.
QFont headerFont(int points)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(points);
    return f;
}

// The one-letter code stored for an item's alignment. Right wins over center when both flags are
// set, and anything else, including justify or no horizontal flag, is stored as L.
QChar alignmentCode(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return QLatin1Char('R');
    if (a & Qt::AlignHCenter)
        return QLatin1Char('C');
    return QLatin1Char('L');
}

// Reverses alignmentCode: any character other than R or C, including an empty QChar, gives left
// alignment.
Qt::Alignment alignmentOf(QChar c)
{
    if (c == QLatin1Char('R'))
        return Qt::AlignRight;
    if (c == QLatin1Char('C'))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

int hundredths(double mm)
{
    return static_cast<int>(mm * 100.0 + (mm < 0 ? -0.5 : 0.5));
}

} // namespace

// The highest line number any item uses, not the number of distinct lines. It is 0 with no items,
// so the measuring and drawing loops then run over no lines.
int HeaderFooter::lineCount() const
{
    int n = 0;
    for (const HeaderFooterItem& i : items)
        n = std::max(n, i.line);
    return n;
}

// Writes one frame line, then one line per item, joined by CRLF. An example is
// "frame=box,shaded|#000000|#c0c0c0" followed by "1|R|<font string>|Page: $PAGENUM$ of
// $PAGECOUNT$". The text comes last so fromText can let it contain bars.
QString HeaderFooter::toText() const
{
    QStringList lines;
    QStringList frame;
    if (line)
        frame << QStringLiteral("line");
    if (box)
        frame << QStringLiteral("box");
    if (shaded)
        frame << QStringLiteral("shaded");
    if (mirrorPosition)
        frame << QStringLiteral("mirror");
    lines << QStringLiteral("frame=%1|%2|%3")
                 .arg(frame.join(QLatin1Char(',')), lineColor.name(), shadedColor.name());
    for (const HeaderFooterItem& i : items)
        lines << QStringLiteral("%1|%2|%3|%4")
                     .arg(i.line)
                     .arg(alignmentCode(i.alignment))
                     .arg(i.font.toString(), i.text);
    return lines.join(QStringLiteral("\r\n"));
}

HeaderFooter HeaderFooter::fromText(const QString& text, const HeaderFooter& fallback)
{
    // Only an empty store falls back. Any other text starts from a default HeaderFooter, so a
    // frame line with no item lines reads back as a header or footer with nothing in it.
    if (text.isEmpty())
        return fallback;
    HeaderFooter hf;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString& l : lines) {
        if (l.startsWith(QLatin1String("frame="))) {
            // Absent fields read as empty strings: an empty flag list turns every frame option
            // off, and an unreadable colour keeps the default.
            const QStringList parts = l.mid(6).split(QLatin1Char('|'));
            const QStringList frame = parts.value(0).split(QLatin1Char(','), Qt::SkipEmptyParts);
            hf.line = frame.contains(QLatin1String("line"));
            hf.box = frame.contains(QLatin1String("box"));
            hf.shaded = frame.contains(QLatin1String("shaded"));
            hf.mirrorPosition = frame.contains(QLatin1String("mirror"));
            if (QColor c(parts.value(1)); c.isValid())
                hf.lineColor = c;
            if (QColor c(parts.value(2)); c.isValid())
                hf.shadedColor = c;
            continue;
        }
        // line|alignment|font|text; the text may hold "|" itself.
        const int a = static_cast<int>(l.indexOf(QLatin1Char('|')));
        const int b = a < 0 ? -1 : static_cast<int>(l.indexOf(QLatin1Char('|'), a + 1));
        const int c = b < 0 ? -1 : static_cast<int>(l.indexOf(QLatin1Char('|'), b + 1));
        if (c < 0)
            continue; // a damaged entry is left out
        bool ok = false;
        HeaderFooterItem item;
        item.line = l.left(a).toInt(&ok);
        // An item is dropped when its first field is not a number or its line lies outside 1..50.
        if (!ok || item.line < 1 || item.line > 50)
            continue;
        // An empty alignment field, as in "2||font|text", reads the next bar itself and so gives
        // left.
        item.alignment = alignmentOf(a + 1 < l.size() ? l.at(a + 1) : QChar());
        if (!item.font.fromString(l.mid(b + 1, c - b - 1)))
            item.font = headerFont(10);
        item.text = l.mid(c + 1);
        hf.items.append(item);
    }
    return hf;
}

PrintSettings PrintSettings::studioDefaults()
{
    PrintSettings s;
    s.headerText.box = true;
    s.headerText.shaded = true;
    s.headerText.items = {
        {QStringLiteral("Page: $PAGENUM$ of $PAGECOUNT$"), headerFont(10), 1, Qt::AlignRight},
        {QStringLiteral("$TITLE$"), headerFont(10), 2, Qt::AlignLeft},
        {QStringLiteral("Print Date: $DATE$. Time: $TIME$"), headerFont(6), 2, Qt::AlignRight},
    };
    s.footerText.items = {{QStringLiteral("$PAGENUM$/$PAGECOUNT$"), headerFont(10), 1, Qt::AlignRight}};
    return s;
}

PrintSettings PrintSettings::read()
{
    // Starting from the studio defaults makes the studio layout the fallback for an empty stored
    // header or footer. The copies and tabWidth fields are not stored and keep the struct's
    // values.
    PrintSettings s = studioDefaults();
    // Stored margins are hundredths of a millimetre, clamped to ±100000 (±1000 mm) before
    // dividing: 2500 reads as 25.0 mm.
    auto mm = [](const platform::settings::Int& v) { return std::clamp(v.read(), -100000, 100000) / 100.0; };
    s.left = mm(st::MarginLeft);
    s.right = mm(st::MarginRight);
    s.top = mm(st::MarginTop);
    s.bottom = mm(st::MarginBottom);
    s.header = mm(st::MarginHeader);
    s.footer = mm(st::MarginFooter);
    s.gutter = mm(st::MarginGutter);
    s.hfInternalMargin = mm(st::HFInternalMargin);
    s.leftHFTextIndent = mm(st::LeftHFTextIndent);
    s.rightHFTextIndent = mm(st::RightHFTextIndent);
    // A units value outside 0..2 is clamped to the nearest valid one.
    s.units = std::clamp(st::Units.read(), 0, 2);
    s.mirrorMargins = st::MirrorMargins.read();
    s.lineNumbers = st::LineNumbers.read();
    s.lineNumbersInMargin = st::LineNumbersInMargin.read();
    s.syntaxPrint = st::SyntaxPrint.read();
    s.useColors = st::UseColors.read();
    s.wrapLines = st::WrapLines.read();
    s.headerText = HeaderFooter::fromText(QString::fromStdString(st::Header.read()), s.headerText);
    s.footerText = HeaderFooter::fromText(QString::fromStdString(st::Footer.read()), s.footerText);
    return s;
}

void PrintSettings::write() const
{
    // Mirrors read field for field, with each margin rounded by hundredths; copies and tabWidth
    // are not written.
    st::MarginLeft.write(hundredths(left));
    st::MarginRight.write(hundredths(right));
    st::MarginTop.write(hundredths(top));
    st::MarginBottom.write(hundredths(bottom));
    st::MarginHeader.write(hundredths(header));
    st::MarginFooter.write(hundredths(footer));
    st::MarginGutter.write(hundredths(gutter));
    st::HFInternalMargin.write(hundredths(hfInternalMargin));
    st::LeftHFTextIndent.write(hundredths(leftHFTextIndent));
    st::RightHFTextIndent.write(hundredths(rightHFTextIndent));
    st::Units.write(units);
    st::MirrorMargins.write(mirrorMargins);
    st::LineNumbers.write(lineNumbers);
    st::LineNumbersInMargin.write(lineNumbersInMargin);
    st::SyntaxPrint.write(syntaxPrint);
    st::UseColors.write(useColors);
    st::WrapLines.write(wrapLines);
    st::Header.write(headerText.toText().toStdString());
    st::Footer.write(footerText.toText().toStdString());
}

QString expandPrintPlaceholders(const QString& text, int page, int pageCount, const QString& title,
                                const QDateTime& when)
{
    QString out = text;
    // A default-constructed QLocale, so $DATE$ and $TIME$ use the application's default locale in
    // its short format.
    const QLocale locale;
    // Matching ignores case, so "$pagenum$" is filled in too.
    out.replace(QLatin1String("$PAGENUM$"), QString::number(page), Qt::CaseInsensitive);
    out.replace(QLatin1String("$PAGECOUNT$"), QString::number(pageCount), Qt::CaseInsensitive);
    out.replace(QLatin1String("$TITLE$"), title, Qt::CaseInsensitive);
    out.replace(QLatin1String("$DATE$"), locale.toString(when.date(), QLocale::ShortFormat),
                Qt::CaseInsensitive);
    out.replace(QLatin1String("$TIME$"), locale.toString(when.time(), QLocale::ShortFormat),
                Qt::CaseInsensitive);
    return out;
}

} // namespace editor
