// Project files made for a test the way the studio saves them: a folder in lmbtool's unpacked layout
// (form.dfm as text, script.pas, embedded/) packed by the lmbtool of this build, which compiles the
// script and stores the composed script text.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace lmbtest {

struct ProjectSource {
    std::string form;                            // the form in its text notation
    std::string script;                          // the editor's text
    std::map<std::string, std::string> embedded; // file name -> bytes
};

// Writes <dir>/<name>.lmb and returns its path; throws std::runtime_error with lmbtool's messages when
// packing fails (a script that does not compile).
std::filesystem::path packProject(const std::filesystem::path& dir, const std::string& name,
                                  const ProjectSource& source);

} // namespace lmbtest
