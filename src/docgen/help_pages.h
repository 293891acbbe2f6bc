// The help pages made from the system's own tables, so that they list exactly what the component
// classes publish and what scripts can call.
#pragma once

#include <string>
#include <vector>

namespace docgen {

struct Page {
    std::string file; // name inside the documentation folder
    std::string html;
};

struct KeywordLine {
    std::string keyword;
    std::string page;
};

// components.html and one class_<Name>.html per component class of the palette (and the form).
std::vector<Page> componentPages(std::vector<KeywordLine>& keywords);
// routines.html and one routines_<family>.html per family of script routines.
std::vector<Page> routinePages(std::vector<KeywordLine>& keywords);
// keywords.html: every keyword of the hand-written list and of the generated one, sorted.
Page keywordIndexPage(const std::vector<KeywordLine>& keywords);

// "keyword=page" lines for a keyword list file.
std::string keywordListText(const std::vector<KeywordLine>& keywords);
// The lines of a keyword list file (comments and malformed lines skipped).
std::vector<KeywordLine> parseKeywordList(const std::string& text);

std::string escapeHtml(const std::string& text);

} // namespace docgen
