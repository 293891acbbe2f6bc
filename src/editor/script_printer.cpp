// Page layout, header and footer drawing, and printing the form image.
#include "editor/script_printer.h"

#include <QPainter>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <map>

namespace editor {
namespace {

constexpr int kMeasureFrom = 1000000; // a first page no text reaches: every page is only measured

// One scale serves both axes, taken from the vertical logical DPI.
double pixelsPerMm(const QPainter& painter)
{
    return painter.device()->logicalDpiY() / 25.4;
}

// Converts millimetres to device pixels, rounded. At 1200 dpi, 25 mm is 25 × 1200 / 25.4 = 1181.1,
// which gives 1181.
int px(double mm, const QPainter& painter)
{
    return static_cast<int>(mm * pixelsPerMm(painter) + 0.5);
}

} // namespace

// Full-page mode matches the settings, which measure margins from the paper's edges rather than
// from the printable area.
ScriptPrinter::ScriptPrinter() : QsciPrinter(QPrinter::HighResolution)
{
    m_settings = PrintSettings::studioDefaults();
    setFullPage(true);
}

// For each line, takes the tallest font used on it, measured on the printer, and sums those
// heights; a line number with no items adds nothing.
int ScriptPrinter::linesHeight(QPainter& painter, const HeaderFooter& hf) const
{
    int total = 0;
    for (int line = 1; line <= hf.lineCount(); ++line) {
        int h = 0;
        for (const HeaderFooterItem& i : hf.items) {
            if (i.line == line)
                h = std::max(h, QFontMetrics(i.font, painter.device()).height());
        }
        total += h;
    }
    return total;
}

void ScriptPrinter::drawHeaderFooter(QPainter& painter, const HeaderFooter& hf, const QRect& frame,
                                     bool header, int page, bool mirrored)
{
    // save and restore wrap the pen, brush and font changes, so the body printing that follows
    // keeps its own.
    painter.save();
    if (hf.shaded)
        painter.fillRect(frame, hf.shadedColor);
    // The frame pen is 0.2 mm but at least one pixel. A box replaces the single line, which
    // otherwise sits under a header and above a footer.
    painter.setPen(QPen(hf.lineColor, std::max(1, px(0.2, painter))));
    if (hf.box)
        painter.drawRect(frame);
    else if (hf.line)
        painter.drawLine(header ? frame.bottomLeft() : frame.topLeft(),
                         header ? frame.bottomRight() : frame.topRight());

    const int inner = px(m_settings.hfInternalMargin, painter);
    const int leftText = frame.left() + px(m_settings.leftHFTextIndent, painter);
    const int rightText = frame.right() - px(m_settings.rightHFTextIndent, painter);
    int y = frame.top() + inner;
    // Lines stack from the frame's top plus the internal margin, each as tall as its tallest item;
    // AlignBottom lines up items of different sizes on their bottom edge.
    for (int line = 1; line <= hf.lineCount(); ++line) {
        int h = 0;
        for (const HeaderFooterItem& i : hf.items) {
            if (i.line == line)
                h = std::max(h, QFontMetrics(i.font, painter.device()).height());
        }
        for (const HeaderFooterItem& i : hf.items) {
            if (i.line != line)
                continue;
            const QString text = expandPrintPlaceholders(i.text, page, m_pageCount, m_title, m_started);
            // Keeps each expanded text. formatPage clears the list for every drawn page, so it
            // holds the latest drawn page's texts.
            m_lastTexts << text;
            Qt::Alignment a = i.alignment;
            // With mirrorPosition set, left and right items swap on mirrored pages, while centred
            // items stay.
            if (mirrored && hf.mirrorPosition) {
                if (a & Qt::AlignLeft)
                    a = Qt::AlignRight;
                else if (a & Qt::AlignRight)
                    a = Qt::AlignLeft;
            }
            painter.setFont(QFont(i.font, painter.device()));
            painter.setPen(Qt::black);
            const QRect r(leftText, y, rightText - leftText, h);
            painter.drawText(r, static_cast<int>(a | Qt::AlignBottom) | Qt::TextSingleLine, text);
        }
        y += h;
    }
    painter.restore();
}

void ScriptPrinter::formatPage(QPainter& painter, bool drawing, QRect& area, int pagenr)
{
    // Every call, whether measuring or drawing, raises m_pageCount to the highest page number seen
    // so far.
    m_pageCount = std::max(m_pageCount, pagenr);
    const QRect page = area;
    const bool even = pagenr % 2 == 0;
    // Only even pages are mirrored, and only with mirrorMargins on; their left and right margins
    // swap.
    const bool mirrored = m_settings.mirrorMargins && even;
    double leftMm = m_settings.left, rightMm = m_settings.right;
    if (mirrored)
        std::swap(leftMm, rightMm);
    // The gutter lies on the binding side: left, or right on a mirrored page.
    const int left = page.left() + px(leftMm + (mirrored ? 0 : m_settings.gutter), painter);
    const int right = page.right() - px(rightMm + (mirrored ? m_settings.gutter : 0), painter);
    const int top = page.top() + px(m_settings.top, painter);
    const int bottom = page.bottom() - px(m_settings.bottom, painter);
    // The returned area grows leftwards by m_numberWidth, so line numbers print into the left
    // margin. The header and footer frames still use the unwidened body edges.
    area = QRect(QPoint(left - m_numberWidth, top), QPoint(right, bottom));

    if (!drawing)
        return;
    m_lastTexts.clear();
    const int inner = px(m_settings.hfInternalMargin, painter);
    if (!m_settings.headerText.items.isEmpty()) {
        const int h = linesHeight(painter, m_settings.headerText) + 2 * inner;
        // The header frame's top lies the header margin below the paper's top, and its height is
        // the text lines plus twice the internal margin.
        const QRect frame(left, page.top() + px(m_settings.header, painter), right - left, h);
        drawHeaderFooter(painter, m_settings.headerText, frame, true, pagenr, mirrored);
    }
    if (!m_settings.footerText.items.isEmpty()) {
        const int h = linesHeight(painter, m_settings.footerText) + 2 * inner;
        // The footer frame's bottom lies the footer margin above the paper's bottom, and the frame
        // grows upward from there.
        const int footerBottom = page.bottom() - px(m_settings.footer, painter);
        const QRect frame(left, footerBottom - h, right - left, h);
        drawHeaderFooter(painter, m_settings.footerText, frame, false, pagenr, mirrored);
    }
}

int ScriptPrinter::printScript(QsciScintilla& editor, QPainter& painter)
{
    // One timestamp serves every page's $DATE$ and $TIME$.
    m_started = QDateTime::currentDateTime();
    m_lastTexts.clear();

    // The editor prints with the print settings; its own state comes back afterwards.
    const int tabWidth = editor.tabWidth();
    const int numbersWidth = editor.marginWidth(0);
    const bool numbers = editor.marginLineNumbers(0);
    const int marksWidth = editor.marginWidth(1);
    const long colourMode = editor.SendScintilla(QsciScintillaBase::SCI_GETPRINTCOLOURMODE);
    editor.setTabWidth(m_settings.tabWidth);
    // Margin 1 is hidden, and margin 0 is either five digits wide with line numbers or hidden.
    editor.setMarginWidth(1, 0);
    if (m_settings.lineNumbers) {
        editor.setMarginLineNumbers(0, true);
        editor.setMarginWidth(0, QStringLiteral("00000"));
    } else {
        editor.setMarginWidth(0, 0);
    }
    // A width of six zeros in the lexer's default font (the editor font without a lexer), measured
    // on the printer. It is used only when line numbers print in the margin.
    m_numberWidth =
        m_settings.lineNumbers && m_settings.lineNumbersInMargin
            ? QFontMetrics(editor.lexer() ? editor.lexer()->defaultFont() : editor.font(), painter.device())
                  .horizontalAdvance(QStringLiteral("000000"))
            : 0;
    // Pages print in colour only when syntax printing and colours are both on.
    const bool colours = m_settings.syntaxPrint && m_settings.useColors;
    editor.SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE,
                         colours ? QsciScintillaBase::SC_PRINT_COLOURONWHITE
                                 : QsciScintillaBase::SC_PRINT_BLACKONWHITE);
    setWrapMode(m_settings.wrapLines ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);

    // Measure: every page is laid out and none drawn, so the page count is known.
    const QPageRanges chosen = pageRanges();
    // Remembers the chosen page ranges, then measures by asking for a first page no text reaches,
    // so m_pageCount ends at the last page number.
    setFromTo(kMeasureFrom, kMeasureFrom);
    m_pageCount = 0;
    printRange(&editor, painter);
    const int pages = m_pageCount;
    setPageRanges(chosen);
    // An empty measurement prints nothing. Otherwise the chosen ranges print, with $PAGECOUNT$
    // already known.
    if (pages > 0)
        printRange(&editor, painter);
    m_pageCount = pages;

    // Puts back the editor state saved above. m_numberWidth is reset so layout outside printScript
    // no longer widens the area.
    editor.SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE, colourMode);
    editor.setTabWidth(tabWidth);
    editor.setMarginLineNumbers(0, numbers);
    editor.setMarginWidth(0, numbersWidth);
    editor.setMarginWidth(1, marksWidth);
    m_numberWidth = 0;
    return pages;
}

bool ScriptPrinter::printScript(QsciScintilla& editor)
{
    // Asks for at least one copy. Returns false when the painter cannot start on the printer,
    // otherwise the result of ending it.
    setCopyCount(std::max(1, m_settings.copies));
    QPainter painter;
    if (!painter.begin(this))
        return false;
    printScript(editor, painter);
    return painter.end();
}

QRect formPrintRect(const QSize& image, int formPpi, const QRect& page, int printerDpi,
                    FormPrintSource::Scale scale)
{
    // Returns a null rectangle for an empty image or page.
    if (image.isEmpty() || page.isEmpty())
        return {};
    QSize size = image;
    switch (scale) {
    case FormPrintSource::Scale::Proportional:
        // Scales by printer dots per form pixel: 800×600 at 96 ppi on 600 dpi gives 5000×3750. A
        // form ppi of 0 or below counts as 1.
        size = QSize(image.width() * printerDpi / std::max(1, formPpi),
                     image.height() * printerDpi / std::max(1, formPpi));
        break;
    case FormPrintSource::Scale::FitToPage:
        // Keeps the aspect ratio: 800×600 into a 4800×6600 page gives 4800×3600.
        size = image.scaled(page.size(), Qt::KeepAspectRatio);
        break;
    case FormPrintSource::Scale::None:
        break;
    }
    // Anchored at the page's top-left and not clipped, so the unscaled and proportional sizes can
    // run past the page.
    return QRect(page.topLeft(), size);
}

bool printForm(QPrinter& printer, FormPrintSource& form, FormPrintSource::Scale scale)
{
    const FormPrintSource::Scale before = form.printScale();
    form.setPrintScale(scale);
    // Restore puts the form's previous scale back on every return path, including a failed painter
    // start.
    struct Restore {
        FormPrintSource& form;
        FormPrintSource::Scale scale;
        ~Restore() { form.setPrintScale(scale); }
    } restore{form, before};
    // The image is taken after the requested scale is set.
    const QImage image = form.formImage();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The printable area in device pixels at the printer's resolution. The target is placed at the
    // painter's origin and sized against that area.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect target = formPrintRect(image.size(), form.pixelsPerInch(), QRect(QPoint(0, 0), page.size()),
                                       printer.resolution(), form.printScale());
    painter.drawImage(target, image);
    return painter.end();
}

} // namespace editor
