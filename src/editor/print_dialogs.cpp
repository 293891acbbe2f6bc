// The print, page setup and preview windows.
#include "editor/print_dialogs.h"

#include "editor/editor_ui.h"
#include "platform/lang.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace editor {
namespace {

// Looks up a key in the platform's language table and turns the std::string it returns into a
// QString. Every translated caption and message in this file goes through it.
QString lang(const char* key)
{
    return QString::fromStdString(platform::GetLangString(key));
}

// Buttons and check boxes get object names so they can be found by name with findChild, the way
// action() finds the preview's toolbar actions. The parent widget takes ownership.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QCheckBox* namedCheck(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(name);
    return b;
}

// Factor from millimetres to the given units: a value in mm times this factor is the value shown.
// For example, 25.4 mm × 1/25.4 = 1 inch and 10 mm × 0.1 = 1 cm. Millimetres and any value not
// listed give 1.0. The units combo box's index is passed here directly, so its entries (mm, cm,
// inches) rely on lining up with these constants.
double unitsPerMm(int units)
{
    switch (units) {
    case PrintSettings::Centimetres:
        return 0.1;
    case PrintSettings::Inches:
        return 1.0 / 25.4;
    default:
        return 1.0;
    }
}

// Six significant digits keep converted margins short. For example, 10 mm in inches is
// 0.3937007874…, shown as "0.393701", and whole numbers print without a decimal point.
QString number(double v)
{
    return QString::number(v, 'g', 6);
}

// The items of one position (left, center, right) as the lines of a text field.
void fillField(QTextEdit* field, const HeaderFooter& hf, Qt::Alignment alignment)
{
    field->clear();
    QTextCursor cursor(field->document());
    // There is one block per line, from 1 to lineCount(), including lines with no item at this
    // position. Block n of the field is therefore line n, which is what lets readField recover the
    // numbers. With no lines the field stays empty.
    for (int line = 1; line <= hf.lineCount(); ++line) {
        if (line > 1)
            cursor.insertBlock();
        for (const HeaderFooterItem& i : hf.items) {
            // An item belongs in this field when its line matches and its alignment has this
            // position's bit. Several matching items on one line are joined in list order, each
            // keeping its own font.
            if (i.line == line && (i.alignment & alignment)) {
                QTextCharFormat f;
                f.setFont(i.font);
                cursor.insertText(i.text, f);
            }
        }
    }
}

// Works in reverse of fillField: block n becomes line n. Empty blocks are skipped but still
// counted, so a blank middle line keeps the later lines' numbers. Each item is appended to out
// with this field's alignment.
void readField(const QTextEdit* field, Qt::Alignment alignment, QList<HeaderFooterItem>& out)
{
    int line = 1;
    for (QTextBlock b = field->document()->begin(); b.isValid(); b = b.next(), ++line) {
        const QString text = b.text();
        if (text.isEmpty())
            continue;
        // A line keeps a single font: the block's format, or the first fragment's format when the
        // block has text. Mixed fonts within one line are therefore stored as the first one.
        QFont font = b.charFormat().font();
        if (b.begin() != b.end())
            font = b.begin().fragment().charFormat().font();
        out.append({text, font, line, alignment});
    }
}

// The order is left, center, right, the same order in which index pos runs over m_texts and
// positionNames.
constexpr Qt::Alignment kPositions[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};

} // namespace

// --- TELPrint --------------------------------------------------------------------------------------

TELPrint::TELPrint(QWidget* parent) : QDialog(parent)
{
    setObjectName("ELPrint");
    setWindowTitle(lang("SPRINTING"));
    auto* layout = new QVBoxLayout(this);
    m_code = new QRadioButton(QStringLiteral("Print Code"), this);
    m_code->setObjectName("rbPrintCode");
    m_form = new QRadioButton(QStringLiteral("Print Edited Form"), this);
    m_form->setObjectName("rbPrintForm");
    m_code->setChecked(true);
    layout->addWidget(m_code);
    layout->addWidget(m_form);
    m_options = new QGroupBox(QStringLiteral("Form Printing Options"), this);
    m_options->setObjectName("gbFormOptions");
    auto* ol = new QVBoxLayout(m_options);
    m_proportional = new QRadioButton(QStringLiteral("&Proportional (Based on PixelsPerInch)"), m_options);
    m_proportional->setObjectName("rbProportional");
    m_fit = new QRadioButton(QStringLiteral("Print to &fit page"), m_options);
    m_fit->setObjectName("rbFitPage");
    m_none = new QRadioButton(QStringLiteral("&No scaling"), m_options);
    m_none->setObjectName("rbNoScaling");
    m_proportional->setChecked(true);
    for (QRadioButton* b : {m_proportional, m_fit, m_none})
        ol->addWidget(b);
    // Disabled to match the initial Print Code choice. The toggled connection below keeps it in
    // step afterwards, but it is made after setChecked, so it never saw the initial state.
    m_options->setEnabled(false);
    layout->addWidget(m_options);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = namedButton(this, "btnOK", QStringLiteral("&OK"));
    ok->setDefault(true);
    QPushButton* cancel = namedButton(this, "btnCancel", QStringLiteral("&Cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_form, &QRadioButton::toggled, m_options, &QGroupBox::setEnabled);
}

bool TELPrint::printForm() const
{
    return m_form->isChecked();
}

// The two radio buttons share a parent and are exclusive, so checking one unchecks the other. Its
// toggled signal then enables or disables the form options.
void TELPrint::setPrintForm(bool on)
{
    (on ? m_form : m_code)->setChecked(true);
}

// Proportional is the answer whenever neither of the other two buttons is checked.
FormPrintSource::Scale TELPrint::formScale() const
{
    if (m_fit->isChecked())
        return FormPrintSource::Scale::FitToPage;
    if (m_none->isChecked())
        return FormPrintSource::Scale::None;
    return FormPrintSource::Scale::Proportional;
}

// Any scale other than FitToPage and None selects the Proportional button.
void TELPrint::setFormScale(FormPrintSource::Scale scale)
{
    (scale == FormPrintSource::Scale::FitToPage ? m_fit
     : scale == FormPrintSource::Scale::None    ? m_none
                                                : m_proportional)
        ->setChecked(true);
}

// --- TPageSetupDlg ---------------------------------------------------------------------------------

TPageSetupDlg::TPageSetupDlg(EditorUi& ui, QWidget* parent) : QDialog(parent), m_ui(ui)
{
    setObjectName("PageSetupDlg");
    setWindowTitle(QStringLiteral("Page Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName("PageControl1");
    // A doubled && shows a literal & in a tab label, where a single & would mark a mnemonic.
    pages->addTab(buildMarginsPage(), QStringLiteral("Margins && Options"));
    pages->addTab(buildHeaderFooterPage(), QStringLiteral("Header && Footer"));
    layout->addWidget(pages);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = namedButton(this, "OKBtn", QStringLiteral("OK"));
    // With auto-default off, neither button becomes the dialog's default, so pressing Enter in a
    // margin entry does not accept the dialog.
    ok->setAutoDefault(false);
    QPushButton* cancel = namedButton(this, "CancelBtn", QStringLiteral("Cancel"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TPageSetupDlg::buildMarginsPage()
{
    auto* page = new QWidget;
    page->setObjectName("TabSheet1");
    auto* layout = new QGridLayout(page);
    // load fills and store reads the margins in this order, with index 0 Left through index 9
    // RightHFTextIndent. A change of order here has to be matched in both.
    const char* names[] = {"Left",
                           "Right",
                           "Top",
                           "Bottom",
                           "Gutter",
                           "Header",
                           "Footer",
                           "HFInternalMargin",
                           "LeftHFTextIndent",
                           "RightHFTextIndent"};
    int row = 0;
    for (const char* name : names) {
        // Every label gets a trailing colon except Gutter's.
        auto* label =
            new QLabel(QString::fromLatin1(name) + (std::string_view(name) == "Gutter" ? "" : ":"), page);
        label->setObjectName(QStringLiteral("lbl%1").arg(QLatin1String(name)));
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QStringLiteral("edit%1").arg(QLatin1String(name)));
        edit->setAccessibleName(QString::fromLatin1(name));
        label->setBuddy(edit);
        // Lays out two columns of five label/entry pairs: entry k goes to row k % 5, with the
        // label in grid column 2*(k/5) and the entry one column to its right. For example, Header
        // (k = 5) lands in row 0, columns 2 and 3.
        layout->addWidget(label, row % 5, (row / 5) * 2);
        layout->addWidget(edit, row % 5, (row / 5) * 2 + 1);
        // m_margins keeps each name for marginEdit's lookup and keeps the order used by load,
        // store and unitsChanged.
        m_margins.emplace_back(QString::fromLatin1(name), edit);
        ++row;
    }
    auto* unitsLabel = new QLabel(QStringLiteral("Units:"), page);
    unitsLabel->setObjectName("lblUnits");
    m_units = new QComboBox(page);
    m_units->setObjectName("cbUnits");
    m_units->addItems({QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("inches")});
    m_units->setAccessibleName(QStringLiteral("Units"));
    unitsLabel->setBuddy(m_units);
    // Units sit in row 5, below both columns. The check boxes follow from row 6, each spanning
    // four columns, and a stretch row after the last pushes them up.
    layout->addWidget(unitsLabel, 5, 0);
    layout->addWidget(m_units, 5, 1);
    m_mirror = namedCheck(page, "ckMirrorMargins", QStringLiteral("Mirror margins"));
    m_lineNumbers = namedCheck(page, "ckLineNumbers", QStringLiteral("Line numbers"));
    m_numbersInMargin =
        namedCheck(page, "ckLineNumbersInMargin", QStringLiteral("Print line numbers in margin"));
    m_syntax = namedCheck(page, "ckSyntaxPrint", QStringLiteral("Syntax print"));
    m_colors = namedCheck(page, "ckUseColors", QStringLiteral("Use colors"));
    m_wrap = namedCheck(page, "ckWrapLines", QStringLiteral("Wrap lines"));
    int r = 6;
    for (QCheckBox* c : {m_mirror, m_lineNumbers, m_numbersInMargin, m_syntax, m_colors, m_wrap})
        layout->addWidget(c, r++, 0, 1, 4);
    layout->setRowStretch(r, 1);
    // Connected after the items are added, so filling the combo box does not call unitsChanged.
    connect(m_units, &QComboBox::currentIndexChanged, this, &TPageSetupDlg::unitsChanged);
    return page;
}

QWidget* TPageSetupDlg::buildHeaderFooterPage()
{
    auto* page = new QWidget;
    page->setObjectName("TabSheet2");
    auto* layout = new QVBoxLayout(page);
    auto* tools = new QToolBar(page);
    tools->setObjectName("ToolBar1");
    tools->setAccessibleName(QStringLiteral("Header and footer tools"));
    // Each button inserts its placeholder text into the last used field. The object name drops the
    // dollar signs, giving names such as tbPAGENUM. The lambda keeps the literal's pointer, which
    // stays valid for the program's whole run.
    for (const char* p : {"$PAGENUM$", "$PAGECOUNT$", "$TIME$", "$DATE$", "$TITLE$"}) {
        QAction* a = tools->addAction(QString::fromLatin1(p));
        a->setObjectName(QStringLiteral("tb%1").arg(QString::fromLatin1(p).remove(QLatin1Char('$'))));
        connect(a, &QAction::triggered, this, [this, p] { insertPlaceholder(QString::fromLatin1(p)); });
    }
    tools->addSeparator();
    QAction* font = tools->addAction(QStringLiteral("Font"));
    font->setObjectName("tbFont");
    // Does nothing until a header or footer field has moved its cursor. The font dialog starts
    // from that field's current font, and an accepted choice replaces the whole font of the
    // selection or line.
    connect(font, &QAction::triggered, this, [this] {
        if (!m_lastText)
            return;
        QFontDialog dlg(m_lastText->currentFont(), this);
        if (m_ui.execDialog(dlg) == QDialog::Accepted)
            setSelectionFont([&dlg](QFont& f) { f = dlg.selectedFont(); });
    });
    QAction* bold = tools->addAction(QStringLiteral("B"));
    bold->setObjectName("tbBold");
    bold->setToolTip(QStringLiteral("Bold"));
    // Bold, italic and underline toggle relative to the font in the cursor's character format. The
    // result is applied to the whole selection, or to the cursor's line when nothing is selected.
    connect(bold, &QAction::triggered, this,
            [this] { setSelectionFont([](QFont& f) { f.setBold(!f.bold()); }); });
    QAction* italic = tools->addAction(QStringLiteral("I"));
    italic->setObjectName("tbItalic");
    italic->setToolTip(QStringLiteral("Italic"));
    connect(italic, &QAction::triggered, this,
            [this] { setSelectionFont([](QFont& f) { f.setItalic(!f.italic()); }); });
    QAction* underline = tools->addAction(QStringLiteral("U"));
    underline->setObjectName("tbUnderline");
    underline->setToolTip(QStringLiteral("Underline"));
    connect(underline, &QAction::triggered, this,
            [this] { setSelectionFont([](QFont& f) { f.setUnderline(!f.underline()); }); });
    layout->addWidget(tools);

    const char* partNames[2] = {"Header", "Footer"};
    const char* positionNames[3] = {"Left", "Center", "Right"};
    // Part 0 is the header and part 1 the footer. Each group has the position labels in row 0, the
    // three fields in row 1, and the mirror check plus the appearance box in row 2.
    for (int part = 0; part < 2; ++part) {
        auto* group = new QGroupBox(QString::fromLatin1(partNames[part]), page);
        group->setObjectName(QStringLiteral("gb%1").arg(QLatin1String(partNames[part])));
        auto* gl = new QGridLayout(group);
        for (int pos = 0; pos < 3; ++pos) {
            auto* label = new QLabel(QString::fromLatin1(positionNames[pos]), group);
            label->setObjectName(QStringLiteral("lbl%1%2").arg(QLatin1String(partNames[part]),
                                                               QLatin1String(positionNames[pos])));
            auto* field = new QTextEdit(group);
            field->setObjectName(QStringLiteral("re%1%2").arg(QLatin1String(partNames[part]),
                                                              QLatin1String(positionNames[pos])));
            field->setAccessibleName(QStringLiteral("%1 %2").arg(QLatin1String(partNames[part]),
                                                                 QLatin1String(positionNames[pos])));
            // Pasted rich text arrives as plain text; fonts come only from the toolbar, which sets
            // them through the text cursor.
            field->setAcceptRichText(false);
            // Tab moves focus to the next control instead of inserting a tab character into the
            // header or footer text.
            field->setTabChangesFocus(true);
            field->setFixedHeight(64);
            label->setBuddy(field);
            gl->addWidget(label, 0, pos);
            gl->addWidget(field, 1, pos);
            m_texts[part][pos] = field;
            // The toolbar acts on whichever field's cursor moved last.
            connect(field, &QTextEdit::cursorPositionChanged, this, [this, field] { m_lastText = field; });
        }
        m_mirrorPosition[part] =
            namedCheck(group, QStringLiteral("ck%1Mirror").arg(QLatin1String(partNames[part])),
                       QStringLiteral("Mirror position"));
        gl->addWidget(m_mirrorPosition[part], 2, 0);
        auto* look = new QGroupBox(QStringLiteral("Appearance"), group);
        look->setObjectName(QStringLiteral("gb%1Appearance").arg(QLatin1String(partNames[part])));
        auto* ll = new QHBoxLayout(look);
        // Both parts use the same line setting; only the caption says where the line is drawn.
        m_line[part] = namedCheck(look, QStringLiteral("ck%1Line").arg(QLatin1String(partNames[part])),
                                  part == 0 ? QStringLiteral("Line under") : QStringLiteral("Line above"));
        m_box[part] = namedCheck(look, QStringLiteral("ck%1Box").arg(QLatin1String(partNames[part])),
                                 QStringLiteral("Box"));
        m_shadow[part] = namedCheck(look, QStringLiteral("ck%1Shadow").arg(QLatin1String(partNames[part])),
                                    QStringLiteral("Shadow"));
        auto* lineColor = new QPushButton(QStringLiteral("Line color"), look);
        lineColor->setObjectName(QStringLiteral("btn%1LineColor").arg(QLatin1String(partNames[part])));
        auto* shadowColor = new QPushButton(QStringLiteral("Shadow color"), look);
        shadowColor->setObjectName(QStringLiteral("btn%1ShadowColor").arg(QLatin1String(partNames[part])));
        for (QWidget* w : std::initializer_list<QWidget*>{m_line[part], m_box[part], m_shadow[part],
                                                          lineColor, shadowColor})
            ll->addWidget(w);
        gl->addWidget(look, 2, 1, 1, 2);
        layout->addWidget(group);
        // The colours are kept in m_lineColor and m_shadowColor rather than in any widget. A
        // cancelled colour dialog keeps the old colour, and store copies both arrays out.
        connect(lineColor, &QPushButton::clicked, this, [this, part] {
            QColorDialog dlg(m_lineColor[part], this);
            if (m_ui.execDialog(dlg) == QDialog::Accepted)
                m_lineColor[part] = dlg.selectedColor();
        });
        connect(shadowColor, &QPushButton::clicked, this, [this, part] {
            QColorDialog dlg(m_shadowColor[part], this);
            if (m_ui.execDialog(dlg) == QDialog::Accepted)
                m_shadowColor[part] = dlg.selectedColor();
        });
    }
    return page;
}

// Before any field has been used, the placeholder goes to the header's left field. The text
// replaces any selection there, and focus moves back to the field from the toolbar.
void TPageSetupDlg::insertPlaceholder(const QString& placeholder)
{
    QTextEdit* field = m_lastText ? m_lastText : m_texts[0][0];
    field->textCursor().insertText(placeholder);
    field->setFocus();
}

// Applies change to a copy of the font in the cursor's format and merges that over the range.
// Other character properties of the text stay as they were.
void TPageSetupDlg::setSelectionFont(const std::function<void(QFont&)>& change)
{
    if (!m_lastText)
        return;
    QTextCursor cursor = m_lastText->textCursor();
    // Without a selection, the whole block under the cursor, that is, its line, is changed.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat f = cursor.charFormat();
    QFont font = f.font();
    change(font);
    f.setFont(font);
    cursor.mergeCharFormat(f);
}

// Linear search by the English margin name exactly as listed in buildMarginsPage. Any other name
// gives nullptr.
QLineEdit* TPageSetupDlg::marginEdit(const QString& name) const
{
    for (const auto& [n, edit] : m_margins) {
        if (n == name)
            return edit;
    }
    return nullptr;
}

// Rescales the entries by the new factor divided by the old one; m_shownUnits holds the units they
// are currently written in. From mm to inches the factor is (1/25.4)/1, so "25.4" becomes "1".
// From cm to inches it is (1/25.4)/0.1, so "2.54" becomes "1".
void TPageSetupDlg::unitsChanged(int index)
{
    // The entries follow the units; ones that are not numbers are left for OK to refuse.
    const double factor = unitsPerMm(index) / unitsPerMm(m_shownUnits);
    for (auto& [name, edit] : m_margins) {
        bool ok = false;
        const double v = edit->text().toDouble(&ok);
        if (ok)
            edit->setText(number(v * factor));
    }
    // Updated after converting, so the next change starts from these units.
    m_shownUnits = index;
}

void TPageSetupDlg::load(const PrintSettings& s)
{
    // Keeps the whole settings object so store can start from it and preserve the fields this
    // dialog does not show.
    m_settings = s;
    const double k = unitsPerMm(s.units);
    // Follows the same order as the names in buildMarginsPage. The stored values are in
    // millimetres and are converted for display; for example, 25.4 with inch units shows as "1".
    const double values[] = {s.left,
                             s.right,
                             s.top,
                             s.bottom,
                             s.gutter,
                             s.header,
                             s.footer,
                             s.hfInternalMargin,
                             s.leftHFTextIndent,
                             s.rightHFTextIndent};
    for (std::size_t i = 0; i < m_margins.size(); ++i)
        m_margins[i].second->setText(number(values[i] * k));
    // Set before the index, so the entries just written in s.units are the baseline for later
    // conversions.
    m_shownUnits = s.units;
    // Signals are blocked so that setting the index does not run unitsChanged over numbers that
    // are already in the new units.
    m_units->blockSignals(true);
    m_units->setCurrentIndex(s.units);
    m_units->blockSignals(false);
    m_mirror->setChecked(s.mirrorMargins);
    m_lineNumbers->setChecked(s.lineNumbers);
    m_numbersInMargin->setChecked(s.lineNumbersInMargin);
    m_syntax->setChecked(s.syntaxPrint);
    m_colors->setChecked(s.useColors);
    m_wrap->setChecked(s.wrapLines);
    // Each of the six fields shows only the items whose alignment has that field's position bit.
    const HeaderFooter* parts[2] = {&s.headerText, &s.footerText};
    for (int part = 0; part < 2; ++part) {
        for (int pos = 0; pos < 3; ++pos)
            fillField(m_texts[part][pos], *parts[part], kPositions[pos]);
        m_mirrorPosition[part]->setChecked(parts[part]->mirrorPosition);
        m_line[part]->setChecked(parts[part]->line);
        m_box[part]->setChecked(parts[part]->box);
        m_shadow[part]->setChecked(parts[part]->shaded);
        m_lineColor[part] = parts[part]->lineColor;
        m_shadowColor[part] = parts[part]->shadedColor;
    }
}

// Checks every entry before touching s. At the first entry that is not a number, it shows an
// error, focuses and selects that entry, and returns false with s unchanged.
bool TPageSetupDlg::store(PrintSettings& s)
{
    std::vector<double> values;
    for (const auto& [name, edit] : m_margins) {
        bool ok = false;
        const double v = edit->text().trimmed().toDouble(&ok);
        if (!ok) {
            m_ui.message(lang("INVNR"), lang("SERROR"), EditorUi::Icon::Error);
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        // Converted back to millimetres: an entry of 1 in inches gives 1/(1/25.4) = 25.4.
        values.push_back(v / unitsPerMm(m_units->currentIndex()));
    }
    // Starting from the loaded settings keeps the fields this dialog does not edit. values[0] to
    // values[9] follow the order of the names.
    s = m_settings;
    s.left = values[0];
    s.right = values[1];
    s.top = values[2];
    s.bottom = values[3];
    s.gutter = values[4];
    s.header = values[5];
    s.footer = values[6];
    s.hfInternalMargin = values[7];
    s.leftHFTextIndent = values[8];
    s.rightHFTextIndent = values[9];
    s.units = m_units->currentIndex();
    s.mirrorMargins = m_mirror->isChecked();
    s.lineNumbers = m_lineNumbers->isChecked();
    s.lineNumbersInMargin = m_numbersInMargin->isChecked();
    s.syntaxPrint = m_syntax->isChecked();
    s.useColors = m_colors->isChecked();
    s.wrapLines = m_wrap->isChecked();
    HeaderFooter* parts[2] = {&s.headerText, &s.footerText};
    for (int part = 0; part < 2; ++part) {
        // The items are rebuilt from the fields on every store, read left, then center, then
        // right.
        parts[part]->items.clear();
        for (int pos = 0; pos < 3; ++pos)
            readField(m_texts[part][pos], kPositions[pos], parts[part]->items);
        // Line by line, left to right.
        std::stable_sort(
            parts[part]->items.begin(), parts[part]->items.end(),
            [](const HeaderFooterItem& a, const HeaderFooterItem& b) { return a.line < b.line; });
        parts[part]->mirrorPosition = m_mirrorPosition[part]->isChecked();
        parts[part]->line = m_line[part]->isChecked();
        parts[part]->box = m_box[part]->isChecked();
        parts[part]->shaded = m_shadow[part]->isChecked();
        parts[part]->lineColor = m_lineColor[part];
        parts[part]->shadedColor = m_shadowColor[part];
    }
    // The dialog keeps what it stored, so later calls start from this result.
    m_settings = s;
    return true;
}

void TPageSetupDlg::accept()
{
    // Checks on a copy, so an entry that is not a number keeps the dialog open. A successful store
    // has already updated m_settings by the time the dialog is accepted.
    PrintSettings check = m_settings;
    if (store(check))
        QDialog::accept();
}

// --- TTestPrintPreviewDlg --------------------------------------------------------------------------

int previewZoomAfterClick(int percent, bool leftButton, bool wholePage)
{
    // A left click zooms in: from whole-page view it goes straight to 100%; otherwise it doubles,
    // with anything past 398 held at 400. So 150 gives 300, and 200 or 300 give 400. Other buttons
    // halve the zoom with a floor of 25: 100 gives 50, 75 gives 37, and 40 gives 25.
    if (leftButton) {
        if (wholePage)
            return 100;
        const int doubled = percent * 2;
        return doubled > 398 ? 400 : doubled;
    }
    return std::max(25, percent / 2);
}

TTestPrintPreviewDlg::TTestPrintPreviewDlg(ScriptPrinter& printer, QsciScintilla& editor, EditorUi& ui,
                                           QWidget* parent)
    : QDialog(parent), m_printer(printer), m_editor(editor), m_ui(ui)
{
    setObjectName("TestPrintPreviewDlg");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new QToolBar(QStringLiteral("Preview"), this);
    m_toolbar->setObjectName("ToolBar1");
    m_toolbar->setAccessibleName(QStringLiteral("Preview"));
    layout->addWidget(m_toolbar);
    // QPrintPreviewWidget takes the QPrinter it lays pages out for, so the ScriptPrinter is passed
    // in that role. It is the same printer the paint handler below draws on.
    m_preview = new QPrintPreviewWidget(&m_printer, this);
    m_preview->setObjectName("SynEditPrintPreview");
    m_preview->setAccessibleName(QStringLiteral("Print preview"));
    layout->addWidget(m_preview, 1);
    auto* status = new QStatusBar(this);
    status->setObjectName("StatusBar1");
    status->setSizeGripEnabled(false);
    auto* hint = new QLabel(status);
    // Filled by updatePage with the translated page prefix and the current page number.
    m_pagePanel = new QLabel(status);
    m_pagePanel->setObjectName("PagePanel");
    status->addWidget(hint, 1);
    status->addWidget(m_pagePanel);
    layout->addWidget(status);

    // Adds a named toolbar action. An empty key leaves it without a shortcut.
    auto add = [this](const char* name, const QString& text, const QString& key) {
        QAction* a = m_toolbar->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(QKeySequence(key));
        return a;
    };
    connect(add("FirstBtn", QStringLiteral("First Page"), QStringLiteral("Alt+F")), &QAction::triggered, this,
            [this] {
                m_preview->setCurrentPage(1);
                updatePage();
            });
    connect(add("PrevBtn", QStringLiteral("Previous Page"), QStringLiteral("Alt+P")), &QAction::triggered,
            this, [this] {
                // Previous and Next are clamped to 1 and pageCount(). Each navigation button
                // refreshes the page panel itself.
                m_preview->setCurrentPage(std::max(1, m_preview->currentPage() - 1));
                updatePage();
            });
    connect(add("NextBtn", QStringLiteral("Next page"), QStringLiteral("Alt+N")), &QAction::triggered, this,
            [this] {
                m_preview->setCurrentPage(std::min(m_preview->pageCount(), m_preview->currentPage() + 1));
                updatePage();
            });
    connect(add("LastBtn", QStringLiteral("Last Page"), QStringLiteral("Alt+L")), &QAction::triggered, this,
            [this] {
                m_preview->setCurrentPage(m_preview->pageCount());
                updatePage();
            });
    m_toolbar->addSeparator();
    auto* zoomMenu = new QMenu(this);
    zoomMenu->setObjectName("ZoomMenu");
    QAction* zoom = add("ZoomBtn", QStringLiteral("Zoom"), QString());
    zoom->setMenu(zoomMenu);
    // InstantPopup makes a press on the Zoom button open its menu at once.
    if (auto* b = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(zoom)))
        b->setPopupMode(QToolButton::InstantPopup);
    QAction* whole = zoomMenu->addAction(QStringLiteral("Whole page"));
    whole->setObjectName("FitWholePage");
    // zoomPercent reads the two fit modes back from the actual zoom factor. The fixed percentages
    // go through setZoom, which records them.
    connect(whole, &QAction::triggered, this, [this] { m_preview->fitInView(); });
    QAction* width = zoomMenu->addAction(QStringLiteral("Page width"));
    width->setObjectName("FitPageWidth");
    connect(width, &QAction::triggered, this, [this] { m_preview->fitToWidth(); });
    zoomMenu->addSeparator();
    for (int p : {25, 50, 100, 200, 400}) {
        QAction* a = zoomMenu->addAction(QStringLiteral("%1%").arg(p));
        a->setObjectName(QStringLiteral("Zoom%1").arg(p));
        connect(a, &QAction::triggered, this, [this, p] { setZoom(p); });
    }
    m_toolbar->addSeparator();
    QAction* print = add("PrintBtn", QStringLiteral("Print"), QString());
    connect(print, &QAction::triggered, this, &TTestPrintPreviewDlg::printNow);
    m_toolbar->addSeparator();
    connect(add("CloseBtn", QStringLiteral("Exit Print Preview"), QString()), &QAction::triggered, this,
            &QDialog::accept);

    // Runs whenever the preview needs its pages. It paints the editor's script through a painter
    // opened on m_printer.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter*) {
        QPainter painter(&m_printer);
        m_printer.printScript(m_editor, painter);
    });
    // Keeps the page panel current each time the preview regenerates.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &TTestPrintPreviewDlg::updatePage);
    // Clicks on the page zoom; the scroll bars keep theirs.
    m_preview->installEventFilter(this);
    // Mouse presses are taken only from the graphics view's viewport, where the page is drawn. The
    // filter on the preview widget itself serves F1, and presses there pass on.
    if (auto* view = m_preview->findChild<QGraphicsView*>())
        view->viewport()->installEventFilter(this);
    // Starts in whole-page view, so the first left click on a page goes to 100%.
    m_preview->fitInView();
    updatePage();
}

// Searches all descendants by object name, such as "PrintBtn", and returns null when none matches.
QAction* TTestPrintPreviewDlg::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

int TTestPrintPreviewDlg::currentPage() const
{
    return m_preview->currentPage();
}

int TTestPrintPreviewDlg::pageCount() const
{
    return m_preview->pageCount();
}

bool TTestPrintPreviewDlg::wholePage() const
{
    return m_preview->zoomMode() == QPrintPreviewWidget::FitInView;
}

int TTestPrintPreviewDlg::zoomPercent() const
{
    return wholePage() || m_preview->zoomMode() == QPrintPreviewWidget::FitToWidth
               ? static_cast<int>(m_preview->zoomFactor() * 100 + 0.5)
               : m_zoom;
}

QString TTestPrintPreviewDlg::pageText() const
{
    return m_pagePanel->text();
}

// Switches to custom zoom so the factor holds. m_zoom remembers the percentage, which the fit
// modes do not provide.
void TTestPrintPreviewDlg::setZoom(int percent)
{
    m_zoom = percent;
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(percent / 100.0);
}

void TTestPrintPreviewDlg::clickZoom(bool leftButton)
{
    // The percentage and mode are read before setZoom switches to custom zoom, which is what lets
    // whole-page view jump to 100.
    setZoom(previewZoomAfterClick(zoomPercent(), leftButton, wholePage()));
}

void TTestPrintPreviewDlg::updatePage()
{
    // The page number follows the translated prefix directly, so any separator has to come from
    // the language string.
    m_pagePanel->setText(lang("PAGA") + QString::number(m_preview->currentPage()));
}

void TTestPrintPreviewDlg::showEvent(QShowEvent* event)
{
    // The print button names the printer the pages go to.
    const QString name = m_printer.printerName();
    // With no printer name, the tips are left as they were. The text may contain a '|': the part
    // before it becomes the tooltip and the part after it the status tip, so "A|B" gives tooltip
    // "A" and status tip "B". Without a '|', both get the whole text.
    if (QAction* print = action("PrintBtn"); print && !name.isEmpty()) {
        const QString hint = lang("PRINTA") + name + lang("PRINTB") + name + QLatin1Char(' ');
        // indexOf gives -1 when there is no '|'; the position is narrowed from qsizetype to int.
        const int bar = static_cast<int>(hint.indexOf(QLatin1Char('|')));
        print->setToolTip(bar < 0 ? hint : hint.left(bar));
        print->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
    }
    QDialog::showEvent(event);
}

void TTestPrintPreviewDlg::printNow()
{
    // Prints the whole script straight away. On failure, a fixed sentence takes the place of %s in
    // the translated warning, and the preview stays open either way.
    if (!m_printer.printScript(m_editor)) {
        QString text = lang("NOPRINTER");
        text.replace(QLatin1String("%s"), QStringLiteral("The printer could not be opened."));
        m_ui.message(text, lang("SWARNING"), EditorUi::Icon::Warning);
    }
}

bool TTestPrintPreviewDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the page zooms in with the left button and out with any other. The event is
    // consumed so the view does not also handle it.
    if (event->type() == QEvent::MouseButtonPress && watched != m_preview) {
        auto* me = static_cast<QMouseEvent*>(event);
        clickZoom(me->button() == Qt::LeftButton);
        return true;
    }
    // F1 opens the preview's help topic, whether it arrives at the preview widget or at the
    // viewport.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        m_ui.helpTopic(173);
        return true;
    }
    // Every other event gets the dialog's default handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace editor
