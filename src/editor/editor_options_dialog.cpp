// The editor options dialog's pages.
#include "editor/editor_options_dialog.h"

#include "editor/editor_options.h"
#include "editor/editor_ui.h"
#include "platform/lang.h"
#include "platform/settings.h"
#include "vcl/component.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <algorithm>

namespace editor {
namespace {

namespace st = platform::settings::general;

// The same marker value as in editor_options.cpp: it reads as an invalid QColor and is written for
// one.
constexpr std::int64_t kClNone = 0x1FFFFFFF;

// Unlike applyTo's conversion, this one also gives the system colour for values above 0xFFFFFF.
// Red sits in the low byte, so 0x563412 reads as red 0x12, green 0x34, blue 0x56.
QColor fromTColor(std::int64_t v, const QColor& system)
{
    if (v == kClNone)
        return QColor();
    if (v < 0 || v > 0xFFFFFF)
        return system;
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

// The reverse of fromTColor: QColor(0x12, 0x34, 0x56) gives 0x563412, and an invalid colour gives
// kClNone.
std::int64_t toTColor(const QColor& c)
{
    if (!c.isValid())
        return kClNone;
    return c.red() | (c.green() << 8) | (static_cast<std::int64_t>(c.blue()) << 16);
}

bool hasFlag(const std::vector<std::string>& flags, const char* flag)
{
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// Every copy of the flag is removed first, so afterwards the set holds it at most once, at the end
// when on.
void setFlag(std::vector<std::string>& flags, const char* flag, bool on)
{
    flags.erase(std::remove(flags.begin(), flags.end(), flag), flags.end());
    if (on)
        flags.emplace_back(flag);
}

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QCheckBox* namedCheck(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(name);
    return b;
}

// The range is inclusive, and QSpinBox clamps values set outside it to the nearest end.
QSpinBox* namedSpin(QWidget* parent, const char* name, int low, int high, const QString& accessible)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(low, high);
    s->setAccessibleName(accessible);
    return s;
}

// Shows the colour as a 28×12 pixel swatch on the button; an invalid colour (none set) shows a
// transparent swatch.
void showColor(QPushButton* button, const QColor& color)
{
    button->setIcon(QIcon());
    QPixmap swatch(28, 12);
    swatch.fill(color.isValid() ? color : Qt::transparent);
    button->setIcon(QIcon(swatch));
}

// Row e of the Element list edits m_textStyles[e], which is stored under
// highlighterAttributeName(e). This list must therefore keep that function's order.
const char* const kElementNames[CodeEditor::kTextElementCount] = {
    "Assembler", "Comment", "Directive", "Identifier", "Reserved word", "Number", "String", "Symbol"};

// Sample script for the Color page preview; it is split into lines at each '\n' before it is
// shown.
const char* kSample = "{ Sample }\n"
                      "procedure Button1OnClick(Sender: TObject);\n"
                      "var\n"
                      "  I: Integer;\n"
                      "begin\n"
                      "  {$IFDEF DEBUG} // directive\n"
                      "  for I := 1 to $10 do\n"
                      "    Label1.Caption := 'Clicked ' + IntToStr(I);\n"
                      "  {$ENDIF}\n"
                      "end;";

} // namespace

// A small dialog for a template's name and description. Callers fill and read nameEdit and
// descriptionEdit around execDialog.
TCodeTempEditor::TCodeTempEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName("CodeTempEditor");
    auto* layout = new QGridLayout(this);
    auto* nameLabel = new QLabel(QStringLiteral("Shortcut Name :"), this);
    nameLabel->setObjectName("Label1");
    m_name = new QLineEdit(this);
    m_name->setObjectName("Edit1");
    m_name->setAccessibleName(QStringLiteral("Shortcut Name"));
    nameLabel->setBuddy(m_name);
    auto* descLabel = new QLabel(QStringLiteral("Description :"), this);
    descLabel->setObjectName("Label2");
    m_description = new QLineEdit(this);
    m_description->setObjectName("Edit2");
    m_description->setAccessibleName(QStringLiteral("Description"));
    m_description->setMinimumWidth(260);
    descLabel->setBuddy(m_description);
    layout->addWidget(nameLabel, 0, 0);
    layout->addWidget(m_name, 0, 1);
    layout->addWidget(descLabel, 1, 0);
    layout->addWidget(m_description, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // OK is the default button, so Enter in either edit accepts the dialog.
    QPushButton* ok = namedButton(this, "Button1", QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel = namedButton(this, "Button2", QStringLiteral("Cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the designer grid from the general settings. Sizes are clamped to 2..32, so a stored 1
// reads as 2 and 50 as 32.
DesignerGrid DesignerGrid::read()
{
    DesignerGrid g;
    g.visible = st::ShowGrid.read();
    g.snap = st::SnapToGrid.read();
    g.x = std::clamp(st::GridX.read(), 2, 32);
    g.y = std::clamp(st::GridY.read(), 2, 32);
    return g;
}

// All five pages are built up front. load fills them and store writes them back, so nothing
// reaches an EditorOptions before store.
TEditorOptionsDialog::TEditorOptionsDialog(EditorUi& ui, QWidget* parent) : QDialog(parent), m_ui(ui)
{
    setObjectName("fmEditorOptionsDialog");
    setWindowTitle(QStringLiteral("Editor Options"));
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName("PageControl1");
    m_pages->addTab(buildDisplayPage(), QStringLiteral("Display"));
    m_pages->addTab(buildKeysPage(), QStringLiteral("Keystrokes"));
    m_pages->addTab(buildColorPage(), QStringLiteral("Color"));
    m_pages->addTab(buildTemplatesPage(), QStringLiteral("Code Insigth"));
    m_pages->addTab(buildDesignerPage(), QStringLiteral("Designer"));
    layout->addWidget(m_pages);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = namedButton(this, "btnOk", QStringLiteral("OK"));
    ok->setDefault(true);
    // Neither button is auto-default, so focus on Cancel does not turn Enter into a cancel.
    ok->setAutoDefault(false);
    QPushButton* cancel = namedButton(this, "btnCancel", QStringLiteral("Cancel"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 500);
}

// --- Display ---------------------------------------------------------------------------------------

QWidget* TEditorOptionsDialog::buildDisplayPage()
{
    auto* page = new QWidget;
    page->setObjectName("Display");
    auto* layout = new QGridLayout(page);

    auto* gutter = new QGroupBox(QStringLiteral("Gutter"), page);
    gutter->setObjectName("gbGutter");
    auto* gl = new QVBoxLayout(gutter);
    // load fills these two from Gutter.Visible and Gutter.ShowLineNumbers; applyTo shows numbers
    // only when both are set.
    m_gutterVisible = namedCheck(gutter, "ckGutterVisible", QStringLiteral("&Visible"));
    m_lineNumbers = namedCheck(gutter, "ckGutterShowLineNumbers", QStringLiteral("Show &line numbers"));
    gl->addWidget(m_gutterVisible);
    gl->addWidget(m_lineNumbers);
    layout->addWidget(gutter, 0, 0);

    auto* edge = new QGroupBox(QStringLiteral("Right Edge"), page);
    edge->setObjectName("gbRightEdge");
    auto* el = new QGridLayout(edge);
    auto* edgeLabel = new QLabel(QStringLiteral("Edge &column:"), edge);
    edgeLabel->setObjectName("Label1");
    // Holds RightEdge in 0..1024; a value of 0 turns the edge off in applyTo.
    m_rightEdge = namedSpin(edge, "eRightEdge", 0, 1024, QStringLiteral("Edge column"));
    edgeLabel->setBuddy(m_rightEdge);
    m_rightEdgeColor = namedButton(edge, "btnRightEdgeColor", QStringLiteral("Edge c&olor..."));
    el->addWidget(edgeLabel, 0, 0);
    el->addWidget(m_rightEdge, 0, 1);
    el->addWidget(m_rightEdgeColor, 1, 0, 1, 2);
    layout->addWidget(edge, 0, 1);

    auto* font = new QGroupBox(QStringLiteral("Editor Font"), page);
    font->setObjectName("gbEditorFont");
    auto* fl = new QVBoxLayout(font);
    m_fontButton = namedButton(font, "btnFont", QStringLiteral("Font"));
    m_background = namedButton(font, "btnBackground", QStringLiteral("&Background color..."));
    fl->addWidget(m_fontButton);
    fl->addWidget(m_background);
    layout->addWidget(font, 1, 0);

    auto* spacing = new QGroupBox(QStringLiteral("Line spacing / Tab spacing"), page);
    spacing->setObjectName("gbLineSpacing");
    auto* sl = new QGridLayout(spacing);
    auto* extraLabel = new QLabel(QStringLiteral("E&xtra lines:"), spacing);
    extraLabel->setObjectName("Label2");
    // The range 0..39 matches what applyTo accepts for ExtraLineSpacing, and the tab width range
    // below matches its TabWidth check.
    m_lineSpacing = namedSpin(spacing, "eLineSpacing", 0, 39, QStringLiteral("Extra lines"));
    extraLabel->setBuddy(m_lineSpacing);
    auto* tabLabel = new QLabel(QStringLiteral("&Tab width:"), spacing);
    tabLabel->setObjectName("Label3");
    m_tabWidth = namedSpin(spacing, "eTabWidth", 1, 32, QStringLiteral("Tab width"));
    tabLabel->setBuddy(m_tabWidth);
    sl->addWidget(extraLabel, 0, 0);
    sl->addWidget(m_lineSpacing, 0, 1);
    sl->addWidget(tabLabel, 1, 0);
    sl->addWidget(m_tabWidth, 1, 1);
    layout->addWidget(spacing, 1, 1);

    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    options->setObjectName("gbOptions");
    auto* ol = new QVBoxLayout(options);
    m_autoIndent = namedCheck(options, "ckAutoIndent", QStringLiteral("&Auto indent"));
    m_tabsToSpaces = namedCheck(options, "ckTabsToSpaces", QStringLiteral("Tabs to &spaces"));
    m_specialChars = namedCheck(options, "ckShowSpecialChars", QStringLiteral("Show special c&hars"));
    for (QCheckBox* c : {m_autoIndent, m_tabsToSpaces, m_specialChars})
        ol->addWidget(c);
    layout->addWidget(options, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);

    // Offers only monospaced fonts. m_fontChanged makes store write Font.Name and Font.Size, which
    // otherwise stay as read.
    connect(m_fontButton, &QPushButton::clicked, this, [this] {
        QFontDialog dlg(m_font, this);
        dlg.setOption(QFontDialog::MonospacedFonts);
        if (m_ui.execDialog(dlg) == QDialog::Accepted) {
            m_font = dlg.selectedFont();
            m_fontChanged = true;
            m_fontButton->setText(QStringLiteral("%1 %2").arg(m_font.family()).arg(m_font.pointSize()));
        }
    });
    // Shared by the edge and background buttons; each passes its own colour, changed flag and
    // button. A cancelled colour dialog changes none of them.
    auto pickColor = [this](QColor& color, bool& changed, QPushButton* button) {
        QColorDialog dlg(color, this);
        if (m_ui.execDialog(dlg) == QDialog::Accepted) {
            color = dlg.selectedColor();
            changed = true;
            showColor(button, color);
        }
    };
    // pickColor is copied into each slot, and it captures only this.
    connect(m_rightEdgeColor, &QPushButton::clicked, this,
            [this, pickColor] { pickColor(m_edgeColor, m_edgeColorChanged, m_rightEdgeColor); });
    connect(m_background, &QPushButton::clicked, this,
            [this, pickColor] { pickColor(m_backColor, m_backColorChanged, m_background); });
    return page;
}

// --- Keystrokes ------------------------------------------------------------------------------------

QWidget* TEditorOptionsDialog::buildKeysPage()
{
    auto* page = new QWidget;
    page->setObjectName("Keystrokes");
    auto* layout = new QVBoxLayout(page);
    // Row i of this list shows m_strokes[i], since fillKeyRows adds the rows in that order. Every
    // slot on this page uses the current row as an index into m_strokes.
    m_keyList = new QTreeWidget(page);
    m_keyList->setObjectName("KeyList");
    m_keyList->setHeaderLabels(
        {QStringLiteral("Command"), QStringLiteral("Keystroke"), QStringLiteral("Keystroke 2")});
    m_keyList->setRootIsDecorated(false);
    m_keyList->setAccessibleName(QStringLiteral("Commands and their keystrokes"));
    m_keyList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(m_keyList);
    auto* row = new QHBoxLayout;
    auto* l1 = new QLabel(QStringLiteral("&Keystroke:"), page);
    l1->setObjectName("Label4");
    m_key1 = new QKeySequenceEdit(page);
    m_key1->setObjectName("hkKey1");
    m_key1->setAccessibleName(QStringLiteral("Keystroke"));
    l1->setBuddy(m_key1);
    auto* l2 = new QLabel(QStringLiteral("Keystroke &2:"), page);
    l2->setObjectName("Label5");
    m_key2 = new QKeySequenceEdit(page);
    m_key2->setObjectName("hkKey2");
    m_key2->setAccessibleName(QStringLiteral("Keystroke 2"));
    l2->setBuddy(m_key2);
    QPushButton* update = namedButton(page, "btnUpdateKey", QStringLiteral("&Update"));
    QPushButton* clear = namedButton(page, "btnClearKey", QStringLiteral("C&lear"));
    QPushButton* reset = namedButton(page, "btnResetKeys", QStringLiteral("&Reset all"));
    for (QWidget* w : std::initializer_list<QWidget*>{l1, m_key1, l2, m_key2, update, clear, reset})
        row->addWidget(w);
    layout->addLayout(row);

    // Copies the selected command's two keys into the key editors; a key of 0 shows as an empty
    // sequence.
    connect(m_keyList, &QTreeWidget::currentItemChanged, this, [this] {
        const int i = m_keyList->currentIndex().row();
        if (i < 0 || i >= m_strokes.size())
            return;
        m_key1->setKeySequence(QKeySequence(m_strokes[i].key));
        m_key2->setKeySequence(QKeySequence(m_strokes[i].key2));
    });
    connect(update, &QPushButton::clicked, this, &TEditorOptionsDialog::keyRowChanged);
    // Clear empties both editors and then updates the row, which leaves the command with no key.
    connect(clear, &QPushButton::clicked, this, [this] {
        m_key1->clear();
        m_key2->clear();
        keyRowChanged();
    });
    // Reset all puts back the built-in bindings that load took from a plain CodeEditor; like the
    // other edits, it lasts only if the dialog is accepted.
    connect(reset, &QPushButton::clicked, this, [this] {
        m_strokes = m_defaults;
        fillKeyRows();
    });
    return page;
}

void TEditorOptionsDialog::fillKeyRows()
{
    // Remembers the selected row so the selection survives the rebuild; it is clamped to the new
    // last row below.
    const int current = std::max(0, m_keyList->currentIndex().row());
    m_keyList->clear();
    // A throwaway editor, used only for its command descriptions.
    CodeEditor names;
    for (const KeyStroke& k : m_strokes) {
        // Commands that are not among QScintilla's standard commands, such as
        // kTemplateCompletionCommand, keep this name.
        QString name = QStringLiteral("Insert code template");
        // Every command is scanned, so when several share an id the last one's description wins.
        for (QsciCommand* c : names.standardCommands()->commands()) {
            if (static_cast<int>(c->command()) == k.command)
                name = c->description();
        }
        auto* item = new QTreeWidgetItem({name, QKeySequence(k.key).toString(QKeySequence::NativeText),
                                          QKeySequence(k.key2).toString(QKeySequence::NativeText)});
        m_keyList->addTopLevelItem(item);
    }
    if (m_keyList->topLevelItemCount() > 0)
        m_keyList->setCurrentItem(
            m_keyList->topLevelItem(std::min(current, m_keyList->topLevelItemCount() - 1)));
}

void TEditorOptionsDialog::keyRowChanged()
{
    // Acts on the current row; with no row, or a row beyond m_strokes, it does nothing.
    const int i = m_keyList->currentIndex().row();
    if (i < 0 || i >= m_strokes.size())
        return;
    // Only the first key of each sequence is kept, so a chord typed as Ctrl+K, Ctrl+B binds Ctrl+K
    // alone. An empty editor gives 0.
    const auto first = [](const QKeySequence& s) { return s.isEmpty() ? 0 : s[0].toCombined(); };
    const int k1 = first(m_key1->keySequence());
    const int k2 = first(m_key2->keySequence());
    // A key given to this command leaves any other.
    for (int j = 0; j < m_strokes.size(); ++j) {
        if (j == i)
            continue;
        // Example: giving Ctrl+D to row 3 while row 7 has Ctrl+D as its second key sets row 7's
        // key2 to 0. Zero keys never match, so clearing a row takes nothing from the other rows.
        for (int* k : {&m_strokes[j].key, &m_strokes[j].key2}) {
            if (*k && (*k == k1 || *k == k2))
                *k = 0;
        }
    }
    m_strokes[i].key = k1;
    m_strokes[i].key2 = k2;
    // Rebuilding the rows keeps row i selected through the index fillKeyRows remembers.
    fillKeyRows();
}

// --- Color -----------------------------------------------------------------------------------------

QWidget* TEditorOptionsDialog::buildColorPage()
{
    auto* page = new QWidget;
    page->setObjectName("Color");
    auto* layout = new QGridLayout(page);
    auto* elementLabel = new QLabel(QStringLiteral("&Element:"), page);
    elementLabel->setObjectName("Label6");
    // One row per text element, in kElementNames order.
    m_elements = new QListWidget(page);
    m_elements->setObjectName("lbElements");
    m_elements->setAccessibleName(QStringLiteral("Element"));
    elementLabel->setBuddy(m_elements);
    for (const char* n : kElementNames)
        m_elements->addItem(QString::fromLatin1(n));
    layout->addWidget(elementLabel, 0, 0);
    layout->addWidget(m_elements, 1, 0, 5, 1);
    m_foreground = namedButton(page, "btnForeground", QStringLiteral("&Foreground..."));
    m_backgroundOfText = namedButton(page, "btnTextBackground", QStringLiteral("Bac&kground..."));
    m_bold = namedCheck(page, "ckBold", QStringLiteral("&Bold"));
    m_italic = namedCheck(page, "ckItalic", QStringLiteral("&Italic"));
    m_underline = namedCheck(page, "ckUnderline", QStringLiteral("&Underline"));
    QPushButton* defaultColors = namedButton(page, "btnDefaultColors", QStringLiteral("&Default colors"));
    int r = 1;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_foreground, m_backgroundOfText, m_bold, m_italic, m_underline})
        layout->addWidget(w, r++, 1);
    layout->addWidget(defaultColors, r, 1);
    // A read-only preview, restyled by updateColorSample whenever an element's colour or style
    // changes.
    m_colorSample = new CodeEditor(page);
    m_colorSample->setObjectName("ColorSample");
    m_colorSample->setAccessibleName(QStringLiteral("Sample"));
    m_colorSample->setLines(QString::fromLatin1(kSample).split(QLatin1Char('\n')));
    m_colorSample->setReadOnly(true);
    layout->addWidget(m_colorSample, 7, 0, 1, 2);
    layout->setRowStretch(7, 1);

    connect(m_elements, &QListWidget::currentRowChanged, this, &TEditorOptionsDialog::colorElementChanged);
    // Edits the selected element's colour in m_textStyles through a reference. The colour dialog
    // starts from black or white when the element has no colour yet.
    auto pick = [this](bool foreground) {
        const int e = m_elements->currentRow();
        if (e < 0)
            return;
        QColor& c = foreground ? m_textStyles[e].foreground : m_textStyles[e].background;
        QColorDialog dlg(c.isValid() ? c : (foreground ? Qt::black : Qt::white), this);
        if (m_ui.execDialog(dlg) == QDialog::Accepted) {
            c = dlg.selectedColor();
            // Refreshes the swatches on the buttons first, then the preview.
            colorElementChanged();
            updateColorSample();
        }
    };
    connect(m_foreground, &QPushButton::clicked, this, [pick] { pick(true); });
    connect(m_backgroundOfText, &QPushButton::clicked, this, [pick] { pick(false); });
    for (QCheckBox* c : {m_bold, m_italic, m_underline}) {
        // One slot serves all three boxes and writes all three states into the current element.
        // That is why colorElementChanged has to block it while it sets the boxes one by one.
        connect(c, &QCheckBox::toggled, this, [this] {
            const int e = m_elements->currentRow();
            if (m_fillingColor || e < 0)
                return;
            m_textStyles[e].bold = m_bold->isChecked();
            m_textStyles[e].italic = m_italic->isChecked();
            m_textStyles[e].underline = m_underline->isChecked();
            updateColorSample();
        });
    }
    // Applies a fresh built-in EditorOptions to a plain editor and copies its text styles. The
    // font, keys and other settings in the dialog stay as they are.
    connect(defaultColors, &QPushButton::clicked, this, [this] {
        EditorOptions fresh;
        CodeEditor plain;
        fresh.applyTo(plain);
        for (int e = 0; e < CodeEditor::kTextElementCount; ++e)
            m_textStyles[e] = plain.textStyle(static_cast<CodeEditor::TextElement>(e));
        colorElementChanged();
        updateColorSample();
    });
    return page;
}

// Shows the selected element's style in the controls. Without m_fillingColor, setting Bold would
// fire the shared toggled slot. That slot would read Italic and Underline, still showing the
// previous element, and write them into this one.
void TEditorOptionsDialog::colorElementChanged()
{
    const int e = m_elements->currentRow();
    if (e < 0)
        return;
    m_fillingColor = true;
    m_bold->setChecked(m_textStyles[e].bold);
    m_italic->setChecked(m_textStyles[e].italic);
    m_underline->setChecked(m_textStyles[e].underline);
    showColor(m_foreground, m_textStyles[e].foreground);
    showColor(m_backgroundOfText, m_textStyles[e].background);
    m_fillingColor = false;
}

// Pushes every element's style to the preview, not just the selected one, so that "Default colors"
// shows all its changes.
void TEditorOptionsDialog::updateColorSample()
{
    for (int e = 0; e < CodeEditor::kTextElementCount; ++e)
        m_colorSample->setTextStyle(static_cast<CodeEditor::TextElement>(e), m_textStyles[e]);
}

// --- Code Insigth ----------------------------------------------------------------------------------

QWidget* TEditorOptionsDialog::buildTemplatesPage()
{
    auto* page = new QWidget;
    page->setObjectName("CodeInsigth");
    auto* layout = new QGridLayout(page);
    // Rows follow m_templates.items by index, up to the first template without a name.
    m_templateList = new QTreeWidget(page);
    m_templateList->setObjectName("lvCodeTemplates");
    m_templateList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description")});
    m_templateList->setRootIsDecorated(false);
    m_templateList->setAccessibleName(QStringLiteral("Code templates"));
    m_templateList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(m_templateList, 0, 0, 4, 1);
    QPushButton* add = namedButton(page, "btnAddTemplate", QStringLiteral("Add"));
    QPushButton* edit = namedButton(page, "btnEditTemplate", QStringLiteral("Edit"));
    QPushButton* del = namedButton(page, "btnDeleteTemplate", QStringLiteral("Delete"));
    layout->addWidget(add, 0, 1);
    layout->addWidget(edit, 1, 1);
    layout->addWidget(del, 2, 1);
    auto* note1 = new QLabel(QStringLiteral("Use Ctrl+J to invoke Code Templates"), page);
    note1->setObjectName("lblCtrlJ");
    layout->addWidget(note1, 4, 0, 1, 2);
    // Edits the code of the template that m_shownTemplate points at; the textChanged slot below
    // writes each change back.
    m_templateCode = new CodeEditor(page);
    m_templateCode->setObjectName("CodeTemplateCode");
    m_templateCode->setAccessibleName(QStringLiteral("Template code"));
    m_templateCode->setMarginWidth(1, 0);
    layout->addWidget(m_templateCode, 5, 0, 1, 2);
    auto* note2 = new QLabel(QStringLiteral("Note : Use Ctrl+J to invoke Code Templates"), page);
    note2->setObjectName("lblNoteCtrlJ");
    layout->addWidget(note2, 6, 0, 1, 2);
    layout->setRowStretch(5, 1);

    connect(add, &QPushButton::clicked, this, &TEditorOptionsDialog::addTemplate);
    connect(edit, &QPushButton::clicked, this, &TEditorOptionsDialog::editTemplate);
    connect(del, &QPushButton::clicked, this, &TEditorOptionsDialog::deleteTemplate);
    // On a change of row, the code of the template that was shown is stored first and then the new
    // row is shown. During deletion and row rebuilds, m_deleting skips both steps.
    connect(m_templateList, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_deleting)
            return;
        storeTemplateCode(); // leaving a row keeps its code
        showTemplate(m_templateList->currentIndex().row());
    });
    // The user's edits go straight into the template, but text set by showTemplate does not, since
    // m_showingTemplate is true then.
    connect(m_templateCode, &QsciScintilla::textChanged, this, [this] {
        if (!m_showingTemplate && !m_deleting)
            storeTemplateCode();
    });
    return page;
}

void TEditorOptionsDialog::refreshTemplateRows()
{
    // Restores the earlier value rather than clearing it, so a caller that had already set
    // m_deleting keeps its guard.
    const bool was = m_deleting;
    m_deleting = true; // no code is stored while the rows are rebuilt
    m_templateList->clear();
    for (const CodeTemplate& t : m_templates.items) {
        if (t.name.isEmpty())
            break; // rows end at the first template without a name
        m_templateList->addTopLevelItem(new QTreeWidgetItem({t.name, t.description}));
    }
    m_deleting = was;
}

void TEditorOptionsDialog::selectTemplateByName(const QString& name)
{
    // When two templates share a name the first row wins; a name with no row selects nothing.
    for (int i = 0; i < m_templateList->topLevelItemCount(); ++i) {
        if (m_templateList->topLevelItem(i)->text(0) == name) {
            m_templateList->setCurrentItem(m_templateList->topLevelItem(i));
            m_templateList->scrollToItem(m_templateList->topLevelItem(i));
            return;
        }
    }
}

void TEditorOptionsDialog::showTemplate(int row)
{
    m_showingTemplate = true;
    // A row outside m_templates.items shows an empty editor and leaves no template shown, so
    // storeTemplateCode then does nothing.
    m_shownTemplate = row >= 0 && row < m_templates.items.size() ? row : -1;
    // Code is kept with '\n' between lines, and storeTemplateCode joins it back the same way.
    m_templateCode->setLines(m_shownTemplate < 0
                                 ? QStringList{}
                                 : m_templates.items[m_shownTemplate].code.split(QLatin1Char('\n')));
    m_showingTemplate = false;
}

void TEditorOptionsDialog::storeTemplateCode()
{
    // There is nothing to store when no template is shown, for example after m_shownTemplate was
    // reset to -1.
    if (m_shownTemplate < 0 || m_shownTemplate >= m_templates.items.size())
        return;
    m_templates.items[m_shownTemplate].code = m_templateCode->lines().join(QLatin1Char('\n'));
}

void TEditorOptionsDialog::addTemplate()
{
    TCodeTempEditor dlg(this);
    dlg.setWindowTitle(QString::fromStdString(platform::GetLangString("SNEWCODETEMP")));
    if (m_ui.execDialog(dlg) != QDialog::Accepted)
        return;
    const QString name = dlg.nameEdit()->text();
    // An empty name adds nothing, since a template without a name would end the list of rows.
    if (name.isEmpty())
        return;
    // Stores the code of the shown template before the rows are rebuilt.
    storeTemplateCode();
    // The new template goes at the end, with empty code.
    m_templates.items.append({name, dlg.descriptionEdit()->text(), QString()});
    refreshTemplateRows();
    // Reset so that selecting the new row stores nothing into the index shown before; that code
    // was already stored above.
    m_shownTemplate = -1;
    selectTemplateByName(name);
}

void TEditorOptionsDialog::editTemplate()
{
    const int row = m_templateList->currentIndex().row();
    if (row < 0 || row >= m_templates.items.size())
        return;
    // Stores the shown code first, since the rows are rebuilt below.
    storeTemplateCode();
    TCodeTempEditor dlg(this);
    dlg.setWindowTitle(QString::fromStdString(platform::GetLangString("SRENCODETEMP")));
    dlg.nameEdit()->setText(m_templates.items[row].name);
    dlg.descriptionEdit()->setText(m_templates.items[row].description);
    if (m_ui.execDialog(dlg) != QDialog::Accepted)
        return;
    // Name and description change in place; the code stays as it was.
    m_templates.items[row].name = dlg.nameEdit()->text();
    m_templates.items[row].description = dlg.descriptionEdit()->text();
    refreshTemplateRows();
    m_shownTemplate = -1;
    selectTemplateByName(m_templates.items[row].name);
    m_templates = CodeTemplateList::parse(m_templates.toText()); // read again as the file will be
}

void TEditorOptionsDialog::deleteTemplate()
{
    const int row = m_templateList->currentIndex().row();
    if (row < 0 || row >= m_templates.items.size())
        return;
    // Stores the code of the row being left before the list changes.
    storeTemplateCode();
    m_deleting = true;
    // With m_deleting set, moving to row 0 runs no slot. showTemplate(0) then points
    // m_shownTemplate at row 0 rather than at an index that shifts when the row is removed.
    m_templateList->setCurrentItem(m_templateList->topLevelItem(0));
    showTemplate(0);
    // Removes the template and its row at the same index, so rows and items stay aligned.
    m_templates.items.removeAt(row);
    delete m_templateList->takeTopLevelItem(row);
    m_deleting = false;
    // Shows whichever row the list made current after the removal; m_deleting is already cleared,
    // so edits are stored again.
    showTemplate(m_templateList->currentIndex().row());
}

// --- Designer --------------------------------------------------------------------------------------

QWidget* TEditorOptionsDialog::buildDesignerPage()
{
    auto* page = new QWidget;
    page->setObjectName("Designer");
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Designer options"), page);
    group->setObjectName("GroupBox1");
    auto* gl = new QGridLayout(group);
    m_showGrid = namedCheck(group, "CheckBox1", QStringLiteral("Display Grid"));
    m_snapToGrid = namedCheck(group, "CheckBox2", QStringLiteral("Snap to grid"));
    auto* sizeLabel = new QLabel(QStringLiteral("Grid Size : "), group);
    sizeLabel->setObjectName("Label7");
    auto* xLabel = new QLabel(QStringLiteral("&X"), group);
    xLabel->setObjectName("Label8");
    // The range -1..99 allows sizes the grid cannot use; grid() clamps them to 2..32.
    m_gridX = namedSpin(group, "SpinEdit1", -1, 99, QStringLiteral("Grid size X"));
    xLabel->setBuddy(m_gridX);
    auto* yLabel = new QLabel(QStringLiteral("&Y"), group);
    yLabel->setObjectName("Label9");
    m_gridY = namedSpin(group, "SpinEdit2", -1, 99, QStringLiteral("Grid size Y"));
    yLabel->setBuddy(m_gridY);
    gl->addWidget(m_showGrid, 0, 0, 1, 5);
    gl->addWidget(m_snapToGrid, 1, 0, 1, 5);
    gl->addWidget(sizeLabel, 2, 0);
    gl->addWidget(xLabel, 2, 1);
    gl->addWidget(m_gridX, 2, 2);
    gl->addWidget(yLabel, 2, 3);
    gl->addWidget(m_gridY, 2, 4);
    layout->addWidget(group);
    layout->addStretch();
    // The designer reads these two at once.
    connect(m_showGrid, &QCheckBox::clicked, this, [](bool on) { st::ShowGrid.write(on); });
    // Like Display Grid above, this is written on click rather than on OK, so Cancel does not undo
    // it.
    connect(m_snapToGrid, &QCheckBox::clicked, this, [](bool on) { st::SnapToGrid.write(on); });
    return page;
}

DesignerGrid TEditorOptionsDialog::grid() const
{
    DesignerGrid g;
    g.visible = m_showGrid->isChecked();
    g.snap = m_snapToGrid->isChecked();
    // Reads the spin box's text rather than its value. Text that is not a number counts as -1 and
    // so gives 2, and 40 gives 32.
    const auto step = [](const QSpinBox* s) {
        bool ok = false;
        const int n = s->text().trimmed().toInt(&ok);
        return std::clamp(ok ? n : -1, 2, 32);
    };
    g.x = step(m_gridX);
    g.y = step(m_gridY);
    return g;
}

// --- Loading and storing ---------------------------------------------------------------------------

void TEditorOptionsDialog::load(const EditorOptions& options, const CodeTemplateList& templates,
                                const DesignerGrid& grid)
{
    // Fills every page from the options and keeps its own copies, so the caller's options and
    // templates stay untouched until store and runEditorOptions.
    const vcl::Component& c = options.container();
    m_gutterVisible->setChecked(c.boolean("Gutter.Visible"));
    m_lineNumbers->setChecked(c.boolean("Gutter.ShowLineNumbers"));
    // QSpinBox clamps here, so a stored RightEdge of 2000 shows as 1024, and store writes back
    // 1024.
    m_rightEdge->setValue(static_cast<int>(c.integer("RightEdge")));
    m_tabWidth->setValue(static_cast<int>(c.integer("TabWidth")));
    m_lineSpacing->setValue(static_cast<int>(c.integer("ExtraLineSpacing")));
    // The whole Options set is kept. store changes only the three flags shown on this page and
    // writes every other flag back as read.
    m_optionFlags = c.value("Options").elements;
    m_autoIndent->setChecked(hasFlag(m_optionFlags, "eoAutoIndent"));
    m_tabsToSpaces->setChecked(hasFlag(m_optionFlags, "eoTabsToSpaces"));
    m_specialChars->setChecked(hasFlag(m_optionFlags, "eoShowSpecialChars"));

    // An editor with the options applied. Its font, key bindings and text styles are read as
    // applyTo resolves them, instead of parsing the properties again.
    CodeEditor applied;
    options.applyTo(applied);
    m_font = applied.editorFont();
    m_fontButton->setText(QStringLiteral("%1 %2").arg(m_font.family()).arg(m_font.pointSize()));
    // The edge and background colours are read straight from the properties; a negative stored
    // value shows the fallback colour given here.
    m_edgeColor = fromTColor(c.integer("RightEdgeColor"), QColor(0xC0, 0xC0, 0xC0));
    m_backColor = fromTColor(c.integer("Color"), QColor(Qt::white));
    showColor(m_rightEdgeColor, m_edgeColor);
    showColor(m_background, m_backColor);
    // Cleared so that store leaves Font, RightEdgeColor and Color alone unless the user picks
    // anew. This way a stored system colour is not replaced by the RGB value it was shown as.
    m_fontChanged = m_edgeColorChanged = m_backColorChanged = false;

    // Keystrokes: every command with its keys as the options bind them.
    CodeEditor builtIn;
    // m_defaults and m_strokes are built in the same order: one entry per standard command, then
    // the template command. store relies on that order to compare them index by index.
    m_defaults.clear();
    m_strokes.clear();
    for (QsciCommand* cmd : builtIn.standardCommands()->commands()) {
        const int id = static_cast<int>(cmd->command());
        m_defaults.append(builtIn.keysOf(id));
        m_strokes.append(applied.keysOf(id));
    }
    // The template command comes last, as the one row outside QScintilla's standard commands.
    m_defaults.append(builtIn.keysOf(kTemplateCompletionCommand));
    m_strokes.append(applied.keysOf(kTemplateCompletionCommand));
    fillKeyRows();

    for (int e = 0; e < CodeEditor::kTextElementCount; ++e)
        m_textStyles[e] = applied.textStyle(static_cast<CodeEditor::TextElement>(e));
    // The preview uses the chosen font, so the sample looks as the editor will.
    m_colorSample->setEditorFont(m_font.family(), m_font.pointSize());
    // colorElementChanged is also called directly below, because setCurrentRow emits
    // currentRowChanged only when the row actually changes.
    m_elements->setCurrentRow(0);
    colorElementChanged();
    updateColorSample();

    // Copies the templates through their text form, so edits in the dialog do not touch the
    // caller's list.
    m_templates = CodeTemplateList::parse(templates.toText());
    refreshTemplateRows();
    // Reset so that selecting the first row below stores nothing into a stale index before the row
    // is shown.
    m_shownTemplate = -1;
    // Selecting row 0 shows it through the currentItemChanged slot; with no rows, showTemplate(-1)
    // empties the editor instead.
    if (m_templateList->topLevelItemCount() > 0)
        m_templateList->setCurrentItem(m_templateList->topLevelItem(0));
    else
        showTemplate(-1);

    m_showGrid->setChecked(grid.visible);
    m_snapToGrid->setChecked(grid.snap);
    // The grid sizes go in through setValue, within the spin boxes' -1..99 range.
    m_gridX->setValue(grid.x);
    m_gridY->setValue(grid.y);
}

void TEditorOptionsDialog::store(EditorOptions& options) const
{
    // Writes the pages into the container only. applyTo or save must still follow for anything to
    // take effect.
    vcl::Component& c = options.container();
    c.setBoolean("Gutter.Visible", m_gutterVisible->isChecked());
    c.setBoolean("Gutter.ShowLineNumbers", m_lineNumbers->isChecked());
    c.setInteger("RightEdge", m_rightEdge->value());
    c.setInteger("TabWidth", m_tabWidth->value());
    c.setInteger("ExtraLineSpacing", m_lineSpacing->value());
    std::vector<std::string> flags = m_optionFlags;
    setFlag(flags, "eoAutoIndent", m_autoIndent->isChecked());
    setFlag(flags, "eoTabsToSpaces", m_tabsToSpaces->isChecked());
    setFlag(flags, "eoShowSpecialChars", m_specialChars->isChecked());
    // The rewritten set keeps the flags load kept, with each of the three shown flags moved to the
    // end when on.
    c.setValue("Options", vcl::Value::set(flags));
    if (m_fontChanged) {
        c.setText("Font.Name", m_font.family().toStdString());
        c.setInteger("Font.Size", m_font.pointSize());
    }
    if (m_edgeColorChanged)
        c.setInteger("RightEdgeColor", toTColor(m_edgeColor));
    if (m_backColorChanged)
        c.setInteger("Color", toTColor(m_backColor));

    QList<KeyStroke> changed;
    // Only rows that differ from the built-in bindings go into Keystrokes, so a row set back to
    // its defaults drops out of the list. Example: giving Ctrl+D to a command that had no key
    // writes one entry for it.
    for (int i = 0; i < m_strokes.size() && i < m_defaults.size(); ++i) {
        if (m_strokes[i].key != m_defaults[i].key || m_strokes[i].key2 != m_defaults[i].key2)
            changed.append(m_strokes[i]);
    }
    writeKeystrokes(c, changed);
    addTemplateCompletionKey(c); // as reading the options does

    // Every element's colours and style are written, with kClNone for any colour that is not set.
    for (int e = 0; e < CodeEditor::kTextElementCount; ++e) {
        const std::string attr = std::string("Highlighter.") + highlighterAttributeName(e) + ".";
        const CodeEditor::TextStyle& s = m_textStyles[e];
        c.setInteger(attr + "Foreground", toTColor(s.foreground));
        c.setInteger(attr + "Background", toTColor(s.background));
        std::vector<std::string> style;
        if (s.bold)
            style.emplace_back("fsBold");
        if (s.italic)
            style.emplace_back("fsItalic");
        if (s.underline)
            style.emplace_back("fsUnderline");
        c.setValue(attr + "Style", vcl::Value::set(style));
    }
}

// An invalid colour leaves the pages as they are. Otherwise each page gets that Window colour and
// fills its background with it.
void TEditorOptionsDialog::setThemeColor(const QColor& color)
{
    if (!color.isValid())
        return;
    for (int i = 0; i < m_pages->count(); ++i) {
        QWidget* page = m_pages->widget(i);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, color);
        page->setPalette(pal);
        page->setAutoFillBackground(true);
    }
}

// Loads the dialog, runs it, then stores into options, applies them to the editor, saves the
// templates, reloads them and passes on the grid. On Cancel it returns false, and only the show
// and snap settings already written on click have changed. Editor.opt is not written here.
bool runEditorOptions(EditorUi& ui, CodeEditor& editor, EditorOptions& options,
                      CodeTemplateCompletion& templates, const std::filesystem::path& installDir,
                      const std::function<void(const DesignerGrid&)>& applyGrid, QWidget* parent)
{
    TEditorOptionsDialog dialog(ui, parent);
    // The grid is read fresh from the settings each time the dialog opens.
    dialog.load(options, templates.templates(), DesignerGrid::read());
    if (ui.execDialog(dialog) != QDialog::Accepted)
        return false;
    dialog.store(options);
    // Only the editor passed in gets the new options here.
    options.applyTo(editor);
    dialog.templates().save(codeTemplatesWritePath(installDir)); // a failure keeps the old file
    // The templates are reloaded from the read path, so completion uses what the files hold after
    // the save rather than the dialog's copy.
    templates.setTemplates(CodeTemplateList::load(codeTemplatesReadPath(installDir)));
    // applyGrid may be empty. The sizes it receives are already clamped to 2..32 by grid().
    if (applyGrid)
        applyGrid(dialog.grid());
    return true;
}

} // namespace editor
