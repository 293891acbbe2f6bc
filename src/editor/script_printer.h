// Printing the script: QScintilla lays out the body in the editor's styles; this printer adds the
// margins, the header and the footer of the print settings, and measures the pages first so that
// $PAGECOUNT$ is known on the first page. The same drawing serves the printer and the preview.
//
// The design form prints as a window image through FormPrintSource, scaled as the print dialog
// chose; its print scale is the form's own and is as it was afterwards.
#pragma once

#include "editor/print_settings.h"

#include <QImage>
#include <QStringList>
#include <Qsci/qsciprinter.h>

class QsciScintilla;

namespace editor {

class ScriptPrinter : public QsciPrinter {
public:
    ScriptPrinter();

    PrintSettings& settings() { return m_settings; }
    const PrintSettings& settings() const { return m_settings; }
    // $TITLE$: the project's file name (empty for a project never saved).
    void setTitle(const QString& title) { m_title = title; }
    QString title() const { return m_title; }

    // Prints the editor's text with a painter that is active on this printer. Returns the number of
    // pages (0 for an empty text).
    int printScript(QsciScintilla& editor, QPainter& painter);
    // Prints on this printer; false when the printer cannot be used.
    bool printScript(QsciScintilla& editor);

    int pageCount() const { return m_pageCount; }
    // The header and footer texts drawn on the last printed page, top to bottom.
    QStringList lastPageTexts() const { return m_lastTexts; }

    void formatPage(QPainter& painter, bool drawing, QRect& area, int pagenr) override;

private:
    void drawHeaderFooter(QPainter& painter, const HeaderFooter& hf, const QRect& frame, bool header,
                          int page, bool mirrored);
    int linesHeight(QPainter& painter, const HeaderFooter& hf) const;

    PrintSettings m_settings;
    QString m_title;
    QDateTime m_started;
    int m_pageCount = 0;
    int m_numberWidth = 0; // device pixels the line numbers take in the margin
    QStringList m_lastTexts;
};

// The design form as the printer needs it.
class FormPrintSource {
public:
    enum class Scale { Proportional, FitToPage, None };
    virtual ~FormPrintSource() = default;
    virtual QImage formImage() = 0; // the form as its window shows it
    virtual int pixelsPerInch() const = 0;
    virtual Scale printScale() const = 0;
    virtual void setPrintScale(Scale scale) = 0;
};

// Prints the form scaled as chosen; its print scale is restored afterwards, also on failure. False
// when the printer cannot be used.
bool printForm(QPrinter& printer, FormPrintSource& form, FormPrintSource::Scale scale);
// Where the form's image goes on a page of the given size and resolution.
QRect formPrintRect(const QSize& image, int formPpi, const QRect& page, int printerDpi,
                    FormPrintSource::Scale scale);

} // namespace editor
