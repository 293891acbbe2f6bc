// The project wizard's two passes over a form; see project_wizard.h.
#include "project/project_wizard.h"

#include "platform/text_encoding.h"

namespace project {

namespace {

// Compared without regard to letter case, so "<requestdata>" at the start of a text also marks a
// request.
constexpr std::string_view kMarker = "<REQUESTDATA>";

// A text of one component: its path, read and written through the component model.
struct Text {
    // Points into the form's own components, so it stays valid only while the form lives.
    vcl::Component* component;
    std::string path;
};

// Collected once, the form first and then its owned components, so both wizard passes visit the
// same texts in the same order.
std::vector<Text> examinedTexts(vcl::Component& form)
{
    std::vector<Text> texts;
    const auto add = [&texts](vcl::Component& c) {
        for (std::string& path : wizardTextPaths(c))
            texts.push_back({&c, std::move(path)});
    };
    add(form);
    form.forEachOwned(add);
    return texts;
}

// Replaces every occurrence of `name`, scanning on after each inserted answer.
std::string replaceAll(std::string text, const std::string& name, const std::string& answer)
{
    // An empty name would match at every position; the text is returned unchanged instead.
    if (name.empty())
        return text;
    // Resuming after the inserted answer keeps an answer that contains the name from being
    // replaced again: name "X", answer "XX", text "aX" gives "aXX" and stops.
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + answer.size()))
        text.replace(at, name.size(), answer);
    return text;
}

} // namespace

std::optional<WizardRequest> parseWizardRequest(std::string_view text)
{
    if (text.size() < kMarker.size() || !platform::equalsNoCase(text.substr(0, kMarker.size()), kMarker))
        return std::nullopt;
    const std::string_view rest = text.substr(kMarker.size());
    WizardRequest r;
    // Only the first two bars split the text, so a default may itself contain "|":
    // "<REQUESTDATA>City|Your city?|Paris" gives name "City", prompt "Your city?", default
    // "Paris".
    const std::size_t bar = rest.find('|');
    r.name = std::string(rest.substr(0, bar));
    if (bar == std::string_view::npos)
        return r;
    const std::string_view remainder = rest.substr(bar + 1);
    const std::size_t second = remainder.find('|');
    r.prompt = std::string(remainder.substr(0, second));
    // Without a second bar the whole remainder is the prompt and the default stays empty.
    if (second != std::string_view::npos)
        r.defaultValue = std::string(remainder.substr(second + 1));
    return r;
}

std::vector<std::string> wizardTextPaths(const vcl::Component& component)
{
    const vcl::ClassInfo& cls = component.classInfo();
    // Only an unowned form takes this branch; an owned component deriving from TForm falls through
    // to the checks below.
    if (component.owner() == nullptr && cls.inheritsFrom("TForm"))
        return {"Caption"};
    // Tested before the generic list, so a matching class yields both paths rather than only
    // Caption.
    if (cls.inheritsFrom("TInteractiveLabel"))
        return {"Caption", "RunFileOnClick"};
    if (cls.inheritsFrom("TEdit"))
        return {"Text"};
    if (cls.inheritsFrom("TMarquee"))
        return {"ScrollText"};
    for (const char* name : {"TLabel", "TButton", "TCheckBox", "TRadioButton", "TPanel", "TSpeedButton",
                             "TTextAnimator", "TGroupBox", "TRadioGroup"}) {
        if (cls.inheritsFrom(name))
            return {"Caption"};
    }
    // An empty list makes the component contribute no texts.
    return {};
}

std::vector<std::pair<std::string, std::string>> runProjectWizard(vcl::Component& form, const WizardAsk& ask)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    const std::vector<Text> texts = examinedTexts(form);
    for (const Text& t : texts) {
        try {
            const std::optional<WizardRequest> request = parseWizardRequest(t.component->text(t.path));
            if (!request)
                continue;
            // A cancelled question (no answer) takes the request's default, and that answer is
            // recorded like any other.
            std::string answer = ask(*request).value_or(request->defaultValue);
            t.component->setText(t.path, answer);
            pairs.emplace_back(request->name, std::move(answer));
        } catch (...) {
            // A text the component refuses keeps its value; the others are still asked.
        }
    }
    // This pass also covers the texts just set to answers, so an answer containing a later
    // recorded name is substituted too.
    for (const Text& t : texts) {
        try {
            const std::string before = t.component->text(t.path);
            std::string after = before;
            // Pairs apply in record order: with pairs (A, "B!") then (B, "x"), the text "A"
            // becomes "B!" and then "x!".
            for (const auto& [name, answer] : pairs)
                after = replaceAll(std::move(after), name, answer);
            // Unchanged texts are not written back.
            if (after != before)
                t.component->setText(t.path, after);
        } catch (...) {
        }
    }
    return pairs;
}

} // namespace project
