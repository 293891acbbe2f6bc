// Rich text: what the reader takes from RTF (text, character and paragraph formats, lists), that the
// writer keeps it all and gives the same bytes after a read, and that hostile input stays harmless.
#include "components/rich_text.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using components::readRtf;
using components::writeRtf;

namespace {

// The blocks' texts joined with '\n' (line separators and no-break spaces stay as they are).
QString blockTexts(const QTextDocument& doc)
{
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines.join(QLatin1Char('\n'));
}

// Names the list styles the tests expect. Any other style prints as its number, so a failure shows
// what was read.
QString listStyleName(int style)
{
    switch (style) {
    case QTextListFormat::ListDisc:
        return QStringLiteral("disc");
    case QTextListFormat::ListDecimal:
        return QStringLiteral("decimal");
    case QTextListFormat::ListLowerAlpha:
        return QStringLiteral("lower-alpha");
    case QTextListFormat::ListUpperAlpha:
        return QStringLiteral("upper-alpha");
    case QTextListFormat::ListLowerRoman:
        return QStringLiteral("lower-roman");
    case QTextListFormat::ListUpperRoman:
        return QStringLiteral("upper-roman");
    default:
        return QString::number(style);
    }
}

// One line per paragraph: alignment, indents in pixels, list style with the list's ordinal, text.
QStringList describeBlocks(const QTextDocument& doc)
{
    QStringList out;
    // Lists are kept in order of first appearance, and a list's position plus 1 is its ordinal.
    // Blocks of one list print the same #n, while a new list object gets a new n.
    QList<const QTextList*> lists;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        // Vertical bits are masked off. The checks then go centre, right, justify, and anything
        // else, AlignLeft included, prints as left.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        QString line = a & Qt::AlignHCenter   ? QStringLiteral("center")
                       : a & Qt::AlignRight   ? QStringLiteral("right")
                       : a & Qt::AlignJustify ? QStringLiteral("justify")
                                              : QStringLiteral("left");
        // Margins and first-line indent print in pixels, and the expectations divide twips by 15:
        // li720 gives 48.
        if (f.leftMargin() != 0)
            line += QStringLiteral(" li=%1").arg(f.leftMargin());
        if (f.rightMargin() != 0)
            line += QStringLiteral(" ri=%1").arg(f.rightMargin());
        if (f.textIndent() != 0)
            line += QStringLiteral(" fi=%1").arg(f.textIndent());
        if (const QTextList* list = b.textList()) {
            if (!lists.contains(list))
                lists << list;
            line += QStringLiteral(" %1#%2")
                        .arg(listStyleName(list->format().style()))
                        .arg(lists.indexOf(list) + 1);
        }
        out << line + QStringLiteral(" '") + b.text() + QLatin1Char('\'');
    }
    return out;
}

// The effective character format of every fragment, as one line each.
QStringList describeRuns(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Unset attributes are taken from the document's default font, so a run with no family
            // of its own still prints one.
            const QFont font = f.font().resolve(doc.defaultFont());
            QString line = QStringLiteral("%1 %2pt").arg(font.families().value(0)).arg(font.pointSizeF());
            if (font.bold())
                line += QStringLiteral(" bold");
            if (font.italic())
                line += QStringLiteral(" italic");
            if (f.fontUnderline())
                line += QStringLiteral(" underline");
            if (font.strikeOut())
                line += QStringLiteral(" strike");
            if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                line += QStringLiteral(" super");
            // Colours print only when set, which keeps automatic colour apart from an explicit
            // black.
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                line += QStringLiteral(" fg=") + f.foreground().color().name();
            if (f.hasProperty(QTextFormat::BackgroundBrush))
                line += QStringLiteral(" bg=") + f.background().color().name();
            out << line + QStringLiteral(" '") + it.fragment().text() + QLatin1Char('\'');
        }
    return out;
}

// The character format in effect at the first 'X' of the document.
QTextCharFormat formatAtX(const QTextDocument& doc)
{
    // The returned cursor selects the match and sits after it, so its charFormat is the X's own.
    // Every row of the format tests puts an X in its text.
    const QTextCursor found = doc.find(QStringLiteral("X"), 0, QTextDocument::FindCaseSensitively);
    return found.charFormat();
}

// A sample as a word processor on the other system writes it.
const char* const kSample =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fswiss\\fprq2\\fcharset0 Arial{\\*\\falt Helvetica};}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\qc\\b\\f0\\fs28 Welcome\\b0\\fs16\\par\r\n"
    "\\pard\\li360\\cf1 Red \\cf2\\i green\\cf0\\i0  and \\ul underlined\\ulnone , caf\\'e9 \\u8364?\\par\r\n"
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-720\\li720\\f2 "
    "one\\par\r\n"
    "{\\pntext\\f1\\'B7\\tab}two\\par\r\n"
    "\\pard{\\pntext\\f0 "
    "1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li360 first\\par\r\n"
    "{\\pntext\\f0 2.\\tab}second\\par\r\n"
    "\\pard\\qr\\strike gone\\strike0\\par\r\n"
    "}\r\n";

} // namespace

// Data-driven Qt Test fixture: each _data slot builds the rows that its namesake slot runs once
// each.
class TestRichText : public QObject {
    Q_OBJECT
private slots:
    void readsText_data();
    void readsText();
    void readsCharacterFormats_data();
    void readsCharacterFormats();
    void readsParagraphsAndLists_data();
    void readsParagraphsAndLists();
    void writerKeepsEverythingAndIsByteStable();
    void writtenSampleIsStable();
    void hostileInputIsBounded_data();
    void hostileInputIsBounded();
    void everyPrefixOfTheSampleReads();
};

void TestRichText::readsText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    const auto add = [](const char* name, const char* rtf, const QString& text) {
        QTest::newRow(name) << QByteArray(rtf) << text;
    };
    // Without the {\rtf header, the whole input is taken as text, braces and backslashes included.
    add("not RTF is plain text", "Hello {\\b x}", QStringLiteral("Hello {\\b x}"));
    add("escapes", "{\\rtf1 a\\\\b\\{c\\}d}", QStringLiteral("a\\b{c}d"));
    // A final \par ends the last paragraph rather than opening an empty one. The next row's
    // \par\par still keeps its empty paragraph.
    add("last paragraph mark ends the text", "{\\rtf1 one\\par two\\par}", QStringLiteral("one\ntwo"));
    add("empty paragraph kept", "{\\rtf1 one\\par\\par two}", QStringLiteral("one\n\ntwo"));
    add("backslash before a line end", "{\\rtf1 a\\\nb}", QStringLiteral("a\nb"));
    // Raw line breaks in the RTF source are not text; only the escaped line end in the row above
    // makes a paragraph.
    add("line ends in the source", "{\\rtf1 a\r\nb}", QStringLiteral("ab"));
    add("line, tab, no-break space", "{\\rtf1 a\\line b\\tab c\\~d}",
        QStringLiteral("a") + QChar::LineSeparator + QStringLiteral("b\tc") + QChar(0xa0) +
            QStringLiteral("d"));
    add("specials", "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
        QString::fromUtf8("—–•‘’“”"));
    add("unicode with fallback", "{\\rtf1 caf\\u233?s}", QStringLiteral("caf\u00e9s"));
    add("two fallback bytes", "{\\rtf1\\uc2 x\\u8364\\'80\\'80y}", QString::fromUtf8("x€y"));
    add("no fallback", "{\\rtf1\\uc0 \\u8364 y}", QString::fromUtf8("€y"));
    add("negative unicode", "{\\rtf1 \\u-30050?}", QString::fromUtf8("語"));
    // -10179 and -8704 become 0xD83D and 0xDE00, a surrogate pair that must join into U+1F600.
    add("surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", QString::fromUtf8("😀"));
    // The group closes after only one of the three fallback characters, and the skip ends with it,
    // so b and c stay.
    add("fallback ends with its group", "{\\rtf1\\uc3 {\\u8364 a}bc}", QString::fromUtf8("€bc"));
    add("western bytes", "{\\rtf1\\ansi \\'e9\\'80}", QString::fromUtf8("é€"));
    // \ansicpg1251 makes the hex escapes read as Cyrillic.
    add("document code page", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", QString::fromUtf8("При"));
    // \fcharset204 on font 1 overrides the document's 1252, so the same \'e9 reads as é, then й.
    add("font character set",
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial;}}\\f0 "
        "\\'e9\\f1 \\'e9}",
        QString::fromUtf8("éй"));
    // In code page 932, \'82\'a0 is one two-byte character, and \'83 pairs with the literal A that
    // follows it.
    add("double-byte code page", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'83A}", QString::fromUtf8("あア"));
    // Destinations that hold no body text, such as starred, unknown, info, stylesheet, picture and
    // header groups, are all skipped.
    add("skipped groups",
        "{\\rtf1{\\*\\generator Foo;}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\*\\unknowndest hidden}"
        "{\\pict\\wmetafile8 0102}{\\header head}text}",
        QStringLiteral("text"));
    add("unknown words ignored", "{\\rtf1\\foo\\bar12 a\\baz-3 b}", QStringLiteral("ab"));
    // Escaped line feed, carriage return and paragraph separator become line separators within one
    // paragraph, not new blocks.
    add("escaped line ends stay in their paragraph", "{\\rtf1 a\\u10?b\\u13?c\\u8233?d}",
        QStringLiteral("a") + QChar::LineSeparator + QStringLiteral("b") + QChar::LineSeparator +
            QStringLiteral("c") + QChar::LineSeparator + QStringLiteral("d"));
    // Only the field's result shows; its instruction is dropped.
    add("field result shown", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} end}",
        QStringLiteral("link end"));
    // \bin4 skips the next four raw bytes, so their braces do not count as groups.
    add("binary data skipped", "{\\rtf1 a{\\pict\\bin4 {}{}}b}", QStringLiteral("ab"));
    add("hidden text", "{\\rtf1 a{\\v secret}b}", QStringLiteral("ab"));
    add("after the document", "{\\rtf1 a}junk", QStringLiteral("a"));
}

void TestRichText::readsText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument doc;
    readRtf(rtf.toStdString(), doc);
    QCOMPARE(blockTexts(doc), text);
}

void TestRichText::readsCharacterFormats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("family"); // empty: not set
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("foreground"); // empty: automatic
    QTest::addColumn<QString>("background");
    const auto add = [](const char* name, const char* rtf, const char* family, double points,
                        const char* flags, const char* fg = "", const char* bg = "") {
        QTest::newRow(name) << QByteArray(rtf) << QString::fromUtf8(family) << points
                            << QString::fromLatin1(flags) << QString::fromLatin1(fg)
                            << QString::fromLatin1(bg);
    };
    // \deff0 applies font 0 with no \f. With no \fs, the size reads as 12 points.
    add("default font and size", "{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}}X}", "Arial", 12, "");
    // \fs counts half-points, so \fs30 is 15 points.
    add("font and size", "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fmodern Courier New;}}\\f1\\fs30 X}",
        "Courier New", 15, "");
    // Font entries may sit in the table without their own braces, each ending at its semicolon.
    add("table without groups", "{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\froman Times New Roman;}\\f1 X}",
        "Times New Roman", 12, "");
    add("name in the font's code page", "{\\rtf1{\\fonttbl{\\f0\\fcharset204 \\'cf\\'f0\\'e8;}}X}", "При", 12,
        "");
    add("no font table", "{\\rtf1 X}", "", 12, "");
    add("styles on", "{\\rtf1\\b\\i\\ul\\strike X}", "", 12, "biuS");
    add("styles off", "{\\rtf1\\b\\i\\ul\\strike a\\b0\\i0\\ulnone\\strike0 X}", "", 12, "");
    // Closing the group restores the weight and size from before it.
    add("group restores", "{\\rtf1 {\\b\\fs40 a}X}", "", 12, "");
    // \plain clears the formats set before it.
    add("plain resets", "{\\rtf1\\b\\fs40 a\\plain X}", "", 12, "");
    add("colours", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\cf1\\highlight2 X}",
        "", 12, "", "#ff0000", "#0000ff");
    // \cf0 returns to automatic colour, which leaves the foreground unset rather than black.
    add("automatic colour", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 a\\cf0 X}", "", 12, "");
    add("cb background", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cb1 X}", "", 12, "", "", "#ff0000");
    // An index past the colour table leaves the colour automatic.
    add("colour beyond the table", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf7 X}", "", 12, "");
    // An oversized \fs is held to 1638 points rather than dropped.
    add("huge size", "{\\rtf1\\fs99999999999 X}", "", 1638, "");
    // \fs0 is ignored, and the default 12 points remains.
    add("size zero", "{\\rtf1\\fs0 X}", "", 12, "");
}

void TestRichText::readsCharacterFormats()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(QString, flags);
    QFETCH(QString, foreground);
    QFETCH(QString, background);
    QTextDocument doc;
    readRtf(rtf.toStdString(), doc);
    const QTextCharFormat f = formatAtX(doc);
    // An unset family reads as an empty string, matching rows that expect no font.
    QCOMPARE(f.fontFamilies().toStringList().value(0), family);
    QCOMPARE(f.fontPointSize(), points);
    QString got;
    // The flags are built in the fixed order b, i, u, S, so they compare directly with the row's
    // string.
    if (f.fontWeight() >= QFont::Bold)
        got += QLatin1Char('b');
    if (f.fontItalic())
        got += QLatin1Char('i');
    if (f.fontUnderline())
        got += QLatin1Char('u');
    if (f.fontStrikeOut())
        got += QLatin1Char('S');
    QCOMPARE(got, flags);
    QCOMPARE(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QString(),
             foreground);
    QCOMPARE(f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name() : QString(),
             background);
}

void TestRichText::readsParagraphsAndLists_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("blocks");
    // \qr overrides the centring for b, and \pard restores left alignment for c.
    QTest::newRow("alignment") << QByteArray("{\\rtf1\\qc a\\par\\qr b\\par\\pard c\\par\\qj d}")
                               << QStringList{"center 'a'", "right 'b'", "left 'c'", "justify 'd'"};
    // 720, 360 and -360 twips give 48, 24 and -24 pixels.
    QTest::newRow("indents") << QByteArray("{\\rtf1\\li720\\ri360\\fi-360 a\\par\\pard b}")
                             << QStringList{"left li=48 ri=24 fi=-24 'a'", "left 'b'"};
    // A first-line indent of -600 twips, -40 pixels, would pass the 10-pixel left margin, so it is
    // cut to -10.
    QTest::newRow("hanging indent beyond the margin")
        << QByteArray("{\\rtf1\\li150\\fi-600 a}") << QStringList{"left li=10 fi=-10 'a'"};
    // Paragraph formats set inside a group end with that group.
    QTest::newRow("paragraph properties follow the group")
        << QByteArray("{\\rtf1{\\qc a\\par}b}") << QStringList{"center 'a'", "left 'b'"};
    // \pntext holds the marker's own text and is dropped, while \pnlvlblt makes the paragraphs a
    // disc list.
    QTest::newRow("bullets") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                                           "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{"
                                           "\\pntxtb\\'B7}}\\fi-720\\li720 one\\par"
                                           "{\\pntext\\f1\\'B7\\tab}two\\par\\pard three\\par}")
                             << QStringList{"left li=8 disc#1 'one'", "left li=8 disc#1 'two'",
                                            "left 'three'"};
    QTest::newRow("numbering")
        << QByteArray(
               "{\\rtf1{\\pntext "
               "1.\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li600 a\\par"
               "{\\pntext 2.\\tab}b\\par}")
        << QStringList{"left decimal#1 'a'", "left decimal#1 'b'"};
    // With only \listtext, the style comes from the marker's text: a) gives lower-alpha, and IV.
    // under \ls2 gives upper-roman in a second list.
    QTest::newRow("list text alone")
        << QByteArray("{\\rtf1{\\listtext a)\\tab}\\ls1\\li600 one\\par{\\listtext b)\\tab}two\\par"
                      "\\pard{\\listtext IV.\\tab}\\ls2\\li600 x\\par}")
        << QStringList{"left lower-alpha#1 'one'", "left lower-alpha#1 'two'", "left upper-roman#2 'x'"};
    // The plain paragraph b ends the first list, so c opens list #2 with the same style.
    QTest::newRow("a plain paragraph ends the list")
        << QByteArray("{\\rtf1{\\*\\pn\\pnlvlblt}a\\par\\pard b\\par{\\*\\pn\\pnlvlblt}c}")
        << QStringList{"left disc#1 'a'", "left 'b'", "left disc#2 'c'"};
}

void TestRichText::readsParagraphsAndLists()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, blocks);
    QTextDocument doc;
    readRtf(rtf.toStdString(), doc);
    QCOMPARE(describeBlocks(doc), blocks);
}

// Builds a document using every format the writer handles: alignment, indents, families, sizes,
// bold, italic, colours, underline, strike, superscript and two list styles.
void TestRichText::writerKeepsEverythingAndIsByteStable()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    QTextCharFormat title;
    title.setFontFamilies({QStringLiteral("Arial")});
    title.setFontPointSize(14);
    title.setFontWeight(QFont::Bold);
    title.setFontItalic(true);
    title.setForeground(QColor(200, 0, 0));
    c.insertText(QStringLiteral("Title"), title);

    QTextBlockFormat indented;
    indented.setLeftMargin(30);
    indented.setRightMargin(10);
    indented.setTextIndent(-15);
    c.insertBlock(indented);
    QTextCharFormat plain;
    c.insertText(QStringLiteral("plain "), plain);
    QTextCharFormat marked;
    marked.setFontUnderline(true);
    marked.setFontStrikeOut(true);
    marked.setBackground(QColor(255, 255, 0));
    c.insertText(QStringLiteral("marked"), marked);
    QTextCharFormat mono;
    mono.setFontFamilies({QStringLiteral("Courier New")});
    mono.setFontPointSize(9);
    mono.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    // Non-ASCII text from Latin-1 to beyond the BMP, plus a tab, braces, a backslash and a line
    // separator, all of which RTF has to escape.
    c.insertText(QString::fromUtf8(" caf\u00e9 € 語 😀\t{x}\\") + QChar::LineSeparator + QStringLiteral("y"),
                 mono);

    QTextBlockFormat listItem;
    c.insertBlock(listItem, plain);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    // createList turns the current block into the new list's first item.
    QTextList* list = c.createList(bullets);
    c.insertText(QStringLiteral("first"));
    c.insertBlock();
    c.insertText(QStringLiteral("second"));
    list->add(c.block());
    // A block with a fresh format leaves the bullet list, so the roman list created next is a
    // separate list object.
    c.insertBlock(QTextBlockFormat());
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListUpperRoman);
    c.createList(numbers);
    c.insertText(QStringLiteral("one"));
    c.insertBlock(QTextBlockFormat());
    c.insertBlock(QTextBlockFormat());
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    c.setBlockFormat(justified);
    c.insertText(QStringLiteral("end"));

    const std::string first = writeRtf(doc);
    // Every byte must be below 0x80, so everything outside ASCII is written as escapes.
    QVERIFY(std::all_of(first.begin(), first.end(),
                        [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }));
    QTextDocument back;
    readRtf(first, back);
    QCOMPARE(describeRuns(back), describeRuns(doc));
    QCOMPARE(describeBlocks(back), describeBlocks(doc));
    // Writing the document read back must give the same bytes as the first write.
    QCOMPARE(QString::fromStdString(writeRtf(back)), QString::fromStdString(first));

    // The same in a document whose default font differs: the text is written with its own fonts.
    QTextDocument other;
    other.setDefaultFont(QFont(QStringLiteral("Serif"), 20));
    readRtf(first, other);
    QCOMPARE(QString::fromStdString(writeRtf(other)), QString::fromStdString(first));
}

void TestRichText::writtenSampleIsStable()
{
    QTextDocument doc;
    // The sample reads to seven paragraphs; the falt group, generator and \pntext markers add no
    // text.
    readRtf(kSample, doc);
    QCOMPARE(describeBlocks(doc),
             (QStringList{"center 'Welcome'", "left li=24 'Red green and underlined, caf\u00e9 \u20ac'",
                          "left li=8 disc#1 'one'", "left li=8 disc#1 'two'", "left decimal#2 'first'",
                          "left decimal#2 'second'", "right 'gone'"}));
    const std::string first = writeRtf(doc);
    QTextDocument back;
    readRtf(first, back);
    QCOMPARE(describeRuns(back), describeRuns(doc));
    QCOMPARE(QString::fromStdString(writeRtf(back)), QString::fromStdString(first));
}

void TestRichText::hostileInputIsBounded_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // The text inside 10,000 nested groups is dropped, while the text around them still reads.
    QTest::newRow("10,000 nested groups")
        << "{\\rtf1 a" + QByteArray(10000, '{') + "deep" + QByteArray(10000, '}') + "b}"
        << QStringLiteral("ab");
    // Groups still open at the end keep only what came before them.
    QTest::newRow("10,000 groups never closed")
        << "{\\rtf1 a" + QByteArray(10000, '{') + "deep" << QStringLiteral("a");
    // Text after the document's closing brace is ignored, even after extra closers.
    QTest::newRow("closed too often") << QByteArray("{\\rtf1 a}}}}b") << QStringLiteral("a");
    QTest::newRow("huge numbers")
        << QByteArray(
               "{\\rtf1\\fs999999999999999999999\\li-99999999999999\\uc99999999 a\\u99999999999999 \\f-5 b}")
        << QStringLiteral("a");
    // A \bin length beyond the input consumes the rest of it.
    QTest::newRow("huge binary length")
        << QByteArray("{\\rtf1 a\\bin999999999999 xyz}") << QStringLiteral("a");
    // A 10,000-letter control word with a 10,000-digit parameter is skipped as one word.
    QTest::newRow("long word and number")
        << "{\\rtf1 a\\" + QByteArray(10000, 'x') + QByteArray(10000, '7') + " b}" << QStringLiteral("ab");
    // Input that ends in the middle of an escape keeps the text read so far.
    QTest::newRow("escape at the end") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
    QTest::newRow("hex escape at the end") << QByteArray("{\\rtf1 a\\'") << QStringLiteral("a");
    // 5000 font entries all numbered 99999 and 10,000 colours; selecting font 99999 and colour
    // 9999 must still read the a.
    QTest::newRow("many fonts and colours")
        << "{\\rtf1{\\fonttbl" + QByteArray("{\\f99999 X;}").repeated(5000) + "}{\\colortbl" +
               QByteArray("\\red1;").repeated(10000) + "}\\f99999\\cf9999 a}"
        << QStringLiteral("a");
}

void TestRichText::hostileInputIsBounded()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument doc;
    readRtf(rtf.toStdString(), doc);
    QCOMPARE(blockTexts(doc), text);
}

void TestRichText::everyPrefixOfTheSampleReads()
{
    const std::string sample = kSample;
    // Every prefix of the sample, from the empty one (n = 0) to the whole text.
    for (std::size_t n = 0; n <= sample.size(); ++n) {
        QTextDocument doc;
        readRtf(std::string_view(sample).substr(0, n), doc);
        // A QTextDocument always has a block, so this mainly checks that every cut input reads
        // through and returns.
        QVERIFY(doc.blockCount() >= 1);
    }
}

QTEST_MAIN(TestRichText)
#include "tst_rich_text.moc"
