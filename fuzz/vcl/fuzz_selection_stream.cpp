// The designer's clipboard: whatever bytes another program or another studio left there are pasted
// into a form that already holds components (so names collide and references must follow), as
// binary streams and as text. A paste that fails changes nothing; one that succeeds leaves every
// name on the form unique, and what was pasted copies and pastes again.
#include "vcl/class_registry.h"
#include "vcl/component.h"
#include "vcl/form_editing.h"
#include "vcl/selection_stream.h"

#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <string_view>

namespace {

std::unique_ptr<vcl::Component> sampleForm(vcl::Component*& panel)
{
    auto form = vcl::Component::create("TForm");
    form->setName("Form1");
    panel = &vcl::insertComponent(*form, vcl::classes().classNamed("TPanel"), nullptr, 8, 8);
    vcl::insertComponent(*form, vcl::classes().classNamed("TButton"), panel, 8, 8);
    vcl::insertComponent(*form, vcl::classes().classNamed("TLabel"), nullptr, 8, 40);
    vcl::insertComponent(*form, vcl::classes().classNamed("TTimer"), nullptr, 8, 80);
    return form;
}

bool namesUnique(const vcl::Component& form)
{
    std::set<std::string> seen;
    for (const auto& c : form.components()) {
        std::string upper = c->name();
        for (char& ch : upper)
            if (ch >= 'a' && ch <= 'z')
                ch = char(ch - 32);
        if (!upper.empty() && !seen.insert(upper).second)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool intoPanel : {false, true}) {
        vcl::Component* panel = nullptr;
        auto form = sampleForm(panel);
        const size_t count = form->components().size();
        std::vector<vcl::Component*> pasted;
        try {
            pasted = vcl::pasteComponents(*form, intoPanel ? panel : nullptr, bytes);
        } catch (const std::exception&) {
            if (form->components().size() != count)
                __builtin_trap(); // a failed paste changed the form
            continue;
        }
        if (!namesUnique(*form))
            __builtin_trap();
        if (pasted.empty())
            continue;
        const std::vector<const vcl::Component*> selection(pasted.begin(), pasted.end());
        const std::string copied = vcl::copyComponents(selection);
        const std::string asText = vcl::copyComponentsAsText(selection);
        try {
            if (vcl::pasteComponents(*form, nullptr, copied).size() != pasted.size())
                __builtin_trap();
            if (vcl::pasteComponents(*form, nullptr, asText).size() != pasted.size())
                __builtin_trap();
        } catch (const std::exception&) {
            __builtin_trap(); // what the studio copied it must paste
        }
        if (!namesUnique(*form))
            __builtin_trap();
    }
    return 0;
}
