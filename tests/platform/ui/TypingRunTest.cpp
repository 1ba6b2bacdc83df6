// A run of typing by the window system's times: input that follows within the typist's own rhythm
// goes on the run however slow the typist, a pause a person needs to read a box ends it, and a
// quick typist's shorter pause ends it too.
#include "platform/ui/keys/TypingRun.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct RunCase {
    const char* name;
    unsigned long start;
    std::vector<unsigned long> gaps; // after the first input, each from the one before
    std::vector<bool> onRun; // for each gap
};

} // namespace

TEST(TypingRun, InputWithinTheTypistsRhythmGoesOnAndAPauseEndsTheRun)
{
    // xdotool's "type --delay D" presses and lets go D/2 apart; a machine hands them in unevenly.
    const RunCase cases[] = {
        {"no pause", 1000, {0, 1, 0, 2, 149, 0}, {true, true, true, true, true, true}},
        {"150 ms a key, uneven", 1000, {75, 75, 190, 75, 220}, {true, true, true, true, true}},
        {"300 ms a key, uneven", 1000, {150, 150, 380, 150, 400, 150}, {true, true, true, true, true, true}},
        {"the second input of a run has no rhythm yet", 1000, {400, 401}, {true, false}},
        {"a reading pause after slow keys", 1000, {150, 150, 401, 150}, {true, true, false, true}},
        {"a quick typist's pause", 1000, {5, 5, 5, 151, 5}, {true, true, true, false, true}},
        {"the new run starts without rhythm", 1000, {5, 500, 300, 5, 151}, {true, false, true, true, true}},
        {"the clock runs round", 0xFFFFFF00UL, {200, 200, 200}, {true, true, true}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        TypingRun run;
        unsigned long t = c.start;
        EXPECT_FALSE(run.next(t)) << "the first input begins a run";
        for (size_t i = 0; i < c.gaps.size(); ++i) {
            SCOPED_TRACE(i);
            t = (t + c.gaps[i]) & 0xFFFFFFFFUL;
            EXPECT_EQ(run.next(t), c.onRun[i]);
        }
    }
}

TEST(TypingRun, InputHandedInOutOfItsOrderGoesOnTheRun)
{
    TypingRun run;
    run.next(5000);
    EXPECT_TRUE(run.next(4000)) << "a click put before a later key";
    EXPECT_TRUE(run.next(5100)) << "the gap counts from the latest input";
    EXPECT_FALSE(run.next(5600));
}
