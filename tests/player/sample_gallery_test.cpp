// The sample gallery's projects, run by the runtime of the install tree with the snapshot switch: each
// picture shows what the sample's script did by then.
#include "support/run_program.h"
#include "support/temp_home.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace {

struct Sample {
    const char* name;
    int delayMs;
    // Points of the picture and the colour the script gave them.
    std::vector<std::pair<QPoint, QColor>> expected;
    QRect textArea; // a line the script wrote: some pixels clearly unlike the background
};

void PrintTo(const Sample& s, std::ostream* os)
{
    *os << s.name;
}

class SampleGallery : public ::testing::TestWithParam<Sample> {};

int pixelsUnlike(const QImage& image, const QRect& area, const QColor& background)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                     std::abs(c.blue() - background.blue()) >
                 150;
        }
    return n;
}

TEST_P(SampleGallery, TheSnapshotShowsWhatTheScriptDid)
{
    const Sample& s = GetParam();
    const lmbtest::TempHome home;
    const std::string out = (home.root() / "shot.png").string();
    const auto project = lmbtest::distDir() / "Samples" / (std::string(s.name) + ".lmb");
    const lmbtest::ProgramRun run = lmbtest::runProgram(
        lmbtest::distDir() / "player",
        {"/SNAPSHOT=" + out, "/SNAPSHOTDELAY=" + std::to_string(s.delayMs), project.string()}, home.root());
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage image(QString::fromStdString(out));
    ASSERT_FALSE(image.isNull());
    for (const auto& [at, color] : s.expected)
        EXPECT_EQ(image.pixelColor(at), color) << at.x() << "," << at.y();
    const QColor background = image.pixelColor(s.textArea.bottomRight() + QPoint(1, 1));
    EXPECT_GT(pixelsUnlike(image, s.textArea, background), 20);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SampleGallery,
    ::testing::Values(
        // The first item is described: its marker lit beside it, the status line written.
        Sample{"AutorunMenu", 300, {{QPoint(288, 100), QColor(Qt::yellow)}}, QRect(24, 280, 300, 18)},
        // The first transition has ended: the picture's circle in the show, the lamp green.
        Sample{"PictureShow",
               1500,
               {{QPoint(220, 150), QColor(Qt::cyan)}, {QPoint(408, 308), QColor(Qt::green)}},
               QRect(20, 296, 200, 18)},
        // Credits have come into view: the lamp lit, the count line written.
        Sample{"Credits", 1500, {{QPoint(338, 332), QColor(Qt::green)}}, QRect(50, 322, 200, 18)}),
    [](const ::testing::TestParamInfo<Sample>& i) { return std::string(i.param.name); });

} // namespace
