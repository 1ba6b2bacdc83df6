#pragma once

// The run of keys and clicks a worker makes without stopping, by the window system's times of
// their presses. A press belongs to the run while it follows the press before it within the
// run's own rhythm: three times its longest step so far, at least kShortestPauseMs,
// never more than kLongestGapMs. A longer gap is a pause, and the press after it begins a new
// run. A person who sees a box come up needs longer than kLongestGapMs to read it and answer; a
// typist at a few keys a second, whose keys the machine may hand in unevenly, stays within it.
class TypingRun
{
public:
    // Below this no gap is a pause: quicker than anyone reacts to what a key brought up.
    static constexpr unsigned long kShortestPauseMs = 150;
    // Above this every gap is a pause: less than a person needs to read a box and answer it.
    static constexpr unsigned long kLongestGapMs = 450;

    // Notes a press at the window system's time t; true when it went on the run of the presses
    // before it. A press handed in out of its order (a click put before later keys) goes on it.
    bool press(unsigned long t);

private:
    unsigned long allowed() const;

    unsigned long last_ = 0;
    bool started_ = false;
    unsigned long longestStep_ = 0; // 0: only one press in the run so far
};
