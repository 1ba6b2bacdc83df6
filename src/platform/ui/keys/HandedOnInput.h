#pragma once

// Input the user gave while something was open over the window (a click that ended a text
// editor lying over it) is handed on to the window once that has closed. Meanwhile the program
// may have moved the window on (the grid's current cell); while such input is handed on, a
// control takes a click as made on what the user saw then: a grid cell that became current only
// meanwhile is clicked for the first time, not a second time.
class HandedOnInput
{
public:
    HandedOnInput();
    ~HandedOnInput();
    HandedOnInput(const HandedOnInput&) = delete;
    HandedOnInput& operator=(const HandedOnInput&) = delete;

    // Whether held input is being handed on now.
    static bool active();
};
