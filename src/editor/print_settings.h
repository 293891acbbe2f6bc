// How the script is printed: margins, options, and the page header and footer with their
// placeholders $PAGENUM$, $PAGECOUNT$, $TITLE$, $DATE$ and $TIME$.
//
// Margins are kept in millimetres and measured from the paper's edges: Top and Bottom to the body,
// Header to the top of the header and Footer to the bottom of the footer, Left and Right to the
// body's sides (Gutter added on the binding side). The header and footer texts start
// LeftHFTextIndent and RightHFTextIndent in from the body's sides, HFInternalMargin inside their
// frame.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QString>

namespace editor {

struct HeaderFooterItem {
    QString text;
    QFont font;
    int line = 1; // 1-based line of the header or footer
    Qt::Alignment alignment = Qt::AlignLeft;
    bool operator==(const HeaderFooterItem& o) const
    {
        return text == o.text && font == o.font && line == o.line && alignment == o.alignment;
    }
};

struct HeaderFooter {
    QList<HeaderFooterItem> items;
    bool line = false; // a line under the header, above the footer
    bool box = false;
    bool shaded = false;
    QColor lineColor = Qt::black;
    QColor shadedColor = QColor(0xC0, 0xC0, 0xC0);
    bool mirrorPosition = false; // left and right swap on even pages
    bool operator==(const HeaderFooter&) const = default;

    int lineCount() const;
    QString toText() const; // for the settings store
    static HeaderFooter fromText(const QString& text, const HeaderFooter& fallback);
};

struct PrintSettings {
    enum Units { Millimetres = 0, Centimetres = 1, Inches = 2 };

    int copies = 1;
    double left = 25, right = 15, top = 25, bottom = 25, header = 15, footer = 15, gutter = 0;
    double hfInternalMargin = 0.5, leftHFTextIndent = 2, rightHFTextIndent = 2;
    int units = Millimetres;
    bool mirrorMargins = false;
    bool lineNumbers = false;
    bool lineNumbersInMargin = false;
    bool syntaxPrint = true;
    bool useColors = true;
    bool wrapLines = true;
    int tabWidth = 8;
    HeaderFooter headerText, footerText;

    // The studio's layout: page numbers and title in a boxed, shaded header, the page in the footer.
    static PrintSettings studioDefaults();
    static PrintSettings read();
    void write() const;
};

// The text of a header or footer item with its placeholders filled in.
QString expandPrintPlaceholders(const QString& text, int page, int pageCount, const QString& title,
                                const QDateTime& when);

} // namespace editor
