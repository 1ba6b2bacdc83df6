#pragma once

class QTemporaryDir;

// What a test program sees of the machine, set before its application starts: a home, settings and
// data folders of its own inside the folder, the office's time zone, and no printer (the print
// system is asked at a socket nobody listens on), so no test depends on how the machine is set up
// and none sends a job anywhere. Programs the test starts inherit it.
void IsolateTestProgram(const QTemporaryDir& folder);
