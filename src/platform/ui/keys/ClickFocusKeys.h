#pragma once

// Keys typed right after a click into another window go where the click put the keyboard: until
// the window manager has made the clicked window (or another one) the active one, the keys that
// still reach the window active before go to the clicked window's control instead, in their order,
// however long that takes. Installed once for every window of the program.
class ClickFocusKeys
{
public:
    static void install();
};
