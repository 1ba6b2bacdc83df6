#pragma once

// Keys typed right after a key or click that opened a modal window (a picker, a list, a dialog)
// belong to it: keys that still reach a window it blocks go to the modal window's control instead,
// in their order, and those typed before it has the keyboard wait until it has (or has closed
// again), whatever time that takes. Installed once for every window of the program.
class ModalKeys
{
public:
    static void install();
};
