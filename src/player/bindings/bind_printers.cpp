// Printers, through the print system: the default printer and its paper bin, printer names,
// millimetres in printer pixels, the setup dialog and printing plain text.
#include "pascal/runtime_error.h"
#include "platform/system_folders.h"
#include "platform/whole_file.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/desktop_windows.h"
#include "player/bindings/runtime.h"

#include <QFontDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

// Qt's paper sources as the bin numbers scripts know (DMBIN_UPPER 1 ... DMBIN_FORMSOURCE 15).
int paperBin(QPrinter::PaperSource s)
{
    switch (s) {
    case QPrinter::OnlyOne:
        return 1;
    case QPrinter::Lower:
        return 2;
    case QPrinter::Middle:
        return 3;
    case QPrinter::Manual:
        return 4;
    case QPrinter::Envelope:
        return 5;
    case QPrinter::EnvelopeManual:
        return 6;
    case QPrinter::Auto:
        return 7;
    case QPrinter::Tractor:
        return 8;
    case QPrinter::SmallFormat:
        return 9;
    case QPrinter::LargeFormat:
        return 10;
    case QPrinter::LargeCapacity:
        return 11;
    case QPrinter::Cassette:
        return 14;
    case QPrinter::FormSource:
        return 15;
    // Sources that have no bin number of their own, such as a custom source, come back as 7, the
    // same as Auto. Bins 12 and 13 are never returned.
    default:
        return 7;
    }
}
// 0 when there is no printer.
void getDefaultPaperBin(Runtime&, HostCall& c)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        c.result = Value::integer(0);
        return;
    }
    // A QPrinter built from the printer's info reports the paper source the print system gives for
    // that printer. Nothing is printed.
    QPrinter printer(info);
    c.result = Value::integer(paperBin(printer.paperSource()));
}
// The user's default printer is the print system's per-user setting (~/.cups/lpoptions).
void setDefaultPrinter(Runtime&, HostCall& c)
{
    const QString name = QString::fromStdString(str(c, 0));
    // The name must match an installed printer exactly. Otherwise the script gets a runtime error
    // and the file is left as it was.
    if (QPrinterInfo::printerInfo(name).isNull())
        throw RuntimeError("Printer \"" + str(c, 0) + "\" not found");
    const fs::path file = platform::homeDir() / ".cups" / "lpoptions";
    std::string kept;
    if (const auto old = platform::readWholeFile(file, 1u << 20)) {
        // Every existing line is kept in order except those that start with "Default " in any
        // case. Empty lines are dropped, so "Default a\nDest b\n" keeps only "Dest b\n".
        for (const QString& line : QString::fromStdString(*old).split('\n', Qt::SkipEmptyParts))
            if (!line.startsWith("Default ", Qt::CaseInsensitive))
                kept += line.toStdString() + "\n";
    }
    std::error_code ec;
    // A failure here is ignored because a folder that is really missing makes the atomic write
    // below fail, and that failure is reported.
    fs::create_directories(file.parent_path(), ec);
    // The new Default line goes first, followed by the kept lines. The file is replaced in one
    // step, so readers never see it half written.
    if (!platform::writeFileAtomically(file, "Default " + name.toStdString() + "\n" + kept))
        throw RuntimeError("Cannot set the default printer");
}
void getPrinterStrFromIndex(Runtime&, HostCall& c)
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    const std::int64_t i = c.arg(0).asInt();
    // Indices are 0-based in the print system's order. With two printers, an index of 2 or -1
    // gives an empty string.
    c.result =
        Value::string(i >= 0 && i < names.size() ? names[static_cast<int>(i)].toStdString() : std::string());
}
// Pixels of the default printer (or a 600 dpi page when there is none) for a length in millimetres.
template <bool X> void millimetresToPixels(Runtime&, HostCall& c)
{
    int dpi = 600;
    if (const QPrinterInfo info = QPrinterInfo::defaultPrinter(); !info.isNull()) {
        // HighResolution makes the logical DPI the printer's own resolution rather than the
        // screen's.
        QPrinter printer(info, QPrinter::HighResolution);
        dpi = X ? printer.logicalDpiX() : printer.logicalDpiY();
    }
    // The millimetres arrive as an integer. At 600 dpi, 10 mm gives 10 * 600 / 25.4 = 236.2, which
    // rounds to 236.
    c.result = Value::integer(std::lround(static_cast<double>(c.arg(0).asInt()) * dpi / 25.4));
}
void printerSetupDialog(Runtime&, HostCall& c)
{
    // Where dialogs cannot be shown, the call answers false, just as if the user had cancelled.
    if (!canShowDialogs()) {
        c.result = Value::boolean(false);
        return;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(QObject::tr("Print Setup"));
    // The printer is local to this call, so the result only tells whether the user pressed OK.
    c.result = Value::boolean(dialog.exec() == QDialog::Accepted);
}
// SendASCII(Str, JobName): the text as it stands to the default printer.
void sendAscii(Runtime&, HostCall& c)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw RuntimeError("There is no default printer");
    QPrinter printer(info);
    printer.setDocName(QString::fromStdString(str(c, 1)));
    QTextDocument doc;
    // The text is set as plain text, so markup characters print literally. The fixed-width system
    // font keeps columns aligned.
    doc.setPlainText(QString::fromStdString(str(c, 0)));
    doc.setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // QTextDocument lays the text out on the printer's pages and sends the job, which is named by
    // the second argument. The routine sets no result.
    doc.print(&printer);
}

// Script names are paired with their handlers here. PRN_PXLPERMM_X/Y and PRN_MMToPixelX/Y share
// the same two instantiations, so both pairs convert millimetres to pixels.
constexpr BindingRow kRows[] = {
    routine("GetDefaultPaperBin", getDefaultPaperBin),
    routine("SetDefaultPrinter", setDefaultPrinter),
    routine("GetPrinterStrFromIndex", getPrinterStrFromIndex),
    routine("PRN_PXLPERMM_X", millimetresToPixels<true>),
    routine("PRN_PXLPERMM_Y", millimetresToPixels<false>),
    routine("PRN_MMToPixelX", millimetresToPixels<true>),
    routine("PRN_MMToPixelY", millimetresToPixels<false>),
    routine("PrinterSetupDialog", printerSetupDialog),
    routine("SendASCII", sendAscii),
};

} // namespace

std::span<const BindingRow> printerBindings()
{
    // The table has static storage, so the span stays valid for the whole run.
    return kRows;
}

} // namespace player
