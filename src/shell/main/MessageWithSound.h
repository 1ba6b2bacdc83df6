#pragma once

#include <QString>

// The program's sound switch; on unless something turns it off.
extern bool SoundsEnabled;

// The alarm message: with sounds on and the sound file of that number present, the sound plays
// while an information box (no beep) shows the text and stops when it is confirmed; otherwise
// the text comes in a notice box with a beep. Without an audio device the sound stays silent.
void ShowMessageWithSound(const QString& text, int soundNr);

// The sound file the alarm player has open, "" when none is (between messages).
QString AlarmSoundFile();
