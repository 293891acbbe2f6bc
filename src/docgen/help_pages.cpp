// Component class pages from the class registry and the script interface; routine family pages
// from the declaration groups; the keyword index.
#include "help_pages.h"

#include "platform/text_encoding.h"
#include "script/declaration_sequence.h"
#include "script/interface_model.h"
#include "vcl/class_registry.h"
#include "vcl/palette.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

namespace docgen {
namespace {

// This text is appended to every page's title element but not to the visible h1 heading.
const char* const kSuffix = " - Lumeni Zarerud Help";

// Starts every page with a head linking style.css, a navigation bar to the contents, the keyword
// index, components.html and routines.html, then an escaped h1 heading and an open main element
// that kPageEnd closes.
std::string pageStart(const std::string& title)
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>" + escapeHtml(title) +
           kSuffix +
           "</title><link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"></head>\n<body>\n<p "
           "class=\"nav\"><a href=\"index.html\">Contents</a> &middot; <a href=\"keywords.html\">Keyword "
           "index</a> "
           "&middot; <a href=\"components.html\">Components</a> &middot; <a "
           "href=\"routines.html\">Routines</a></p>\n"
           "<h1>" +
           escapeHtml(title) + "</h1>\n<main>\n";
}

// Every page string is pageStart, then a body, then this closing text.
const std::string kPageEnd = "</main>\n</body>\n</html>\n";

std::string code(const std::string& text)
{
    return "<code>" + escapeHtml(text) + "</code>";
}

// Gives a class page's file name, e.g. TButton gives class_TButton.html. Page files, links and
// keyword targets all use it, so they agree.
std::string classPage(std::string_view name)
{
    return "class_" + std::string(name) + ".html";
}

// Each byte is passed to tolower through unsigned char, so bytes above 127 never reach it as
// negative values.
std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// This is the case-insensitive order of the table rows and the keyword index. It builds two
// lowered copies on every comparison.
bool lessNoCase(const std::string& a, const std::string& b)
{
    return lower(a) < lower(b);
}

// --- Component classes -------------------------------------------------------------------------

std::string valueText(const vcl::TypeInfo& type, const vcl::Value& v)
{
    using vcl::ValueTag;
    // Class and method values print nothing. Booleans print True or False. Integers print as their
    // identifier name, else as shortcut text for shortcut types, else in decimal. Sets print like
    // "[a, b]", strings are quoted, and floats use %g, e.g. 1e-7 gives "1e-07". Anything else
    // prints nothing.
    if (type.kind == vcl::TypeKind::Class || type.kind == vcl::TypeKind::Method)
        return {};
    if (v.isBoolean())
        return v.tag == ValueTag::True ? "True" : "False";
    if (v.isInteger()) {
        // An identifier mapping takes precedence over shortcut text and decimal.
        if (const vcl::IdentEntry* id = type.identFor(v.integer))
            return std::string(id->name);
        if (type.shortCut)
            return vcl::shortCutToText(v.integer);
        return std::to_string(v.integer);
    }
    if (v.tag == ValueTag::Ident)
        return v.text;
    if (v.tag == ValueTag::Set) {
        std::string out = "[";
        for (size_t i = 0; i < v.elements.size(); ++i)
            out += (i ? ", " : "") + v.elements[i];
        return out + "]";
    }
    if (v.isString())
        return "'" + v.text + "'";
    if (v.isFloat()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", v.real);
        return buf;
    }
    return {};
}

// For an enumeration or a set of one, this returns the comma-separated list of possible values.
// Any other type gives empty, which leaves the Values cell blank.
std::string typeValues(const vcl::TypeInfo& type)
{
    const vcl::TypeInfo* t = type.kind == vcl::TypeKind::Set ? type.elementType : &type;
    if (!t || t->kind != vcl::TypeKind::Enumeration)
        return {};
    std::string out;
    for (size_t i = 0; i < t->elements.size(); ++i)
        out += (i ? ", " : "") + t->elements[i];
    return out;
}

// Builds the text that follows "is" on a class page. For a windowed control that accepts controls
// it ends "...keyboard focus); other controls can be placed on it".
std::string kindSentence(const vcl::ClassInfo& cls)
{
    std::string s;
    switch (cls.kind) {
    case vcl::ClassKind::WinControl:
        s = "a control with a window of its own (it can take the keyboard focus)";
        break;
    case vcl::ClassKind::GraphicControl:
        s = "a control drawn on its parent, without a window of its own";
        break;
    case vcl::ClassKind::Component:
        s = "a component that is not shown on the running form (the designer shows it as a small tile)";
        break;
    default:
        s = "a class";
        break;
    }
    if (cls.acceptsControls)
        s += "; other controls can be placed on it";
    return s;
}

struct PageClass {
    std::string name;
    std::string category;
};

// Each insertable palette class gets a page under its category, and TForm is added under "the form
// itself". These names decide which class names become links.
std::vector<PageClass> documentedClasses()
{
    std::vector<PageClass> out;
    for (const vcl::PaletteEntry& e : vcl::insertableClasses())
        out.push_back({std::string(e.className), std::string(e.category)});
    out.push_back({"TForm", "the form itself"});
    return out;
}

// Walks the script class and its parents, nearest first, and keeps the first method and property
// of each case-insensitive name. A derived class's entry therefore hides its ancestor's. Methods
// stay in walk order and properties are sorted by name. If nothing is found the result is empty,
// so no heading is written.
std::string membersSection(const std::string& className, const std::set<std::string>& documented)
{
    const script::InterfaceModel& model = script::InterfaceModel::system();
    std::vector<std::pair<std::string, std::string>> methods;             // line, declared in
    std::vector<std::tuple<std::string, std::string, std::string>> props; // name, type, declared in + access
    std::set<std::string> seenMethods, seenProps;
    // A parent that findClass does not know ends the walk. An empty parent name ends it without a
    // lookup.
    for (const script::ClassEntry* c = model.findClass(className); c; c = model.findClass(c->parent)) {
        for (const std::string& m : c->methods) {
            if (seenMethods.insert(lower(m)).second)
                methods.emplace_back(m, c->name);
        }
        for (const script::PropertyEntry& p : c->properties) {
            if (!seenProps.insert(lower(p.name)).second)
                continue;
            std::string access = p.access == script::Access::ReadOnly    ? "read only"
                                 : p.access == script::Access::WriteOnly ? "write only"
                                                                         : "";
            props.emplace_back(p.name, p.typeText, access);
        }
        if (c->parent.empty())
            break;
    }
    if (methods.empty() && props.empty())
        return {};
    // The declaring class becomes a link only if it has its own page and is not the page's own
    // class, so a page never links to itself.
    auto from = [&](const std::string& cls) {
        return documented.count(cls) && cls != className
                   ? "<a href=\"" + classPage(cls) + "\">" + cls + "</a>"
                   : escapeHtml(cls);
    };
    std::string html = "<h2 id=\"script\">In scripts</h2>\n";
    if (!methods.empty()) {
        html += "<p>Methods:</p>\n<table>\n<tr><th>Declaration</th><th>Of</th></tr>\n";
        for (const auto& [line, cls] : methods)
            html += "<tr><td>" + code(line) + "</td><td>" + from(cls) + "</td></tr>\n";
        html += "</table>\n";
    }
    if (!props.empty()) {
        std::sort(props.begin(), props.end(),
                  [](const auto& a, const auto& b) { return lessNoCase(std::get<0>(a), std::get<0>(b)); });
        html += "<p>Properties:</p>\n<table>\n<tr><th>Property</th><th>Type</th><th>Access</th></tr>\n";
        for (const auto& [name, type, access] : props)
            html +=
                "<tr><td>" + code(name) + "</td><td>" + code(type) + "</td><td>" + access + "</td></tr>\n";
        html += "</table>\n";
    }
    return html;
}

// Builds one class page: the kind sentence and palette category, the ancestor chain, the published
// properties sorted by name with initial and possible values, the events sorted by name, and the
// script members.
Page classPageFor(const vcl::ClassInfo& cls, const std::string& category,
                  const std::set<std::string>& documented)
{
    std::string html = pageStart(cls.name);
    html += "<p><b>" + escapeHtml(cls.name) + "</b> is " + kindSentence(cls) +
            ". Palette: " + escapeHtml(category) + ".</p>\n<p>Ancestors: ";
    bool firstAncestor = true;
    // Ancestors run from the direct parent up to the root, separated by arrows, and documented
    // ones are linked. With no parent the line reads "Ancestors: none.".
    for (const vcl::ClassInfo* p = cls.parent; p; p = p->parent) {
        html += firstAncestor ? "" : " &rarr; ";
        html += documented.count(p->name) ? "<a href=\"" + classPage(p->name) + "\">" + p->name + "</a>"
                                          : p->name;
        firstAncestor = false;
    }
    html += firstAncestor ? "none" : "";
    html += ".</p>\n";

    std::vector<const vcl::PropInfo*> props = cls.publishedProperties();
    std::sort(props.begin(), props.end(), [](auto* a, auto* b) { return lessNoCase(a->name, b->name); });
    html += "<h2 id=\"properties\">Properties</h2>\n";
    html += "<p>Set in the Object Inspector or from the script (" + code("Component.Property := Value;") +
            "). A property that is not listed in the form file keeps its initial value.</p>\n";
    html += "<table>\n<tr><th>Property</th><th>Type</th><th>Initial value</th><th>Values</th></tr>\n";
    for (const vcl::PropInfo* p : props) {
        std::string name = code(p->name);
        if (p->readOnly)
            name += " (read only)";
        // The initial value comes from cls.initialValue through valueText and is escaped.
        // Read-only properties get a note beside their name.
        html += "<tr><td>" + name + "</td><td>" + code(p->type->name) + "</td><td>" +
                escapeHtml(valueText(*p->type, cls.initialValue(*p))) + "</td><td>" +
                escapeHtml(typeValues(*p->type)) + "</td></tr>\n";
    }
    html += "</table>\n";

    std::vector<const vcl::PropInfo*> events = cls.events();
    std::sort(events.begin(), events.end(), [](auto* a, auto* b) { return lessNoCase(a->name, b->name); });
    html += "<h2 id=\"events\">Events</h2>\n";
    if (events.empty()) {
        html += "<p>None.</p>\n";
    } else {
        html += "<p>The handler of event <i>E</i> of component <i>C</i> is the script procedure <i>CE</i> "
                "(Button1OnClick for OnClick of Button1): double-click the event in the Events page of the "
                "inspector and the studio writes it.</p>\n";
        html += "<table>\n<tr><th>Event</th><th>Type</th><th>Handler parameters</th></tr>\n";
        for (const vcl::PropInfo* e : events)
            html += "<tr><td>" + code(e->name) + "</td><td>" + code(e->type->name) + "</td><td>" +
                    code(e->type->params) + "</td></tr>\n";
        html += "</table>\n";
    }
    html += membersSection(cls.name, documented);
    // The file name is the same classPage name that links and keywords point to.
    return {classPage(cls.name), html + kPageEnd};
}

// --- Routine families ----------------------------------------------------------------------------

std::string slug(std::string_view name)
{
    // Letters and digits are lowercased and every other byte becomes an underscore, e.g. "Date and
    // time" gives "date_and_time".
    std::string out;
    for (char c : name)
        out += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
    return out;
}

// Only the first character is capitalised, e.g. "files" gives "Files", and an empty name stays
// empty.
std::string titleOf(std::string_view group)
{
    std::string t(group);
    if (!t.empty())
        t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    return t;
}

// The name a declaration line declares ("function Foo(A: Integer): Boolean;" gives Foo).
std::string routineName(std::string_view line)
{
    // Skips blanks, then the leading word of letters (the routine keyword), then blanks again, and
    // takes letters, digits and underscores as the name. A line with no second word gives empty.
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
    };
    skipBlanks();
    while (i < line.size() && std::isalpha(static_cast<unsigned char>(line[i])))
        ++i; // procedure / function
    skipBlanks();
    const size_t start = i;
    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_'))
        ++i;
    return std::string(line.substr(start, i - start));
}

// Integer constants print in decimal. A typed constant prints quoted when it holds a string or its
// type text is "String", e.g. an empty String constant prints ''; otherwise it prints its integer
// value. Other kinds give empty.
std::string constantText(const script::Decl& d)
{
    switch (d.kind) {
    case script::DeclKind::IntConst:
        return std::to_string(d.value);
    case script::DeclKind::TypedConst:
        return d.str.empty() && d.text != "String" ? std::to_string(d.value) : "'" + std::string(d.str) + "'";
    default:
        return {};
    }
}

} // namespace

// Replaces &, <, > and double quotes, and leaves single quotes as they are. Attribute values built
// with it are therefore written in double quotes.
std::string escapeHtml(const std::string& text)
{
    std::string out;
    // Reserving the input size covers the usual case where nothing needs escaping.
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Writes a page for each documented class the registry knows; classes it does not know get no page
// and no keywords. It then writes components.html grouped by category. Keywords added per class
// are its name, its name without a leading T, and Class.Event entries pointing at the events
// anchor.
std::vector<Page> componentPages(std::vector<KeywordLine>& keywords)
{
    const std::vector<PageClass> list = documentedClasses();
    std::set<std::string> documented;
    for (const PageClass& c : list)
        documented.insert(c.name);

    std::vector<Page> pages;
    // The std::map orders categories by exact, case-sensitive string, while class names keep
    // palette order within each category.
    std::map<std::string, std::vector<std::string>> byCategory;
    for (const PageClass& c : list) {
        const vcl::ClassInfo* cls = vcl::classes().findClass(c.name);
        if (!cls)
            continue;
        pages.push_back(classPageFor(*cls, c.category, documented));
        byCategory[c.category].push_back(cls->name);
        keywords.push_back({cls->name, classPage(cls->name)});
        // Without its T, as users often write it ("Button").
        if (cls->name.size() > 1 && cls->name[0] == 'T')
            keywords.push_back({cls->name.substr(1), classPage(cls->name)});
        // For example, an event OnClick of a class TButton gives the keyword TButton.OnClick,
        // which points to class_TButton.html#events.
        for (const vcl::PropInfo* e : cls->events())
            keywords.push_back({cls->name + "." + e->name, classPage(cls->name) + "#events"});
    }
    std::string html = pageStart("Components");
    html += "<p>Every component of the palette is a class: the designer places it on the form, the inspector "
            "sets its properties and events, and scripts use it by its name. Each page lists the properties "
            "the inspector shows, the events the script can handle and the members scripts can call.</p>\n";
    for (const auto& [category, names] : byCategory) {
        html += "<h2>" + escapeHtml(titleOf(category)) + "</h2>\n<ul>\n";
        for (const std::string& n : names)
            html += "<li><a href=\"" + classPage(n) + "\">" + n + "</a></li>\n";
        html += "</ul>\n";
    }
    pages.push_back({"components.html", html + kPageEnd});
    return pages;
}

// Sorts each declaration group into routines, types (native enumerations shown as a parenthesised
// list) and constants. Groups with none of these are skipped. Every other group gets its own page
// and a row of counts in routines.html.
std::vector<Page> routinePages(std::vector<KeywordLine>& keywords)
{
    std::vector<Page> pages;
    std::string index = pageStart("Routines");
    index += "<p>Besides the members of the component classes, scripts can call the routines below, grouped "
             "in families. Every family page lists the declarations exactly as the compiler knows them, "
             "with the types and constants of the family.</p>\n<table>\n<tr><th>Family</th><th>Routines</th>"
             "<th>Types</th><th>Constants</th></tr>\n";
    for (const script::DeclGroup& group : script::systemDeclarations()) {
        std::vector<std::string> routines;
        std::vector<std::pair<std::string, std::string>> types, constants;
        for (const script::Decl& d : group.decls) {
            switch (d.kind) {
            case script::DeclKind::Routine:
                routines.emplace_back(d.text);
                break;
            case script::DeclKind::Type:
                types.emplace_back(std::string(d.name), std::string(d.text));
                break;
            case script::DeclKind::NativeEnum:
                types.emplace_back(std::string(d.name), "(" + std::string(d.text) + ")");
                break;
            case script::DeclKind::IntConst:
            case script::DeclKind::TypedConst:
                constants.emplace_back(std::string(d.name), constantText(d));
                break;
            default:
                break;
            }
        }
        if (routines.empty() && types.empty() && constants.empty())
            continue;
        // The file name is built from the group name by slug, e.g. a group "math" gives
        // routines_math.html.
        const std::string file = "routines_" + slug(group.name) + ".html";
        std::string html = pageStart(titleOf(group.name));
        html += "<p><a href=\"routines.html\">All routine families</a></p>\n";
        if (!routines.empty()) {
            html += "<h2 id=\"routines\">Routines</h2>\n<pre>";
            for (const std::string& r : routines) {
                html += escapeHtml(r) + "\n";
                const std::string name = routineName(r);
                // A line routineName cannot parse is still listed on the page but adds no keyword.
                if (!name.empty())
                    keywords.push_back({name, file});
            }
            html += "</pre>\n";
        }
        if (!types.empty()) {
            html += "<h2 id=\"types\">Types</h2>\n<table>\n<tr><th>Type</th><th>Declaration</th></tr>\n";
            for (const auto& [name, text] : types) {
                html += "<tr><td>" + code(name) + "</td><td>" + code(text) + "</td></tr>\n";
                keywords.push_back({name, file + "#types"});
            }
            html += "</table>\n";
        }
        if (!constants.empty()) {
            html +=
                "<h2 id=\"constants\">Constants</h2>\n<table>\n<tr><th>Constant</th><th>Value</th></tr>\n";
            for (const auto& [name, value] : constants) {
                html += "<tr><td>" + code(name) + "</td><td>" + code(value) + "</td></tr>\n";
                keywords.push_back({name, file + "#constants"});
            }
            html += "</table>\n";
        }
        pages.push_back({file, html + kPageEnd});
        index += "<tr><td><a href=\"" + file + "\">" + escapeHtml(titleOf(group.name)) + "</a></td><td>" +
                 std::to_string(routines.size()) + "</td><td>" + std::to_string(types.size()) + "</td><td>" +
                 std::to_string(constants.size()) + "</td></tr>\n";
    }
    index += "</table>\n";
    pages.push_back({"routines.html", index + kPageEnd});
    return pages;
}

// Keeps only the first keyword of each case-insensitive spelling, so the order of the input
// decides which page wins. The kept keywords are then sorted without regard to case.
Page keywordIndexPage(const std::vector<KeywordLine>& keywords)
{
    std::vector<KeywordLine> sorted;
    std::set<std::string> seen;
    for (const KeywordLine& k : keywords) {
        if (seen.insert(lower(k.keyword)).second)
            sorted.push_back(k);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const KeywordLine& a, const KeywordLine& b) {
        return lessNoCase(a.keyword, b.keyword);
    });
    std::string body, letters;
    char current = 0;
    for (const KeywordLine& k : sorted) {
        const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(k.keyword[0])));
        // Sorting ignores case, so keywords sharing an uppercase initial letter are adjacent, and
        // each letter opens one heading and list.
        if (first != current) {
            if (current)
                body += "</ul>\n";
            current = first;
            // A letter's anchor id is the letter itself, and every non-letter initial uses the id
            // "other".
            const std::string id =
                std::isalpha(static_cast<unsigned char>(first)) ? std::string(1, first) : "other";
            letters += "<a href=\"#" + id + "\">" + escapeHtml(std::string(1, first)) + "</a> ";
            body +=
                "<h2 id=\"" + id + "\">" + escapeHtml(std::string(1, first)) + "</h2>\n<ul class=\"kw\">\n";
        }
        body += "<li><a href=\"" + escapeHtml(k.page) + "\">" + escapeHtml(k.keyword) + "</a></li>\n";
    }
    if (current)
        body += "</ul>\n";
    return {"keywords.html", pageStart("Keyword index") + "<p>" + letters + "</p>\n" + body + kPageEnd};
}

// Writes one "keyword=page" line per entry, ending in CRLF, in the given order without removing
// duplicates. parseKeywordList reads this format back.
std::string keywordListText(const std::vector<KeywordLine>& keywords)
{
    std::string out;
    for (const KeywordLine& k : keywords)
        out += k.keyword + "=" + k.page + "\r\n";
    return out;
}

// Splits the text on LF and trims trailing CR and spaces from each line. Lines that are empty,
// start with ';', lack '=' or begin with '=' are skipped. The keyword is the text before the first
// '=' with trailing spaces cut, and the page is the rest after leading spaces. For example, "Foo =
// bar.html\r" gives Foo and bar.html.
std::vector<KeywordLine> parseKeywordList(const std::string& text)
{
    std::vector<KeywordLine> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Moves past the LF. When the last line has none, end equals the size and the loop stops.
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == ';' || eq == std::string::npos || eq == 0)
            continue;
        std::string keyword = line.substr(0, eq);
        while (!keyword.empty() && keyword.back() == ' ')
            keyword.pop_back();
        size_t p = eq + 1;
        while (p < line.size() && line[p] == ' ')
            ++p;
        out.push_back({keyword, line.substr(p)});
    }
    return out;
}

} // namespace docgen
