// The runtime's snapshot switch, run as a user would, on the sample that holds every insertable
// class: the picture has the form's client size and every control shows something in its rectangle.
#include "project/project_file.h"
#include "support/run_program.h"
#include "support/temp_home.h"
#include "vcl/form_stream.h"
#include "vcl/palette.h"
#include "view_test_util.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace viewtest;

namespace {

// The first test below checks that this sample holds an instance of every insertable class.
const std::filesystem::path kSample = lmbtest::distDir() / "Samples" / "AllComponents.lmb";

// Runs the player program from the distribution folder with the given arguments, passing the
// temporary home's root.
lmbtest::ProgramRun snapshot(const lmbtest::TempHome& home, const std::vector<std::string>& args)
{
    return lmbtest::runProgram(lmbtest::distDir() / "player", args, home.root());
}

// Reads the sample project and parses its stored form stream into a new component tree on each
// call.
std::unique_ptr<vcl::Component> sampleForm()
{
    return vcl::readFormStream(project::readProjectFile(kSample).values.formStream);
}

TEST(Snapshot, TheSampleHoldsEveryInsertableClass)
{
    const auto form = sampleForm();
    // Each palette entry's class name must match the class of some component the form owns.
    for (const vcl::PaletteEntry& entry : vcl::insertableClasses()) {
        bool found = false;
        form->forEachOwned(
            [&](vcl::Component& c) { found = found || c.classInfo().name == entry.className; });
        EXPECT_TRUE(found) << entry.className;
    }
}

TEST(Snapshot, EveryControlOfTheSampleIsDrawnInBothModes)
{
    app();
    const lmbtest::TempHome home;
    for (const auto mode : {components::ViewMode::Run, components::ViewMode::Design}) {
        const bool design = mode == components::ViewMode::Design;
        // Each mode writes its own file in the temporary home.
        const std::string out = (home.root() / (design ? "design.png" : "run.png")).string();
        std::vector<std::string> args = {"/SNAPSHOT=" + out, kSample.string()};
        if (design)
            args.insert(args.begin() + 1, "/DESIGN");
        const lmbtest::ProgramRun run = snapshot(home, args);
        ASSERT_EQ(run.status, 0) << run.err;
        const QImage image(QString::fromStdString(out));
        ASSERT_FALSE(image.isNull());

        // Where each control is, from the same views in the test.
        const auto form = sampleForm();
        const components::FormView view(*form, mode);
        EXPECT_EQ(image.size(), view.size());
        EXPECT_EQ(image.size(), QSize(static_cast<int>(form->integer("ClientWidth")),
                                      static_cast<int>(form->integer("ClientHeight"))));
        // The bottom-right pixel is taken as the background colour, and each control's rectangle
        // must differ from it somewhere.
        const QColor face = image.pixelColor(image.width() - 1, image.height() - 1);
        int checked = 0;
        form->forEachOwned([&](vcl::Component& c) {
            const components::ComponentView* v = view.viewOf(c);
            // Controls without a view or with a hidden view are skipped, and so are notebook
            // pages.
            if (!v || !v->isVisibleTo(&view) || c.classInfo().name == "TPage")
                return;
            const QRect r = view.componentRect(c);
            EXPECT_GT(pixelsUnlike(image, r, face), 0) << c.name() << (design ? " (design)" : " (run)");
            ++checked;
        });
        // A lower bound on the number of controls checked, set separately for each mode, so a run
        // that checks fewer controls fails.
        EXPECT_GE(checked, design ? 39 : 37);
    }
}

TEST(Snapshot, FailuresEndWithTheirStatusAndAMessage)
{
    const lmbtest::TempHome home;
    const std::string out = (home.root() / "x.png").string();

    // A missing project must end with status 102 and an error naming the file.
    lmbtest::ProgramRun run = snapshot(home, {"/SNAPSHOT=" + out, (home.root() / "missing.lmb").string()});
    EXPECT_EQ(run.status, 102);
    EXPECT_NE(run.err.find("missing.lmb"), std::string::npos);

    // A file whose content is not a valid project must end with status 30 and a message naming the
    // file, with no picture written.
    const auto garbage = home.writeFile("garbage.lmb", "TPF0 this is not a project");
    run = snapshot(home, {"/SNAPSHOT=" + out, garbage.string()});
    EXPECT_EQ(run.status, 30);
    EXPECT_NE(run.err.find("garbage.lmb"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out));

    // An output folder that does not exist also gives status 30, with a non-empty message.
    run = snapshot(home,
                   {"/SNAPSHOT=" + (home.root() / "no" / "such" / "folder.png").string(), kSample.string()});
    EXPECT_EQ(run.status, 30);
    EXPECT_FALSE(run.err.empty());

    // A text form file is drawn as well.
    const auto text =
        home.writeFile("form.dfm", "object Form1: TForm\n  ClientWidth = 120\n  ClientHeight = 80\n"
                                   "  object Shape1: TShape\n    Brush.Color = clRed\n  end\nend\n");
    // A text form must give a picture of its ClientWidth by ClientHeight, and the shape, which
    // sets only a brush colour, must cover (30,30) in red.
    run = snapshot(home, {"/SNAPSHOT=" + out, "/DESIGN", text.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage image(QString::fromStdString(out));
    EXPECT_EQ(image.size(), QSize(120, 80));
    EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::red));
}

} // namespace
