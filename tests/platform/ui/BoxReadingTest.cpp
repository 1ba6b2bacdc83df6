// Whether a worker could have read a box before a press, by the window system's times of the
// box's showing and of the presses: a slow typist's keys and hesitations go on the typing before
// the box however long the word, and only a press after the time a person needs to read the box
// answers it.
#include "platform/ui/keys/BoxReading.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr unsigned long kR = BoxReading::kReadingMs;

struct ReadingPress {
    long at; // from the box's showing; below 0 before it
    bool read;
};

struct ReadingCase {
    const char* name;
    std::vector<ReadingPress> presses;
};

} // namespace

TEST(BoxReading, OnlyAPressAfterTheBoxCouldBeReadAnswersIt)
{
    const ReadingCase cases[] = {
        {"keys typed at once", {{-20, false}, {-5, false}, {10, false}, {30, false}}},
        {"a slow typist at 500 ms a key",
            {{-100, false}, {400, false}, {900, false}, {1400, false}, {1900, false}}},
        {"a pause of a second in the word", {{300, false}, {700, false}, {1700, false}, {2100, false}}},
        {"a word long after the showing", {{2000, true}}},
        {"the reading time after the last key",
            {{400, false}, {400 + long(kR) - 1, false}, {400 + 2 * long(kR) - 1, true}}},
        {"read just in time", {{long(kR), true}}},
        {"read, then every press answers", {{long(kR) + 5, true}, {long(kR) + 10, true}}},
        {"a press handed in out of its order", {{800, false}, {100, false}, {800 + long(kR), true}}},
    };
    for (const ReadingCase& c : cases) {
        for (const unsigned long showing : {5000UL, 0xFFFFFE00UL}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(showing);
            BoxReading reading;
            reading.shown(showing);
            for (size_t i = 0; i < c.presses.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(reading.readBefore((showing + c.presses[i].at) & 0xFFFFFFFFUL), c.presses[i].read);
            }
        }
    }
}

TEST(BoxReading, PressesBeforeTheShowingIsKnownAreTypedOn)
{
    BoxReading reading;
    EXPECT_FALSE(reading.readBefore(1000));
    EXPECT_FALSE(reading.readBefore(1000 + 3 * kR)) << "no time of the showing: the box is not read";
    reading.shown(900);
    EXPECT_FALSE(reading.readBefore(1000 + 3 * kR + 10)) << "the reading time runs from the last key";
    EXPECT_TRUE(reading.readBefore(1000 + 4 * kR + 10));
    EXPECT_TRUE(reading.read());
}
