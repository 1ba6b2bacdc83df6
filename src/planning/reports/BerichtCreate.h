#pragma once

#include <functional>

class TDataModule1;

// What the take-over tells while it runs: the running count of activities taken, and the start of
// the clean-up of empty day-list rows.
struct BerichtCreateProgress {
    std::function<void(int count)> counted;
    std::function<void()> removingEmpty; // "Leersätze löschen"
};

// The take-over of the day lists into the control reports: every done (4) or skipped (2) activity
// of the day lists becomes a report line (or a count on one) of its object and print date and
// leaves the day list, each in one transaction with its line. Open activities and those in
// other states stay where they are; so do activities of unknown objects. Afterwards the old
// special-function rows go and, when anything was taken, empty day-list objects and tour days.
// Returns the number of activities taken. Engine errors reach the caller; what was taken before
// stays taken.
int CreateBerichteRun(TDataModule1& dm, const BerichtCreateProgress& progress = {});

// Day-list objects without activities, then tour days without objects, in one transaction.
void DeleteEmptyTaglistRows();
