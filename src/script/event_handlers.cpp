// Handler naming, search and stubs.
#include "script/event_handlers.h"

#include "platform/text_encoding.h"

#include <algorithm>

namespace script {

namespace {

// Spaces only: a tab or a line break inside a declaration keeps it from matching.
std::string withoutSpaces(std::string_view s)
{
    // Copies every character except the space. For example, "procedure  A ( Sender )" becomes
    // "procedureA(Sender)". Callers apply it to both sides of a comparison, so the spacing inside
    // a declaration never matters.
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ')
            out += c;
    return out;
}

} // namespace

EventLists EventLists::load(const std::filesystem::path& dataDir)
{
    // The two lists load independently. A file that reads as empty gives a list whose lookups all
    // answer empty, so the events inspector then finds no templates.
    return EventLists(TwoLineList::load(dataDir / "ELEvents.lst"),
                      TwoLineList::load(dataDir / "EventsByNames.lst"));
}

std::string EventLists::templateForType(std::string_view eventTypeName) const
{
    // The type is looked up under its bracketed key, for example "(TNotifyEvent)", and the answer
    // is the template line that follows the key line.
    return m_elEvents.lookup(eventTypeKey(eventTypeName));
}

std::string EventLists::eventTypeOf(std::string_view eventProperty) const
{
    return m_eventsByNames.lookup(eventProperty);
}

std::string EventLists::templateForEvent(std::string_view eventProperty) const
{
    const std::string type = eventTypeOf(eventProperty);
    // An event property that EventsByNames.lst does not know gives an empty type. The template
    // lookup is then skipped, and the result is an empty template.
    return type.empty() ? std::string() : templateForType(type);
}

bool EventLists::knowsType(std::string_view eventTypeName) const
{
    return m_elEvents.containsLine(eventTypeKey(eventTypeName));
}

std::string handlerName(std::string_view componentName, std::string_view eventProperty)
{
    // The names are joined with no separator: "Button1" and "OnClick" give "Button1OnClick".
    return std::string(componentName) + std::string(eventProperty);
}

std::string eventTypeKey(std::string_view eventTypeName)
{
    std::string key = "(";
    key += eventTypeName;
    key += ')';
    return key;
}

std::string handlerDeclaration(std::string_view declarationTemplate, std::string_view handler)
{
    // Every occurrence of the placeholder is replaced. The search always runs in the template, not
    // in the output, so a handler name that contains the placeholder is never expanded again. A
    // template without it is returned unchanged.
    static constexpr std::string_view kPlaceholder = "%PROCNAME%";
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = declarationTemplate.find(kPlaceholder, pos);
        if (hit == std::string_view::npos)
            break;
        out.append(declarationTemplate.substr(pos, hit - pos));
        out.append(handler);
        pos = hit + kPlaceholder.size();
    }
    out.append(declarationTemplate.substr(pos));
    return out;
}

std::optional<int> findHandler(const std::vector<std::string>& scriptLines,
                               std::string_view declarationTemplate, std::string_view handler)
{
    // With no template nothing can match, so a handler never counts as found just because the
    // script has a blank line.
    if (declarationTemplate.empty())
        return std::nullopt;
    const std::string wanted = withoutSpaces(handlerDeclaration(declarationTemplate, handler));
    // Lines are compared with spaces removed and case ignored, and the first matching line wins.
    // Index i is 0-based: +1 gives the declaration's editor line, and +2 more gives the body line
    // below "begin". A declaration at index 4 answers 7.
    for (std::size_t i = 0; i < scriptLines.size(); ++i)
        if (platform::equalsNoCase(withoutSpaces(scriptLines[i]), wanted))
            return static_cast<int>(i) + 3;
    return std::nullopt;
}

namespace {

// Only ASCII a–z are folded. The folding only needs to give equal keys to lines that the full
// comparison treats as equal.
std::uint64_t lineKey(std::string_view normalised)
{
    // FNV-1a over the upper-case text; equal keys are confirmed against the line itself
    std::uint64_t h = 14695981039346656037ull;
    for (char c : normalised) {
        h ^= static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

HandlerSearch::HandlerSearch(const std::vector<std::string>& scriptLines) : m_lines(scriptLines)
{
    m_index.reserve(scriptLines.size());
    for (std::size_t i = 0; i < scriptLines.size(); ++i)
        m_index.emplace_back(lineKey(withoutSpaces(scriptLines[i])), static_cast<int>(i));
    // Sorting by key and then by index keeps colliding lines in script order, so find returns the
    // first matching line, as findHandler does.
    std::sort(m_index.begin(), m_index.end());
}

std::optional<int> HandlerSearch::find(std::string_view declarationTemplate, std::string_view handler) const
{
    if (declarationTemplate.empty())
        return std::nullopt;
    const std::string wanted = withoutSpaces(handlerDeclaration(declarationTemplate, handler));
    const std::uint64_t key = lineKey(wanted);
    // Indices are never negative, so pairing the key with 0 lands on the first entry that has this
    // key.
    auto it = std::lower_bound(m_index.begin(), m_index.end(), std::make_pair(key, 0));
    // Entries with equal hashes are checked one by one against the real line. A collision
    // therefore never gives a false match, and +3 maps the index to the body line as in
    // findHandler.
    for (; it != m_index.end() && it->first == key; ++it)
        if (platform::equalsNoCase(withoutSpaces(m_lines[static_cast<std::size_t>(it->second)]), wanted))
            return it->second + 3;
    return std::nullopt;
}

HandlerEdit editHandler(std::vector<std::string>& scriptLines, std::string_view declarationTemplate,
                        std::string_view handler)
{
    // An existing handler leaves the script untouched, and the caret goes to its body line.
    if (auto line = findHandler(scriptLines, declarationTemplate, handler))
        return {*line, false};
    // The empty line separates the stub from whatever ends the script.
    scriptLines.emplace_back();
    scriptLines.push_back(handlerDeclaration(declarationTemplate, handler));
    scriptLines.emplace_back("begin");
    scriptLines.emplace_back();
    scriptLines.emplace_back("end;");
    return {static_cast<int>(scriptLines.size()) - 1, true};
}

bool eventRowHasHandler(const EventLists& lists, std::string_view eventTypeName,
                        const std::vector<std::string>& scriptLines, std::string_view componentName,
                        std::string_view eventProperty)
{
    // An event type missing from ELEvents.lst counts as having no handler, whatever the script
    // contains.
    if (!lists.knowsType(eventTypeName))
        return false;
    return findHandler(scriptLines, lists.templateForType(eventTypeName),
                       handlerName(componentName, eventProperty))
        .has_value();
}

} // namespace script
