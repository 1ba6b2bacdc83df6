// A run of typing by the window system's times of the presses: a press that follows within the
// typist's own rhythm goes on the run however slow the typist, a pause a person needs to read a
// box ends it, and a quick typist's shorter pause ends it too.
#include "platform/ui/keys/TypingRun.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct RunCase {
    const char* name;
    unsigned long start;
    std::vector<unsigned long> steps; // after the first press, each from the one before
    std::vector<bool> onRun; // for each step
};

} // namespace

TEST(TypingRun, PressesWithinTheTypistsRhythmGoOnAndAPauseEndsTheRun)
{
    // The machine hands a typist's keys in unevenly.
    const RunCase cases[] = {
        {"no pause", 1000, {0, 1, 0, 2, 149, 0}, {true, true, true, true, true, true}},
        {"150 ms a key", 1000, {150, 150, 300, 150, 440}, {true, true, true, true, true}},
        {"300 ms a key", 1000, {300, 270, 440, 300, 450, 330}, {true, true, true, true, true, true}},
        {"the second press of a run has no rhythm yet", 1000, {450, 451}, {true, false}},
        {"a reading pause after slow keys", 1000, {300, 300, 451, 300}, {true, true, false, true}},
        {"a quick typist's pause", 1000, {20, 25, 20, 151, 20}, {true, true, true, false, true}},
        {"a new typist's rhythm", 1000, {20, 60, 170, 151}, {true, true, true, true}},
        {"a new run starts without rhythm", 1000, {20, 500, 440, 20, 450}, {true, false, true, true, true}},
        {"the clock runs round", 0xFFFFFF00UL, {200, 200, 200}, {true, true, true}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        TypingRun run;
        unsigned long t = c.start;
        EXPECT_FALSE(run.press(t)) << "the first press begins a run";
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            t = (t + c.steps[i]) & 0xFFFFFFFFUL;
            EXPECT_EQ(run.press(t), c.onRun[i]);
        }
    }
}

TEST(TypingRun, APressHandedInOutOfItsOrderGoesOnTheRun)
{
    TypingRun run;
    run.press(5000);
    EXPECT_TRUE(run.press(4000)) << "a click put before a later key";
    EXPECT_TRUE(run.press(5100)) << "the step counts from the latest press";
    EXPECT_FALSE(run.press(5600));
}
