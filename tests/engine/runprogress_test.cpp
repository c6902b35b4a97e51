// One progress over a whole run: its measure, its time left and how they are shown.

#include <gtest/gtest.h>

#include "engine/runprogress.h"
#include "qtprinters.h"

using namespace orvinet;

namespace {

// Four pictures made in the size check at a second each, then written at a tenth of a second
// each. Until the first is written, writing is taken as a sixteenth of making.
TEST(RunClock, MeasuresTheWholeRunAndNeverGoesBack)
{
    qint64 now = 0;
    RunClock clock([&] { return now; });
    clock.plan(4, 4);
    EXPECT_FALSE(clock.progress().leftMs) << "nothing measured yet";
    EXPECT_EQ(clock.progress().done, 0);

    now = 1000;
    clock.stepDone(RunClock::Step::Making);
    RunProgress progress = clock.progress();
    // 3 x 1000 to make, 4 x 62.5 to write; 1000 of 4250 done
    EXPECT_EQ(progress.leftMs, 3250);
    EXPECT_EQ(progress.done, 235);

    for (now = 2000; now <= 4000; now += 1000)
        clock.stepDone(RunClock::Step::Making);
    now = 4000;
    EXPECT_EQ(clock.progress().leftMs, 250);
    EXPECT_EQ(clock.progress().done, 941);

    // Writing turns out dearer than guessed: 3 x 100 left, 4100 of 4400, but the measure holds.
    now = 4100;
    clock.stepDone(RunClock::Step::Writing);
    progress = clock.progress();
    EXPECT_EQ(progress.leftMs, 300);
    EXPECT_EQ(progress.done, 941);
    EXPECT_EQ(progress.elapsedMs, 4100);

    // A current picture is passed over without counting against either kind.
    now = 4150;
    clock.stepDone(RunClock::Step::Passing);
    now = 4250;
    clock.stepDone(RunClock::Step::Writing);
    EXPECT_EQ(clock.progress().leftMs, 200); // 2 x 100: the time of the passing is no writing
}

TEST(RunClock, ARunWithNothingToMakeTellsItsTimeOnceItHasWritten)
{
    qint64 now = 0;
    RunClock clock([&] { return now; });
    clock.plan(0, 2);
    EXPECT_FALSE(clock.progress().leftMs);
    now = 10;
    clock.stepDone(RunClock::Step::Writing);
    EXPECT_EQ(clock.progress().leftMs, 10);
    EXPECT_EQ(clock.progress().done, 500);
}

TEST(RunTimeText, ShowsMinutesAndSecondsAndHoursWhenThereAreAny)
{
    const struct
    {
        qint64 elapsed;
        std::optional<qint64> left;
        const char* text;
    } cases[] = {
        { 0, std::nullopt, "経過 0:00" },
        { 12400, 36600, "経過 0:12、残り 0:37" },
        { 59500, 600000, "経過 1:00、残り 10:00" },
        { 3723000, 0, "経過 1:02:03、残り 0:00" },
    };
    for (const auto& c : cases) {
        RunProgress progress;
        progress.running = true;
        progress.elapsedMs = c.elapsed;
        progress.leftMs = c.left;
        EXPECT_EQ(runTimeText(progress), QString::fromUtf8(c.text));
    }
    RunProgress ended;
    EXPECT_EQ(runProgressLine(ended, u"Converting (1/2)  a.jpg"_qs), u"Converting (1/2)  a.jpg"_qs);
}

} // namespace
