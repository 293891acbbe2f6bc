// The script's own declarations, as the compiler reads the editor's text: what completion offers by
// name, the class behind a variable, parameter or function result, and where a name was declared.
//
// Each update compiles the text the way a project compile does (includes, the design form's
// variables, the script interface) with the declarations collected. A text that does not compile
// gives the declarations read before the error, current to the letter; the last good reading fills
// in what came after it, so completion keeps working while a line is half typed.
//
// Standard C++ on purpose: it is measured and tested without a window.
#pragma once

#include "pascal/compiler.h"
#include "script/composed_script.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

class ScriptSymbolIndex {
public:
    struct Input {
        std::string editorText;                       // the editor's lines joined by CR LF
        const script::DesignFormInfo* form = nullptr; // the design form's objects, if any
        const script::EventLists* lists = nullptr;
        std::filesystem::path includeFolder; // empty: the studio's include folder
    };

    // Reads the text again. Returns whether it compiled.
    bool update(const Input& input);

    const std::vector<pascal::ScriptSymbol>& symbols() const { return m_symbols; }
    bool compiled() const { return m_compiled; }

    // The routine whose body holds the 1-based row (the innermost; bodies do not nest), or nullptr.
    const pascal::ScriptSymbol* routineAt(int row) const;
    // What a name means at a row: a parameter or local of the routine there, else a global of the
    // script; nullptr when the script declares no such name. Letter case does not matter.
    const pascal::ScriptSymbol* resolve(std::string_view name, int row) const;
    // Everything visible at a row, globals first, in source order.
    std::vector<const pascal::ScriptSymbol*> visibleAt(int row) const;

private:
    int indexOf(const pascal::ScriptSymbol* s) const { return static_cast<int>(s - m_symbols.data()); }

    std::vector<pascal::ScriptSymbol> m_symbols; // the script's and its include files'
    std::vector<pascal::ScriptSymbol> m_lastGood;
    bool m_compiled = false;
};

} // namespace editor
