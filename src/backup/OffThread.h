#pragma once

#include <functional>

// Runs work on a thread of its own while the calling thread keeps processing its events (so a
// window stays responsive and its abort button works). Returns when work has ended; an exception
// thrown by work is thrown again here.
void RunOffThread(const std::function<void()>& work);
