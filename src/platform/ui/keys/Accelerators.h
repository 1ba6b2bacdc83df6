#pragma once

// The accelerators of a window as the office expects them, for every window of the program:
// - where one letter is given twice in a window, a field (by its label, or a check box) comes
//   first, a page's tab next, a button last; the letter again goes on to the next of them;
// - a page chosen by its letter (or by Ctrl+Tab) takes the keyboard into its first input;
// - Shift+F10 opens the context menu of the focused control, as the Menu key does;
// - a button's letter presses it at once, so the keys typed after it reach what it opened.
class Accelerators
{
public:
    static void install();
};
