// Editor.opt: read and written with the component model's text form.
#include "editor/editor_options.h"

#include "editor/code_editor.h"
#include "editor/editor_keys.h"
#include "platform/system_folders.h"
#include "platform/whole_file.h"
#include "vcl/class_registry.h"
#include "vcl/component.h"
#include "vcl/form_stream.h"
#include "vcl/text_form.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

// Size limit passed to readWholeFile for Editor.opt: 4 << 20 = 4,194,304 bytes.
constexpr std::size_t kMaxFileBytes = 4u << 20;

// Options used when there is no file: a container of the class that load expects, with
// Gutter.ShowLineNumbers set. The constructor then adds the Ctrl+J binding.
std::unique_ptr<vcl::Component> builtIn()
{
    auto c = vcl::Component::create("TSynEditorOptionsContainer");
    c->setName("SynEditOptions");
    c->setBoolean("Gutter.ShowLineNumbers", true);
    return c;
}

// A stored colour equal to this value becomes an invalid QColor, meaning no colour is set.
constexpr std::int64_t kClNone = 0x1FFFFFFF;

// Stored colours hold red in the low byte, then green, then blue. So 0x0000FF is pure red and
// 0xC0C0C0 is a light grey.
QColor colorOf(std::int64_t v, const QColor& systemColor)
{
    if (v == kClNone)
        return QColor();
    // Negative values are the system's colours, which this editor takes from its own palette.
    if (v < 0)
        return systemColor;
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

bool has(const std::vector<std::string>& set, const char* element)
{
    for (const std::string& e : set) {
        if (e == element)
            return true;
    }
    return false;
}

} // namespace

// The built-in options carry the Ctrl+J binding just as loaded ones do, so save always has it to
// strip.
EditorOptions::EditorOptions() : m_container(builtIn())
{
    addTemplateCompletionKey(*m_container);
}
EditorOptions::~EditorOptions() = default;
EditorOptions::EditorOptions(EditorOptions&&) noexcept = default;
EditorOptions& EditorOptions::operator=(EditorOptions&&) noexcept = default;

// Starts from the built-in options and replaces the container only after the whole file has
// parsed. A failure part way through therefore leaves the built-in container in place.
EditorOptions EditorOptions::load(const fs::path& file)
{
    EditorOptions options;
    try {
        const auto text = platform::readWholeFile(file, kMaxFileBytes);
        // When readWholeFile gives no text, the built-in options are returned unchanged.
        if (!text)
            return options;
        // The text is parsed with TSynEditorOptionsContainer as the expected class of the root
        // object.
        auto root = vcl::readComponentStream(vcl::textToComponentStream(*text),
                                             &vcl::classes().classNamed("TSynEditorOptionsContainer"));
        addTemplateCompletionKey(*root);
        options.m_container = std::move(root);
    } catch (...) {
        // An unreadable file leaves the built-in options.
    }
    return options;
}

bool EditorOptions::save(const fs::path& file)
{
    // The bindings are taken before anything changes, so the in-memory container can get its
    // Ctrl+J entry back after writing, both on success and on any exception.
    const QList<KeyStroke> strokes = readKeystrokes(*m_container);
    try {
        std::error_code ec;
        // An error creating the folder is not reported here; only writeFileAtomically's result
        // decides what save returns.
        fs::create_directories(file.parent_path(), ec);
        removeTemplateCompletionKey(*m_container);
        const std::string text = vcl::componentStreamToText(vcl::writeComponentStream(*m_container));
        // Restored before the file write, so the container keeps the Ctrl+J binding whether or not
        // the write succeeds.
        writeKeystrokes(*m_container, strokes);
        return platform::writeFileAtomically(file, text);
    } catch (...) {
        writeKeystrokes(*m_container, strokes);
        return false;
    }
}

void EditorOptions::applyTo(CodeEditor& editor) const
{
    const vcl::Component& c = *m_container;
    try {
        // Font sizes outside 1..199 fall back to 10 points.
        const auto size = c.integer("Font.Size");
        editor.setEditorFont(QString::fromStdString(c.text("Font.Name")),
                             size > 0 && size < 200 ? static_cast<int>(size) : 10);

        const auto tab = c.integer("TabWidth");
        if (tab > 0 && tab <= 32)
            editor.setTabWidth(static_cast<int>(tab));
        // Options is a set value in which a flag counts as on only when present. For example, a
        // set without eoTabsToSpaces gives indentation with tabs.
        const std::vector<std::string> flags = c.value("Options").elements;
        editor.setAutoIndent(has(flags, "eoAutoIndent"));
        editor.setIndentationsUseTabs(!has(flags, "eoTabsToSpaces"));

        const bool gutter = c.boolean("Gutter.Visible");
        // Line numbers also need a visible gutter: with Gutter.Visible false they stay hidden
        // whatever ShowLineNumbers says.
        const bool numbers = gutter && c.boolean("Gutter.ShowLineNumbers");
        editor.setMarginLineNumbers(0, numbers);
        // When numbers show, the margin is sized to fit five digits. Otherwise it is 16 pixels for
        // a visible gutter and 0 for a hidden one.
        if (numbers)
            editor.setMarginWidth(0, QStringLiteral("00000"));
        else
            editor.setMarginWidth(0, gutter ? 16 : 0);
        const auto edge = c.integer("RightEdge");
        // A RightEdge of 0 or less turns the edge off. A column of 10000 or more turns it on but
        // keeps the editor's previous column.
        editor.setEdgeMode(edge > 0 ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
        if (edge > 0 && edge < 10000)
            editor.setEdgeColumn(static_cast<int>(edge));
        // Negative stored values use the fallback given in each call: light grey for the edge,
        // white for the background, and the palette's highlight colours for the selection.
        editor.setEdgeColor(colorOf(c.integer("RightEdgeColor"), QColor(0xC0, 0xC0, 0xC0)));
        editor.setBackgroundColor(colorOf(c.integer("Color"), QColor(Qt::white)));
        editor.setSelectionBackgroundColor(
            colorOf(c.integer("SelectedColor.Background"), editor.palette().color(QPalette::Highlight)));
        editor.setSelectionForegroundColor(colorOf(c.integer("SelectedColor.Foreground"),
                                                   editor.palette().color(QPalette::HighlightedText)));
        // Only spacing in 0..39 is applied, the same range as the dialog's Extra lines spin box.
        const auto spacing = c.integer("ExtraLineSpacing");
        if (spacing >= 0 && spacing < 40)
            editor.setExtraDescent(static_cast<int>(spacing));
        editor.setWhitespaceVisibility(has(flags, "eoShowSpecialChars") ? QsciScintilla::WsVisible
                                                                        : QsciScintilla::WsInvisible);
        // Reads keys such as Highlighter.CommentAttri.Foreground for each element. A Style set
        // holding fsBold and fsItalic gives bold italic text.
        for (int e = 0; e < CodeEditor::kTextElementCount; ++e) {
            const std::string attr = std::string("Highlighter.") + highlighterAttributeName(e) + ".";
            CodeEditor::TextStyle st;
            st.foreground = colorOf(c.integer(attr + "Foreground"), QColor());
            st.background = colorOf(c.integer(attr + "Background"), QColor());
            const std::vector<std::string> style = c.value(attr + "Style").elements;
            st.bold = has(style, "fsBold");
            st.italic = has(style, "fsItalic");
            st.underline = has(style, "fsUnderline");
            editor.setTextStyle(static_cast<CodeEditor::TextElement>(e), st);
        }
        // Key bindings are applied last, from a Keystrokes list that includes the Ctrl+J entry
        // added when the options were built or loaded.
        editor.applyKeystrokes(readKeystrokes(c));
    } catch (...) {
        // A value the editor cannot take leaves the rest as it was.
    }
}

const char* highlighterAttributeName(int textElement)
{
    // The order must match CodeEditor::TextElement, because the element number indexes this array.
    // The dialog's kElementNames follows the same order.
    static const char* const kNames[CodeEditor::kTextElementCount] = {
        "AsmAttri", "CommentAttri", "DirectiveAttri", "IdentifierAttri",
        "KeyAttri", "NumberAttri",  "StringAttri",    "SymbolAttri"};
    return textElement >= 0 && textElement < CodeEditor::kTextElementCount ? kNames[textElement] : "";
}

fs::path editorOptionsReadPath(const fs::path& installDir)
{
    return platform::installFileReadPath(installDir, "Editor.opt");
}

fs::path editorOptionsWritePath(const fs::path& installDir)
{
    return platform::installFileWritePath(installDir, "Editor.opt");
}

} // namespace editor
