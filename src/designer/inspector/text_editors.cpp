// The string list editor and the rich text editor in their common frame.
#include "designer/inspector/text_editors.h"

#include "components/rich_text.h"
#include "designer/inspector/color_palette.h"
#include "platform/text_encoding.h"
#include "platform/whole_file.h"
#include "tools/tools_ui.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace designer::inspector {

namespace {

// Upper bound of 16 MiB, passed to readWholeFileOrThrow by open() for both editors.
constexpr std::size_t kMaxFile = 16 * 1024 * 1024;

// Creates a command action owned by the dialog. SP_CustomBase stands for no icon, and a null bar
// means the action lives only in the dialog and the context menu.
QAction* makeAction(QWidget* owner, QToolBar* bar, const char* name, const QString& caption,
                    const QKeySequence& key, QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    // Limits the shortcut to this dialog and its children, so F2, F3 and the edit keys fire only
    // while focus is inside it.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    if (icon != QStyle::SP_CustomBase)
        a->setIcon(owner->style()->standardIcon(icon));
    // Adding the action to the owner is what makes the shortcut work for actions that have no tool
    // bar button, such as Select All.
    owner->addAction(a);
    if (bar)
        bar->addAction(a);
    return a;
}

std::vector<std::string> splitLines(const QString& text)
{
    std::vector<std::string> out;
    // Empty text yields no lines rather than one empty line. "a\n\nb" yields "a", "" and "b".
    if (text.isEmpty())
        return out;
    for (const QString& line : text.split('\n'))
        out.push_back(line.toStdString());
    return out;
}

} // namespace

// ---- TfrmCustomEdit ---------------------------------------------------------------------------------

TfrmCustomEdit::TfrmCustomEdit(tools::ToolsUi& ui, QWidget* parent) : QDialog(parent), m_ui(ui)
{
    auto* layout = new QVBoxLayout(this);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("ToolBar1");
    m_toolBar->setIconSize(QSize(16, 16));
    layout->addWidget(m_toolBar);
    m_open = makeAction(this, m_toolBar, "FileOpen1", "&Open...", QKeySequence(Qt::Key_F3),
                        QStyle::SP_DialogOpenButton);
    m_save = makeAction(this, m_toolBar, "FileSave1", "&Save", QKeySequence(Qt::Key_F2),
                        QStyle::SP_DialogSaveButton);
    m_toolBar->addSeparator();
    m_undo = makeAction(this, m_toolBar, "EditUndo1", "&Undo", QKeySequence::Undo, QStyle::SP_ArrowBack);
    m_cut = makeAction(this, m_toolBar, "EditCut1", "Cu&t", QKeySequence::Cut);
    m_copy = makeAction(this, m_toolBar, "EditCopy1", "&Copy", QKeySequence::Copy);
    m_paste = makeAction(this, m_toolBar, "EditPaste1", "&Paste", QKeySequence::Paste);
    m_selectAll = makeAction(this, nullptr, "EditSelectAll1", "Select &All", QKeySequence::SelectAll);
    m_delete = makeAction(this, nullptr, "EditDelete1", "&Delete", QKeySequence());
    connect(m_open, &QAction::triggered, this, &TfrmCustomEdit::open);
    connect(m_save, &QAction::triggered, this, &TfrmCustomEdit::save);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
    m_ok->setObjectName("OKBtn");
    m_cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    m_cancel->setObjectName("CancelBtn");
    QPushButton* help = buttons->addButton("Help", QDialogButtonBox::HelpRole);
    help->setObjectName("HelpBtn");
    // With no auto-default button, a plain Enter reaches the editor as a line break; keyPressEvent
    // makes Ctrl+Enter the key that accepts.
    for (QPushButton* b : {m_ok, m_cancel, help})
        b->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_ui.showHelpTopic(39); });
    layout->addWidget(buttons);
    resize(520, 380);
}

// Must run from the derived constructor after its editor exists, because the updateActions call at
// the end asks the derived isEmpty().
void TfrmCustomEdit::setEditor(QWidget* editor)
{
    m_editor = editor;
    // Above the buttons, below the tool bars.
    auto* box = static_cast<QVBoxLayout*>(layout());
    // The button box is the last layout item, so count() - 1 puts the editor just before it. In
    // the rich editor the second tool bar is already at index 1. The stretch of 1 gives the editor
    // all spare height.
    box->insertWidget(box->count() - 1, editor, 1);
    editor->setFocus();
    // Both QPlainTextEdit and QTextEdit have undo, cut, copy, paste and selectAll slots, so one
    // name-based call serves either editor. Using the editor as context ends these connections
    // with it.
    auto call = [editor](const char* method) { QMetaObject::invokeMethod(editor, method); };
    connect(m_undo, &QAction::triggered, editor, [call] { call("undo"); });
    connect(m_cut, &QAction::triggered, editor, [call] { call("cut"); });
    connect(m_copy, &QAction::triggered, editor, [call] { call("copy"); });
    connect(m_paste, &QAction::triggered, editor, [call] { call("paste"); });
    connect(m_selectAll, &QAction::triggered, editor, [call] { call("selectAll"); });
    // Neither editor class has a delete slot, so the selection is removed through a cursor cast to
    // the concrete type.
    connect(m_delete, &QAction::triggered, editor, [editor] {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
            plain->textCursor().removeSelectedText();
        else if (auto* rich = qobject_cast<QTextEdit*>(editor))
            rich->textCursor().removeSelectedText();
    });
    // The menu of the text itself carries the same commands.
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, [this, editor](const QPoint& at) {
        // Reuses the dialog's own actions, so their enabled state, such as Save when the text is
        // empty, is the same in the menu and on the tool bar.
        QMenu menu(this);
        menu.addActions({m_open, m_save});
        menu.addSeparator();
        menu.addActions({m_undo, m_cut, m_copy, m_paste, m_delete});
        menu.addSeparator();
        menu.addAction(m_selectAll);
        menu.exec(editor->mapToGlobal(at));
    });
    updateActions();
}

void TfrmCustomEdit::updateActions()
{
    // Save is the only action whose state depends on the text; it is off while the document has no
    // characters.
    m_save->setEnabled(!isEmpty());
}

void TfrmCustomEdit::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Return or Ctrl+Enter accepts the dialog from anywhere inside it, since plain Enter is
    // left to the editor.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ControlModifier)) {
        accept();
        return;
    }
    // Esc does not close the dialog; it only moves focus to Cancel, and the dialog stays open
    // until Cancel is pressed.
    if (event->key() == Qt::Key_Escape) {
        m_cancel->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmCustomEdit::open()
{
    const QString path = m_ui.openFileName({"Open Text...", fileFilter(), fileSuffix(), QString()});
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    // When the read throws, loadFile is not called and the editor keeps its text. Either way Save
    // is re-enabled or disabled afterwards.
    try {
        loadFile(platform::readWholeFileOrThrow(path.toStdString(), kMaxFile));
    } catch (const std::exception& e) {
        m_ui.message(QString::fromStdString(e.what()), tools::text("SError", "Error"), tools::Icon::Error);
    }
    updateActions();
}

void TfrmCustomEdit::save()
{
    // Besides the disabled Save action, this also stops a direct call from writing an empty file.
    if (isEmpty())
        return;
    const QString path = m_ui.saveFileName({"Save Text...", fileFilter(), fileSuffix(), QString()});
    if (path.isEmpty())
        return;
    std::string error;
    // The write reports failure through the returned flag and the error string rather than by
    // throwing.
    if (!platform::writeFileAtomically(path.toStdString(), fileBytes(), &error))
        m_ui.message(QString::fromStdString(error), tools::text("SError", "Error"), tools::Icon::Error);
}

// ---- TfrmStringsEdit --------------------------------------------------------------------------------

TfrmStringsEdit::TfrmStringsEdit(tools::ToolsUi& ui, QWidget* parent) : TfrmCustomEdit(ui, parent)
{
    setObjectName("frmStringsEdit");
    setWindowTitle(tools::text("STEXTEDITOR"));
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName("Memo1");
    m_memo->setAccessibleName("Lines");
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setTabChangesFocus(true);
    setEditor(m_memo);
    // Any edit re-runs updateActions, so Save follows the memo's emptiness as the user types.
    connect(m_memo, &QPlainTextEdit::textChanged, this, &TfrmStringsEdit::updateActions);
}

void TfrmStringsEdit::setLines(const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& l : lines)
        text << QString::fromStdString(l);
    // Lines are joined with LF only; for example "a" and "b" show as "a\nb".
    m_memo->setPlainText(text.join('\n'));
    updateActions();
}

std::vector<std::string> TfrmStringsEdit::lines() const
{
    // A last line break ends the last line; it adds no empty line.
    QString text = m_memo->toPlainText();
    // Only one trailing LF is dropped: "a\nb\n" gives "a" and "b", "a\n\n" gives "a" and "", and
    // "\n" gives no lines.
    if (text.endsWith('\n'))
        text.chop(1);
    return splitLines(text);
}

bool TfrmStringsEdit::isEmpty() const
{
    // True only when the document holds no characters; a lone line break already counts as
    // content.
    return m_memo->document()->isEmpty();
}

void TfrmStringsEdit::loadFile(const std::string& bytes)
{
    // Files that are not valid UTF-8 are converted from the ANSI code page, and CR LF pairs become
    // LF before they reach the memo.
    const std::string utf8 = platform::isValidUtf8(bytes) ? bytes : platform::ansiToUtf8(bytes);
    QString text = QString::fromStdString(utf8);
    text.replace("\r\n", "\n");
    m_memo->setPlainText(text);
}

std::string TfrmStringsEdit::fileBytes() const
{
    std::string out;
    // Every line, the last one included, is followed by CR LF, so "a" and "b" are written as
    // "a\r\nb\r\n".
    for (const std::string& line : lines())
        out += line + "\r\n";
    return out;
}

QString TfrmStringsEdit::fileFilter() const
{
    return tools::qtFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*");
}

QString TfrmStringsEdit::fileSuffix() const
{
    return "txt";
}

// ---- TfrmRichEdit -----------------------------------------------------------------------------------

TfrmRichEdit::TfrmRichEdit(tools::ToolsUi& ui, ColorBox::ColorChooser chooser, QWidget* parent)
    : TfrmCustomEdit(ui, parent), m_chooser(std::move(chooser))
{
    setObjectName("frmRichEdit");
    setWindowTitle(tools::text("RTEXTEDITOR"));
    m_edit = new QTextEdit(this);
    m_edit->setObjectName("RichEdit1");
    m_edit->setAccessibleName("Rich text");
    m_edit->setAcceptRichText(false); // pasted text takes the format at the caret
    m_edit->setTabChangesFocus(true);

    // The formatting has a tool bar of its own, below the file and edit commands.
    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar2");
    // The formatting bar copies the 16-pixel icon size of the file and edit bar, then is inserted
    // at index 1, directly under it.
    bar->setIconSize(toolBar()->iconSize());
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, bar);
    // Every formatting toggle is a checkable action made by makeAction, so it gets the same
    // shortcut context and dialog ownership as the file and edit commands.
    auto toggle = [&](const char* name, const QString& caption, const QKeySequence& key) {
        QAction* a = makeAction(this, bar, name, caption, key);
        a->setCheckable(true);
        return a;
    };
    m_bold = toggle("Bold1", "&Bold", QKeySequence::Bold);
    m_italic = toggle("Italic1", "&Italic", QKeySequence::Italic);
    m_underline = toggle("Underline1", "&Underline", QKeySequence::Underline);
    m_strike = toggle("StrikeOut1", "Stri&ke out", QKeySequence());
    // Each style button shows its letter in its own style (a bold B, an italic I, and so on) as
    // the bar shows text only.
    for (QAction* a : {m_bold, m_italic, m_underline, m_strike}) {
        QFont f = font();
        f.setBold(a == m_bold);
        f.setItalic(a == m_italic);
        f.setUnderline(a == m_underline);
        f.setStrikeOut(a == m_strike);
        a->setFont(f);
        a->setIconText(a == m_bold ? "B" : a == m_italic ? "I" : a == m_underline ? "U" : "S");
    }
    bar->addSeparator();
    // The group makes the three alignment actions exclusive, so checking one unchecks the others.
    // Bullets stays outside the group.
    auto* align = new QActionGroup(this);
    m_left = toggle("AlignLeft1", "Align &Left", QKeySequence());
    m_center = toggle("AlignCenter1", "&Center", QKeySequence());
    m_right = toggle("AlignRight1", "Align &Right", QKeySequence());
    m_left->setIconText("L");
    m_center->setIconText("C");
    m_right->setIconText("R");
    for (QAction* a : {m_left, m_center, m_right})
        align->addAction(a);
    m_bullets = toggle("Bullets1", "&Bullets", QKeySequence());
    m_bullets->setIconText(QString(QChar(0x2022)));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addSeparator();
    QAction* fontDialog = makeAction(this, bar, "Font1", "&Font...", QKeySequence());
    fontDialog->setIconText("Font...");
    m_family = new QFontComboBox(bar);
    m_family->setObjectName("FontName");
    m_family->setAccessibleName("Font name");
    m_family->setMaximumWidth(150);
    bar->addWidget(m_family);
    m_size = new QComboBox(bar);
    m_size->setObjectName("FontSize");
    m_size->setAccessibleName("Font size");
    // Editable, so sizes other than the listed ones can be typed and are applied on activation.
    m_size->setEditable(true);
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_size->addItem(QString::number(s));
    bar->addWidget(m_size);

    m_color = new QToolButton(bar);
    m_color->setObjectName("ColorBtn");
    m_color->setText("Color");
    m_color->setAccessibleName("Text color");
    m_color->setPopupMode(QToolButton::InstantPopup);
    auto* colorMenu = new QMenu(m_color);
    colorMenu->setObjectName("ColorMenu");
    QAction* defaultColor = colorMenu->addAction("&Default Color");
    defaultColor->setObjectName("DefaultColor1");
    auto* paletteAction = new QWidgetAction(colorMenu);
    auto* palette = new ColorPalette(colorMenu);
    paletteAction->setDefaultWidget(palette);
    colorMenu->addAction(paletteAction);
    QAction* more = colorMenu->addAction("&More Colors...");
    more->setObjectName("MoreColors1");
    m_color->setMenu(colorMenu);
    bar->addWidget(m_color);

    connect(m_bold, &QAction::triggered, this, &TfrmRichEdit::setBold);
    connect(m_italic, &QAction::triggered, this, &TfrmRichEdit::setItalic);
    connect(m_underline, &QAction::triggered, this, &TfrmRichEdit::setUnderline);
    connect(m_strike, &QAction::triggered, this, &TfrmRichEdit::setStrikeOut);
    connect(m_left, &QAction::triggered, this, [this] { setAlignment(Qt::AlignLeft); });
    connect(m_center, &QAction::triggered, this, [this] { setAlignment(Qt::AlignHCenter); });
    connect(m_right, &QAction::triggered, this, [this] { setAlignment(Qt::AlignRight); });
    connect(m_bullets, &QAction::triggered, this, &TfrmRichEdit::setBullets);
    connect(fontDialog, &QAction::triggered, this, &TfrmRichEdit::chooseFont);
    connect(m_family, &QFontComboBox::textActivated, this, &TfrmRichEdit::setFontFamily);
    connect(m_size, &QComboBox::textActivated, this, [this](const QString& t) {
        // Text that is not a number, or lies outside the range above 0 up to 1638, is ignored.
        // "10.5" applies 10.5 points, while "0" or "abc" changes nothing.
        bool ok = false;
        const double points = t.toDouble(&ok);
        if (ok && points > 0 && points <= 1638)
            setFontSize(points);
    });
    // An invalid QColor asks setTextColor to drop the colour from the format instead of setting
    // one.
    connect(defaultColor, &QAction::triggered, this, [this, colorMenu] {
        colorMenu->close();
        setTextColor(QColor());
    });
    // The picked value goes through paintColor to become the QColor that is applied. The pop-up is
    // closed first.
    connect(palette, &ColorPalette::colorPicked, this, [this, colorMenu](std::int64_t c) {
        colorMenu->close();
        setTextColor(paintColor(c));
    });
    connect(more, &QAction::triggered, this, [this] {
        // The chooser starts from the current text colour, and c is applied only after the
        // chooser, when one is set, returns true.
        QColor c = m_edit->textColor();
        if (m_chooser && m_chooser(c))
            setTextColor(c);
    });
    // Both signals refresh the toolbar, so the toggles, font boxes and size follow the caret and
    // the selection.
    connect(m_edit, &QTextEdit::currentCharFormatChanged, this, &TfrmRichEdit::showFormat);
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &TfrmRichEdit::showFormat);
    connect(m_edit, &QTextEdit::textChanged, this, &TfrmRichEdit::updateActions);
    setEditor(m_edit);
    resize(640, 420);
}

void TfrmRichEdit::setRichText(const std::string& rtf)
{
    components::readRtf(rtf, *m_edit->document());
    // Marks the freshly read document as unmodified, then brings the toolbar and Save in line with
    // the new content.
    m_edit->document()->setModified(false);
    showFormat();
    updateActions();
}

std::string TfrmRichEdit::richText() const
{
    return components::writeRtf(*m_edit->document());
}

void TfrmRichEdit::mergeFormat(const QTextCharFormat& format)
{
    // Works on a copy of the caret cursor, so the visible selection stays as it is.
    QTextCursor cursor = m_edit->textCursor();
    // With no selection, the change covers the word under the caret; with the caret inside
    // "hello", Bold makes the whole word bold.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    // Also merges into the typing format, so characters typed next at the caret get the change
    // too.
    m_edit->mergeCurrentCharFormat(format);
}

void TfrmRichEdit::setBold(bool on)
{
    QTextCharFormat f;
    // Turning bold off sets Normal weight explicitly rather than leaving the weight out of the
    // format.
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
}

void TfrmRichEdit::setItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
}

void TfrmRichEdit::setUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
}

void TfrmRichEdit::setStrikeOut(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeFormat(f);
}

void TfrmRichEdit::setAlignment(Qt::Alignment alignment)
{
    // AlignAbsolute keeps left and right from being mirrored in a right-to-left layout.
    m_edit->setAlignment(alignment | Qt::AlignAbsolute);
    // Changing the block alignment moves neither the caret nor the character format, so the
    // toggles are refreshed here.
    showFormat();
}

void TfrmRichEdit::setBullets(bool on)
{
    QTextCursor cursor = m_edit->textCursor();
    // The edit block makes adding or removing the bullet one undo step.
    cursor.beginEditBlock();
    if (on) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        cursor.createList(list);
    } else if (QTextList* list = cursor.currentList()) {
        const QTextBlock block = cursor.block();
        list->remove(block);
        QTextBlockFormat plain = block.blockFormat();
        // Resets the indent of the block that left the list to 0 so it is no longer indented.
        plain.setIndent(0);
        cursor.setBlockFormat(plain);
    }
    cursor.endEditBlock();
    showFormat();
}

void TfrmRichEdit::setFontFamily(const QString& family)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    mergeFormat(f);
}

void TfrmRichEdit::setFontSize(double points)
{
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeFormat(f);
}

void TfrmRichEdit::setTextColor(const QColor& color)
{
    QTextCharFormat f;
    if (color.isValid()) {
        f.setForeground(color);
        mergeFormat(f);
        return;
    }
    // The default colour: the format carries no colour of its own.
    QTextCursor cursor = m_edit->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    // mergeCharFormat can only add properties, so the colour is removed by replacing the whole
    // format with one whose foreground is cleared.
    QTextCharFormat current = cursor.charFormat();
    current.clearForeground();
    cursor.setCharFormat(current);
    // The typing format loses its colour as well, so text typed next uses the default colour.
    QTextCharFormat typing = m_edit->currentCharFormat();
    typing.clearForeground();
    m_edit->setCurrentCharFormat(typing);
}

void TfrmRichEdit::chooseFont()
{
    QFont f = m_edit->currentFont();
    if (!m_ui.chooseFont(f))
        return;
    QTextCharFormat format;
    // Takes only the properties the chosen font specifies, then sets family, size, weight and
    // styles explicitly. A chosen regular font therefore turns bold off.
    format.setFont(f, QTextCharFormat::FontPropertiesSpecifiedOnly);
    format.setFontFamilies({f.family()});
    // A font sized in pixels reports no positive point size, and then the current size is kept.
    if (f.pointSizeF() > 0)
        format.setFontPointSize(f.pointSizeF());
    format.setFontWeight(f.bold() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(f.italic());
    format.setFontUnderline(f.underline());
    format.setFontStrikeOut(f.strikeOut());
    mergeFormat(format);
}

void TfrmRichEdit::showFormat()
{
    const QTextCharFormat f = m_edit->currentCharFormat();
    // Any weight from Bold upward, for instance Black, shows the bold toggle as checked.
    m_bold->setChecked(f.fontWeight() >= QFont::Bold);
    m_italic->setChecked(f.fontItalic());
    m_underline->setChecked(f.fontUnderline());
    m_strike->setChecked(f.fontStrikeOut());
    const Qt::Alignment a = m_edit->alignment();
    m_center->setChecked(a & Qt::AlignHCenter);
    m_right->setChecked(a & Qt::AlignRight);
    // Left is checked whenever neither centre nor right is set; justified text, for example, shows
    // as left.
    m_left->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight)));
    m_bullets->setChecked(m_edit->textCursor().currentList() != nullptr);
    const QFont font = m_edit->currentFont();
    // Blocks the combo's signals while it follows the caret's font.
    m_family->blockSignals(true);
    m_family->setCurrentFont(font);
    m_family->blockSignals(false);
    // A format without its own size (0) shows the size of the caret's font instead.
    const double points = f.fontPointSize() > 0 ? f.fontPointSize() : font.pointSizeF();
    m_size->setCurrentText(QString::number(points));
}

bool TfrmRichEdit::isEmpty() const
{
    // True only when the document holds no characters.
    return m_edit->document()->isEmpty();
}

void TfrmRichEdit::loadFile(const std::string& bytes)
{
    // Text is passed to readRtf without any encoding check; open() updates Save afterwards.
    components::readRtf(bytes, *m_edit->document());
}

std::string TfrmRichEdit::fileBytes() const
{
    // Saving writes the same RTF that richText() gives back to the caller.
    return richText();
}

QString TfrmRichEdit::fileFilter() const
{
    return tools::qtFilter("Rich text files (*.rtf)|*.rtf|Text files (*.txt)|*.txt|All files (*.*)|*.*");
}

QString TfrmRichEdit::fileSuffix() const
{
    return "rtf";
}

} // namespace designer::inspector
