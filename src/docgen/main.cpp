// docgen: writes the generated help pages into a documentation folder at build time.
//   docgen FOLDER
// The folder already holds the hand-written pages and keywords.txt; the generated keyword list goes
// to keywords-generated.txt and the keyword index page merges both lists.
#include "help_pages.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: docgen DOCUMENTATION_FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    std::vector<docgen::KeywordLine> generated;
    std::vector<docgen::Page> pages = docgen::componentPages(generated);
    for (docgen::Page& p : docgen::routinePages(generated))
        pages.push_back(std::move(p));

    std::ifstream handIn(folder / "keywords.txt", std::ios::binary);
    std::stringstream hand;
    hand << handIn.rdbuf();
    std::vector<docgen::KeywordLine> all = docgen::parseKeywordList(hand.str());
    all.insert(all.end(), generated.begin(), generated.end());
    pages.push_back(docgen::keywordIndexPage(all));

    for (const docgen::Page& p : pages) {
        if (!writeFile(folder / p.file, p.html)) {
            std::fprintf(stderr, "docgen: cannot write %s\n", (folder / p.file).string().c_str());
            return 1;
        }
    }
    const std::string list =
        "; Generated from the class metadata and the declaration tables: keyword = page.\r\n" +
        docgen::keywordListText(generated);
    if (!writeFile(folder / "keywords-generated.txt", list)) {
        std::fputs("docgen: cannot write keywords-generated.txt\n", stderr);
        return 1;
    }
    return 0;
}
