// Compiling a project's composed script text for running: against exactly the declarations the
// studio compiles it against (the script interface plus the imported variables of this form), and
// the mapping from a run-time error's position to what the studio understands.
//
// The studio names the line of an outcome report by walking its editor's lines without line breaks
// until their summed length reaches the reported position. sourcePosition() gives, for a row and
// column of the editor's text, a position that lands on that row that way; a row outside the editor's
// text (the generated main block, an include file) gives a position past its end, which the studio
// shows as line -1.
#pragma once

#include "pascal/compiler.h"
#include "pascal/source_map.h"
#include "vcl/component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pascal {
class Program;
class RuntimeError;
} // namespace pascal

namespace player {

struct RunProgram {
    std::shared_ptr<const pascal::Program> program; // null after a failed compile
    std::vector<pascal::Message> messages;
    // Whether positions of the program are rows of the editor's text (module 0) and of include files.
    bool mapped = false;
};

// `editorLines` let positions be named in the editor's rows: the editor's text is preprocessed again
// (includes from %SRCDIR%/include/) and, when that gives the start of the stored text, its map is used.
RunProgram compileForRun(const std::string& scriptText, const vcl::Component& form,
                         const std::vector<std::string>& editorLines);

// The position to report for a row and column of the editor's text (1-based; any other row: past the
// end).
std::int64_t sourcePosition(const std::vector<std::string>& editorLines, int row, int col);

// The editor row of a run-time error (-1 when it lies outside the editor's text).
int editorRow(const pascal::RuntimeError& error, std::size_t editorLineCount);

} // namespace player
