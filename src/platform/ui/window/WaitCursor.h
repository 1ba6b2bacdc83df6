#pragma once

// While an action of the worker waits for another workstation, the mouse pointer is the wait
// cursor; it goes when the program takes input again.
class WaitCursor
{
public:
    // From now on for every wait of the program's main thread.
    static void install();
};
