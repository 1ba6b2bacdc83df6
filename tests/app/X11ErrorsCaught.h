#pragma once

// A window may go away between the question which windows there are and a question about one of
// them; the X server then answers with an error, which Xlib's default handler answers by ending
// the test program. While an X11ErrorsCaught lives, errors are counted instead and the question
// reads as unanswered. Xlib's handler is one per process: the tests ask from one thread.
#include <X11/Xlib.h>

class X11ErrorsCaught
{
public:
    X11ErrorsCaught()
        : previous_(XSetErrorHandler(&X11ErrorsCaught::count))
    {
    }
    ~X11ErrorsCaught() { XSetErrorHandler(previous_); }
    X11ErrorsCaught(const X11ErrorsCaught&) = delete;
    X11ErrorsCaught& operator=(const X11ErrorsCaught&) = delete;

    // True when the server reported an error for a request sent on the connection until now.
    bool anySince(::Display* display) const
    {
        XSync(display, False);
        return errors() != errorsBefore_;
    }

private:
    static int count(::Display*, XErrorEvent*)
    {
        ++errors();
        return 0;
    }
    static int& errors()
    {
        static int n = 0;
        return n;
    }

    int (*previous_)(::Display*, XErrorEvent*);
    int errorsBefore_ = errors();
};
