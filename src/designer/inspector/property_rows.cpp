// Rows, their texts and their editors.
#include "designer/inspector/property_rows.h"

#include "components/transitions.h"
#include "platform/text_encoding.h"
#include "script/property_filters.h"
#include "vcl/class_registry.h"

#include <algorithm>

namespace designer::inspector {

namespace {

// Searched case-insensitively and linearly by isRegisteredEventType, and handed out in this order
// by registeredEventTypes. An event whose type is not listed gets no dialog in rowTraits and shows
// "(Unknown)" in rowText.
constexpr std::string_view kEventTypes[] = {
    "TCreditEvent",
    "TErrorEvent",
    "TNotifyEvent",
    "TMouseEvent",
    "TMouseMoveEvent",
    "TKeyEvent",
    "TKeyPressEvent",
    "TDragOverEvent",
    "TDragDropEvent",
    "TEndDragEvent",
    "TStartDragEvent",
    "THelpEvent",
    "TSectionEvent",
    "TIdleEvent",
    "TCloseQueryEvent",
    "TMenuDrawItemEvent",
    "TAdvancedMenuDrawItemEvent",
    "TMenuMeasureItemEvent",
    "TMenuChangeEvent",
    "TDrawItemEvent",
    "TMeasureItemEvent",
    "TScrollEvent",
    "TCustomGradientEvent",
    "TMouseWheelEvent",
    "TMouseWheelUpDownEvent",
    "TConstrainedResizeEvent",
    "TWebBrowserBeforeNavigate2",
    "TWebBrowserCommandStateChange",
    "TWebBrowserDocumentComplete",
    "TWebBrowserOnFullScreen",
    "TWebBrowserOnMenuBar",
    "TWebBrowserNavigateComplete2",
    "TWebBrowserNewWindow2",
    "TWebBrowserProgressChange",
    "TWebBrowserPropertyChange",
    "TWebBrowserOnStatusBar",
    "TWebBrowserStatusTextChange",
    "TWebBrowserOnTheaterMode",
    "TWebBrowserTitleChange",
    "TWebBrowserOnToolBar",
    "TWebBrowserOnVisible",
    "TShockwaveFlashOnReadyStateChange",
    "TShockwaveFlashOnProgress",
    "TShockwaveFlashFSCommand",
};

// Wraps the component's class as the script layer's class test, so the page filters can ask
// whether it inherits from a class name. The lambda refers to the component's ClassInfo; it does
// not copy it.
script::ClassTest classTest(const vcl::Component& c)
{
    const vcl::ClassInfo& cls = c.classInfo();
    return [&cls](std::string_view name) { return cls.inheritsFrom(name); };
}

// True only for a whole property whose name matches ignoring case. A set-element row never
// matches, even when its property has that name.
bool named(const vcl::PropertyRow& row, std::string_view name)
{
    return row.element.empty() && platform::equalsNoCase(row.prop->name, name);
}

// Compares ASCII-uppercased names. For example, "caption" sorts before "Color" because CAPTION <
// COLOR, although a plain comparison would put "Color" first since 'C' < 'c'.
bool upperLess(const vcl::PropertyRow& a, const vcl::PropertyRow& b)
{
    return platform::toUpperAscii(a.name()) < platform::toUpperAscii(b.name());
}

} // namespace

std::span<const std::string_view> registeredEventTypes()
{
    return kEventTypes;
}

bool isRegisteredEventType(std::string_view type)
{
    return std::any_of(std::begin(kEventTypes), std::end(kEventTypes),
                       [&](std::string_view t) { return platform::equalsNoCase(t, type); });
}

// Both filters decide by the property's name alone, with the component's class available for
// class-specific rules.
bool propertiesPageShows(const vcl::Component& c, const vcl::PropInfo& prop)
{
    return script::propertiesPageShows(classTest(c), prop.name);
}

bool eventsPageShows(const vcl::Component& c, const vcl::PropInfo& prop)
{
    return script::eventsPageShows(classTest(c), prop.name);
}

std::vector<vcl::PropertyRow> pageRows(const std::vector<const vcl::Component*>& selection, bool events,
                                       bool includeReadOnly)
{
    // Nothing is selected, so the page has no rows and no row lookup runs.
    if (selection.empty())
        return {};
    vcl::RowOptions options;
    options.events = events;
    options.includeReadOnly = includeReadOnly;
    options.filter = events ? vcl::PropertyFilter(eventsPageShows) : vcl::PropertyFilter(propertiesPageShows);
    // One component gets all its rows. Several get only the rows they share.
    std::vector<vcl::PropertyRow> rows = selection.size() == 1
                                             ? vcl::propertyRows(*selection.front(), options)
                                             : vcl::commonPropertyRows(selection, options);
    // Name is matched exactly here. Dropping it stops one name being typed for several components
    // at once.
    if (selection.size() > 1)
        std::erase_if(rows, [](const vcl::PropertyRow& r) { return r.path == "Name"; });
    // A stable sort keeps the lookup's relative order for names that differ only in case.
    std::stable_sort(rows.begin(), rows.end(), upperLess);
    return rows;
}

std::vector<vcl::PropertyRow> nestedRows(const vcl::Component& c, const vcl::PropertyRow& row,
                                         bool includeReadOnly)
{
    vcl::RowOptions options;
    options.includeReadOnly = includeReadOnly;
    // Only includeReadOnly is passed on, so nested rows get neither the events flag nor a page
    // filter.
    std::vector<vcl::PropertyRow> rows = vcl::childRows(c, row, options);
    if (row.prop->type->kind != vcl::TypeKind::Set)
        std::stable_sort(rows.begin(), rows.end(), upperLess);
    return rows;
}

// The checks run in this order. An event row gets its dialog even when read-only. Any other
// read-only row keeps all editor flags off. A set element becomes a check box before its type is
// looked at.
RowTraits rowTraits(const vcl::Component& c, const vcl::PropertyRow& row)
{
    RowTraits t;
    const vcl::PropInfo& p = *row.prop;
    const vcl::TypeInfo& type = *p.type;
    t.readOnly = row.readOnly;
    if (p.isEvent()) {
        t.dialog = isRegisteredEventType(type.name) ? DialogKind::Event : DialogKind::None;
        return t;
    }
    if (t.readOnly)
        return t;
    if (!row.element.empty()) {
        t.check = true;
        t.list = true;
        return t;
    }
    const bool isString = type.kind == vcl::TypeKind::String;
    switch (type.kind) {
    case vcl::TypeKind::Integer:
    case vcl::TypeKind::Int64:
        t.typed = true;
        // A drop-down appears when the type has named values or is a shortcut. For example, an
        // Integer with no idents and no shortCut flag is typed only.
        t.list = !type.idents.empty() || type.shortCut;
        // Colour rows are recognised by pointing at the very table colorIdents() returns. A
        // different table with the same names would not count.
        if (type.idents.data() == vcl::colorIdents().data()) {
            t.colorList = true;
            t.dialog = DialogKind::Color;
        }
        return t;
    case vcl::TypeKind::Boolean:
    case vcl::TypeKind::Enumeration:
        t.typed = true;
        t.list = true;
        return t;
    case vcl::TypeKind::Set:
        t.typed = true;
        return t;
    case vcl::TypeKind::Char:
    case vcl::TypeKind::Float:
        t.typed = true;
        return t;
    case vcl::TypeKind::String:
        t.typed = true;
        // These two stay typed and also get a list, which rowChoices fills specially.
        if (named(row, "ActivePage") || named(row, "StyleName"))
            t.list = true;
        else if (named(row, "RichText")) {
            // Rich text cannot be typed in place; it is edited only in its dialog.
            t.typed = false;
            t.dialog = DialogKind::RichText;
        } else if (named(row, "ScrollText") && c.classInfo().inheritsFrom("TMarquee"))
            t.dialog = DialogKind::ScrollText;
        else if (isString && named(row, "Caption") && type.name == "TCaption")
            t.dialog = DialogKind::Caption;
        return t;
    // Class-typed properties fall through to the class-role switch below. Method properties end
    // here with no editor, since events were handled above.
    case vcl::TypeKind::Class:
        break;
    case vcl::TypeKind::Method:
        return t;
    }
    switch (p.classRole()) {
    case vcl::ClassRole::Strings:
        // Pages on a TNotebook descendant gets the page list editor. Any other string list gets
        // the generic one.
        t.dialog = named(row, "Pages") && c.classInfo().inheritsFrom("TNotebook") ? DialogKind::NotebookPages
                                                                                  : DialogKind::Strings;
        break;
    case vcl::ClassRole::Picture:
        if (named(row, "Picture") || named(row, "BgPicture") || named(row, "BackgroundImage")) {
            t.dialog = DialogKind::Picture;
            // Only a Picture row on a TCoolForm descendant uses the shaped-form mode. BgPicture
            // and BackgroundImage always use plain picture mode.
            t.pictureMode = named(row, "Picture") && c.classInfo().inheritsFrom("TCoolForm")
                                ? tools::PictureEditMode::ShapedForm
                                : tools::PictureEditMode::Picture;
        } else if (named(row, "Pic") || named(row, "PicDown") || named(row, "PicUp")) {
            t.dialog = DialogKind::Picture;
            t.pictureMode = tools::PictureEditMode::ImageButton;
        }
        break;
    case vcl::ClassRole::Graphic:
        // An icon gets an editor only for a row named Icon. Any other graphic class gets the glyph
        // editor whatever its name.
        if (type.classInfo && type.classInfo->inheritsFrom("TIcon")) {
            if (named(row, "Icon")) {
                t.dialog = DialogKind::Picture;
                t.pictureMode = tools::PictureEditMode::Icon;
            }
        } else {
            t.dialog = DialogKind::Picture;
            t.pictureMode = tools::PictureEditMode::Glyph;
        }
        break;
    case vcl::ClassRole::Object:
        if (type.classInfo && type.classInfo->inheritsFrom("TFont"))
            t.dialog = DialogKind::Font;
        break;
    case vcl::ClassRole::Reference:
        // Component references are both typed and picked; rowChoices puts an empty entry first to
        // clear them.
        t.typed = true;
        t.list = true;
        break;
    case vcl::ClassRole::Collection:
        break;
    }
    return t;
}

std::string rowText(const std::vector<const vcl::Component*>& targets, const vcl::PropertyRow& row)
{
    if (targets.empty())
        return {};
    // Event rows show their type, not a value, so only the first component's row information
    // matters.
    if (row.prop->isEvent())
        return isRegisteredEventType(row.prop->type->name) ? "(" + row.prop->type->name + ")" : "(Unknown)";
    std::string first = vcl::displayText(*targets.front(), row);
    // Every component is compared with the first. For example, two buttons with captions "OK" and
    // "Cancel" give "". Two with "OK" give "OK". An empty common value also gives "".
    for (std::size_t i = 1; i < targets.size(); ++i)
        if (vcl::displayText(*targets[i], row) != first)
            return {};
    return first;
}

std::vector<std::string> shortCutChoices()
{
    // 83 entries in all: "", Ctrl+A to Ctrl+Z (26), four prefixes times F1 to F12 (48), and the 8
    // editing keys.
    std::vector<std::string> out{""};
    for (char c = 'A'; c <= 'Z'; ++c)
        out.push_back(std::string("Ctrl+") + c);
    // For example, prefix "Shift+" with f = 3 gives "Shift+F3". The empty prefix gives the bare
    // "F1" to "F12".
    for (const char* prefix : {"Ctrl+", "", "Shift+", "Shift+Ctrl+"})
        for (int f = 1; f <= 12; ++f) {
            std::string key = prefix;
            key += 'F';
            key += std::to_string(f);
            out.push_back(std::move(key));
        }
    for (const char* key :
         {"Ins", "Shift+Ins", "Ctrl+Ins", "Del", "Shift+Del", "Ctrl+Del", "Alt+BkSp", "Shift+Alt+BkSp"})
        out.emplace_back(key);
    return out;
}

std::vector<std::string> commonPageNames(const std::vector<const vcl::Component*>& selection)
{
    std::vector<std::string> names; // in the first notebook's order
    std::vector<int> counts;
    for (const vcl::Component* c : selection) {
        // The class name must match exactly; a class derived from TNotebook is skipped. Its page
        // names are never counted, so nothing can reach the selection's size.
        if (c->classInfo().name != "TNotebook")
            continue;
        // Each notebook counts a caption once, so two pages called "Main" in one notebook add only
        // 1.
        std::vector<std::string> seen;
        for (const vcl::Component* page : c->controls()) {
            if (!page->classInfo().inheritsFrom("TPage"))
                continue;
            const std::string name = page->text("Caption");
            if (std::find(seen.begin(), seen.end(), name) != seen.end())
                continue;
            seen.push_back(name);
            const auto it = std::find(names.begin(), names.end(), name);
            if (it == names.end()) {
                names.push_back(name);
                counts.push_back(1);
            } else {
                ++counts[static_cast<std::size_t>(it - names.begin())];
            }
        }
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (counts[i] == static_cast<int>(selection.size()))
            out.push_back(names[i]);
    return out;
}

std::vector<std::string> rowChoices(const std::vector<const vcl::Component*>& targets,
                                    const vcl::PropertyRow& row)
{
    if (targets.empty())
        return {};
    // The special lists are checked before valueChoices, which only sees the first component.
    if (named(row, "ActivePage"))
        return commonPageNames(targets);
    if (named(row, "StyleName")) {
        const auto names = components::transitionNames();
        return {names.begin(), names.end()};
    }
    // Only whole shortcut properties use the fixed key list. Set elements fall through to
    // valueChoices.
    if (row.element.empty() && row.prop->type->shortCut)
        return shortCutChoices();
    std::vector<std::string> choices = vcl::valueChoices(*targets.front(), row);
    if (row.prop->type->kind == vcl::TypeKind::Class && row.prop->classRole() == vcl::ClassRole::Reference)
        choices.insert(choices.begin(), std::string()); // no component
    return choices;
}

std::string trimTrailingControls(std::string text)
{
    // Drops every trailing byte below 32, not just line breaks. For example, "Hello\r\n\t" becomes
    // "Hello".
    while (!text.empty() && static_cast<unsigned char>(text.back()) < 32)
        text.pop_back();
    return text;
}

std::string captionForForm(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR LF pair and a lone LF each become "%n". For example, "a\r\nb\nc" gives "a%nb%nc". A
        // lone CR is kept unchanged.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "%n";
            ++i;
        } else if (text[i] == '\n') {
            out += "%n";
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace designer::inspector
