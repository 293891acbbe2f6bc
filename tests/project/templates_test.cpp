// Templates: their names and folders, and the project wizard over a template's form.
#include "project/project_wizard.h"
#include "project/templates.h"
#include "support/temp_home.h"
#include "vcl/form_stream.h"
#include "vcl/text_form.h"

#include <gtest/gtest.h>

using namespace project;
namespace fs = std::filesystem;

namespace {

// Collects the entry names in list order for whole-list comparison.
std::vector<std::string> names(const std::vector<TemplateEntry>& entries)
{
    std::vector<std::string> out;
    for (const TemplateEntry& e : entries)
        out.push_back(e.name);
    return out;
}

} // namespace

// A name counts as taken if any of the .lmb, .lmb.txt or .lmb.bmp files exists in any folder.
// Numbering starts at 2, so Intro is followed by Intro2, then Intro3.
TEST(TemplateNames, AFreeNameTakesTheFirstNumberNoneOfTheThreeFilesHolds)
{
    struct Row {
        const char* what;
        std::vector<std::string> existing; // relative to the folders root: install/... or user/...
        const char* expected;
    };
    const Row rows[] = {
        {"nothing there", {}, "Intro"},
        {"the project exists", {"install/Intro.lmb"}, "Intro2"},
        {"only the description exists", {"install/Intro.lmb.txt"}, "Intro2"},
        {"only the picture exists", {"install/Intro.lmb.bmp"}, "Intro2"},
        {"the next number is taken too", {"install/Intro.lmb", "install/Intro2.lmb.bmp"}, "Intro3"},
        {"the name is taken in the per-user folder", {"user/Intro.lmb"}, "Intro2"},
        {"another name does not count", {"install/Introduction.lmb"}, "Intro"},
    };
    for (const Row& row : rows) {
        // A fresh home for each row keeps rows from seeing each other's files.
        lmbtest::TempHome home;
        for (const std::string& f : row.existing)
            home.writeFile(f, "x");
        const std::vector<fs::path> folders{home.root() / "user", home.root() / "install"};
        // The per-user folder is listed before the install folder, and both are searched.
        EXPECT_EQ(uniqueTemplateName(folders, "Intro"), row.expected) << row.what;
        // Every file of the existing templates is still there, untouched.
        for (const std::string& f : row.existing)
            EXPECT_EQ(lmbtest::readFile(home.root() / f), "x") << row.what;
    }
}

TEST(TemplateNames, ANameMustBeAPlainFileName)
{
    // A name may start with a dot or hold non-ASCII letters and spaces. It may not be empty or
    // blank, be "." or "..", or hold either slash or a control character.
    for (const char* good : {"Intro", "My CD menu", "Menü 2", ".hidden"})
        EXPECT_TRUE(isValidTemplateName(good)) << good;
    for (const char* bad : {"", "   ", ".", "..", "a/b", "../x", "a\\b", "tab\there"})
        EXPECT_FALSE(isValidTemplateName(bad)) << bad;
    // 247 plus the 8 bytes of ".lmb.bmp" makes 255, the longest accepted. 248 would make 256.
    EXPECT_TRUE(isValidTemplateName(std::string(247, 'a')));
    EXPECT_FALSE(isValidTemplateName(std::string(248, 'a'))) << "its picture's name would pass 255 bytes";
}

TEST(TemplateFolders, TheListIsSortedWithoutRegardToCaseAndTheUsersTemplatesComeFirst)
{
    lmbtest::TempHome home;
    const fs::path user = home.root() / "user", install = home.root() / "install";
    home.writeFile("install/beta.lmb", "install");
    home.writeFile("install/Alpha.lmb", "install");
    home.writeFile("install/Gamma.LMB", "install");
    home.writeFile("install/Alpha.lmb.bmp", "");
    home.writeFile("install/notes.txt", "");
    home.writeFile("user/alpha.lmb", "user");
    home.writeFile("user/Delta.lmb", "user");
    // A directory whose name ends in .lmb must not be listed as a template.
    fs::create_directories(install / "folder.lmb");

    // The missing folder is skipped. Only files ending in .lmb in any letter case are listed, and
    // a name from an earlier folder hides the same name, ignoring case, in a later one.
    const auto list = listTemplates({user, install, home.root() / "missing"});
    EXPECT_EQ(names(list), (std::vector<std::string>{"alpha", "beta", "Delta", "Gamma"}));
    // The user's alpha hides the installed Alpha.
    EXPECT_EQ(lmbtest::readFile(list[0].file), "user");
    // The companion files sit beside the template and are named by appending .bmp or .txt to its
    // full file name.
    EXPECT_EQ(templateFiles(list[0].file).picture, user / "alpha.lmb.bmp");
    EXPECT_EQ(templateFiles(list[0].file).description, user / "alpha.lmb.txt");
}

TEST(TemplateFolders, NewTemplatesGoToThePerUserFolderWhenTheInstallFolderCannotBeWritten)
{
    lmbtest::TempHome home;
    const fs::path install = home.root() / "install";
    fs::create_directories(install);
    // The Templates folder below the install folder is returned while it exists or can be created.
    EXPECT_EQ(templateWriteFolder(install), install / "Templates") << "no Templates folder yet: made there";
    fs::create_directories(install / "Templates");
    EXPECT_EQ(templateWriteFolder(install), install / "Templates");

    // An install folder nothing can be created in (here: below a file, which even root cannot use).
    const fs::path blocked = home.writeFile("file", "") / "install";
    EXPECT_EQ(templateWriteFolder(blocked), userTemplatesFolder());
    EXPECT_EQ(userTemplatesFolder(), home.root() / "share" / "Lumeni Zarerud" / "Templates");
    // The per-user folder is searched first, then the install folder's Templates.
    EXPECT_EQ(templateFolders(blocked),
              (std::vector<fs::path>{userTemplatesFolder(), blocked / "Templates"}));
}

// ---- the project wizard ----------------------------------------------------------------------

TEST(ProjectWizard, ARequestIsNamePromptAndDefault)
{
    struct Row {
        const char* text;
        bool request;
        const char* name;
        const char* prompt;
        const char* value;
    };
    // The marker is matched in any letter case, but only at the very start of the text. Parts
    // split at the first two bars, so later bars stay in the default, and missing parts come back
    // empty.
    const Row rows[] = {
        {"<REQUESTDATA>TITLE|Your title:|My CD", true, "TITLE", "Your title:", "My CD"},
        {"<requestdata>TITLE|Your title:|My CD", true, "TITLE", "Your title:", "My CD"},
        {"<REQUESTDATA>A|Prompt|x|y", true, "A", "Prompt", "x|y"},
        {"<REQUESTDATA>A|Prompt", true, "A", "Prompt", ""},
        {"<REQUESTDATA>A", true, "A", "", ""},
        {"<REQUESTDATA>", true, "", "", ""},
        {" <REQUESTDATA>A|B|C", false, "", "", ""},
        {"<REQUEST>A|B|C", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const Row& row : rows) {
        const auto r = parseWizardRequest(row.text);
        ASSERT_EQ(r.has_value(), row.request) << row.text;
        if (!r)
            continue;
        EXPECT_EQ(r->name, row.name) << row.text;
        EXPECT_EQ(r->prompt, row.prompt) << row.text;
        EXPECT_EQ(r->defaultValue, row.value) << row.text;
    }
}

namespace {

// Builds a component tree from the text form of a form, as a form file would hold it.
std::unique_ptr<vcl::Component> form(const std::string& text)
{
    return vcl::readFormStream(vcl::textToComponentStream(text));
}

// Covers the properties the wizard examines (Caption, Text, ScrollText, RunFileOnClick) and ones
// it leaves alone (memo lines, Hint), including nested components.
const char* const kTemplateForm = R"(object Form1: TForm
  Caption = 'TITLE setup'
  object Label1: TLabel
    Caption = '<REQUESTDATA>TITLE|Your title:|My CD'
  end
  object Edit1: TEdit
    Text = 'By COMPANY for TITLE'
  end
  object Memo1: TMemo
    Lines.Strings = ('TITLE stays in a memo')
  end
  object Panel1: TPanel
    Caption = '<REQUESTDATA>COMPANY|Your company:|ACME'
    object BitBtn1: TBitBtn
      Caption = 'Install TITLE'
    end
  end
  object Marquee1: TMarquee
    ScrollText = 'Welcome to TITLE'
  end
  object InteractiveLabel1: TInteractiveLabel
    Caption = 'Read me'
    RunFileOnClick = '<REQUESTDATA>README|Your read-me file:|%SRCDIR%\readme.txt'
  end
  object Image1: TImage
    Hint = 'TITLE'
  end
end
)";

} // namespace

TEST(ProjectWizard, AnswersReplaceTheRequestsAndEveryOccurrenceOfTheirNames)
{
    const auto f = form(kTemplateForm);
    std::vector<std::string> asked;
    // Returns the answer, or nullopt to keep the default. One pair comes back for each request.
    const auto pairs = runProjectWizard(*f, [&](const WizardRequest& r) -> std::optional<std::string> {
        asked.push_back(r.prompt + "=" + r.defaultValue);
        if (r.name == "TITLE")
            return "Demo";
        return std::nullopt; // cancelled: the default
    });
    // Asked in creation order, each once.
    EXPECT_EQ(asked, (std::vector<std::string>{"Your title:=My CD", "Your company:=ACME",
                                               "Your read-me file:=%SRCDIR%\\readme.txt"}));
    EXPECT_EQ(pairs.size(), 3u);
    EXPECT_EQ(f->text("Caption"), "Demo setup");
    // The request's own text is replaced by the answer, and the name is replaced wherever else it
    // occurs.
    EXPECT_EQ(f->findComponent("Label1")->text("Caption"), "Demo");
    EXPECT_EQ(f->findComponent("Edit1")->text("Text"), "By ACME for Demo");
    EXPECT_EQ(f->findComponent("Panel1")->text("Caption"), "ACME");
    EXPECT_EQ(f->findComponent("BitBtn1")->text("Caption"), "Install Demo");
    EXPECT_EQ(f->findComponent("Marquee1")->text("ScrollText"), "Welcome to Demo");
    // The callback gave no answer here, so the default path is kept.
    EXPECT_EQ(f->findComponent("InteractiveLabel1")->text("RunFileOnClick"), "%SRCDIR%\\readme.txt");
    // Texts the wizard does not examine keep their names.
    EXPECT_EQ(f->findComponent("Memo1")->strings("Lines"), std::vector<std::string>{"TITLE stays in a memo"});
    EXPECT_EQ(f->findComponent("Image1")->text("Hint"), "TITLE");
}

TEST(ProjectWizard, NamesAreReplacedCaseSensitivelyInTheOrderTheyWereAsked)
{
    const auto f = form(R"(object Form1: TForm
  Caption = '<REQUESTDATA>A|first|x'
  object Label1: TLabel
    Caption = '<REQUESTDATA>AB|second|y'
  end
  object Label2: TLabel
    Caption = 'AB ab A'
  end
end
)");
    // Each request is answered with its name plus "!".
    runProjectWizard(*f, [](const WizardRequest& r) { return std::optional<std::string>(r.name + "!"); });
    // "A" is replaced first, so "AB" no longer occurs; "ab" differs in case.
    EXPECT_EQ(f->findComponent("Label2")->text("Caption"), "A!B ab A!");
}

TEST(ProjectWizard, AFormWithoutComponentsHasItsCaptionAsked)
{
    // The form has no child components, yet its own Caption is still examined and asked.
    const auto f = form("object Form1: TForm\n  Caption = '<REQUESTDATA>TITLE|Title:|My Application'\nend\n");
    int asked = 0;
    runProjectWizard(*f, [&](const WizardRequest&) {
        ++asked;
        return std::optional<std::string>("Notes");
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f->text("Caption"), "Notes");
}

TEST(ProjectWizard, AnEmptyNameIsAskedButReplacesNothing)
{
    const auto f = form(R"(object Form1: TForm
  object Label1: TLabel
    Caption = '<REQUESTDATA>|Anything:|z'
  end
  object Label2: TLabel
    Caption = 'unchanged'
  end
end
)");
    // A request with an empty name is still asked and its text replaced, but no other text
    // changes.
    runProjectWizard(*f, [](const WizardRequest&) { return std::optional<std::string>("answer"); });
    EXPECT_EQ(f->findComponent("Label1")->text("Caption"), "answer");
    EXPECT_EQ(f->findComponent("Label2")->text("Caption"), "unchanged");
}
