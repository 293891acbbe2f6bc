// The project wizard: a template asks the user for values through the texts of its form. A text that
// starts with "<REQUESTDATA>" (in any letter case) reads "<REQUESTDATA>name|prompt|default"; the
// wizard asks the prompt with the default, puts the answer in place of the text, and then replaces
// every occurrence of the name in the other texts by the answer.
//
// The texts examined: the form's caption; the caption or text of labels, hover labels, edits, buttons
// (bitmap buttons too), check boxes, radio buttons, panels, speed buttons, text animators, group
// boxes and radio groups; a marquee's scrolling text; a hover label's file to run. The script is not
// examined.
#pragma once

#include "vcl/component.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace project {

struct WizardRequest {
    std::string name;
    std::string prompt;
    std::string defaultValue;
};

// The request a text makes, or nothing when it does not start with the marker. Without a "|" the
// rest is the name, and prompt and default are empty.
std::optional<WizardRequest> parseWizardRequest(std::string_view text);

// The property paths of `component` that the wizard examines ("Caption", "Text", "ScrollText",
// "RunFileOnClick"), in the order it examines them.
std::vector<std::string> wizardTextPaths(const vcl::Component& component);

// Asks one request: the answer, or nothing when the user cancelled (the default is then taken).
using WizardAsk = std::function<std::optional<std::string>(const WizardRequest&)>;

// Runs the wizard over a form: the first pass asks every request, the form's caption first, then the
// components in creation order; the second pass replaces the recorded names (case-sensitive, in the
// order they were recorded) in the same texts. Returns the (name, answer) pairs. A form without
// components has its caption examined as well. A text that cannot be written keeps its value and the
// wizard goes on.
std::vector<std::pair<std::string, std::string>> runProjectWizard(vcl::Component& form, const WizardAsk& ask);

} // namespace project
