// Preprocessing the editor's text and appending the generated main block.
#include "script/composed_script.h"

#include "pascal/preprocessor.h"
#include "platform/path_macros.h"
#include "script/include_files.h"
#include "script/list_files.h"
#include "script/main_block.h"

#include <exception>

namespace script {

namespace {

std::filesystem::path includeFolderOf(const CompileRequest& request)
{
    // The request's own include folder wins. Otherwise the include folder under the expanded
    // %SRCDIR% is used.
    if (!request.includeFolder.empty())
        return request.includeFolder;
    return std::filesystem::path(platform::ExpandPathMacros("%SRCDIR%/include/"));
}

ComposedScript preprocessEditorText(const CompileRequest& request)
{
    pascal::PreprocessOptions options;
    options.include = includeResolver(includeFolderOf(request));
    try {
        // On a preprocessing error the text and map produced before it are kept, so the compile
        // still runs and reports. Any other exception gives an empty composed script.
        auto r = pascal::preprocess(request.editorText, options);
        return {std::move(r.text), std::move(r.map), {}};
    } catch (const pascal::PreprocessError& e) {
        return {e.partial().text, e.partial().map, {}};
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<BindingObject> bindingObjects(const DesignFormInfo& form)
{
    std::vector<BindingObject> objects;
    // The form comes first, then each component, each with its name, its `is` value and its event
    // properties.
    objects.push_back({form.form.name, form.form.is, form.form.eventProperties});
    for (const auto& c : form.components)
        objects.push_back({c.name, c.is, c.eventProperties});
    return objects;
}

std::string mainBlockFor(const CompileRequest& request, std::string_view editorText)
{
    MainBlockInput in;
    // Without a form there are neither objects nor script lines to search, but the lists and the
    // progress callback are still passed to the generator.
    if (request.form) {
        in.objects = bindingObjects(*request.form);
        // handlers are searched only for the objects of a form
        in.scriptLines = splitListLines(editorText);
    }
    in.lists = request.lists;
    if (request.progress)
        in.processing = [p = request.progress](const std::string& name) { p->processing(name); };
    return generateMainBlock(in);
}

} // namespace

// The main block is generated from the editor text as typed, not the preprocessed text. The rvalue
// compile frees that text only after this returns.
ComposedScript composeScript(const CompileRequest& request)
{
    ComposedScript out = preprocessEditorText(request);
    out.mainBlock = mainBlockFor(request, request.editorText);
    return out;
}

} // namespace script
