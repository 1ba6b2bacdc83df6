#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The program-wide settings and marker files in the program folder. A missing or unreadable file
// leaves the built-in defaults.

// Partopt.txt: up to seven texts of the position kinds, ";"-separated on the first line.
void LoadPartopt();
// Tabstop.dat: one tab position per line, at least 10 apart, at most 32.
void LoadTabStops();
// Deffont.txt: font name, then font size; Arial 10 without it.
void LoadDefaultFont();
// DefMwst.txt: the VAT rate in per cent on the first line ("19" or "19,0"); a missing, unreadable
// or negative value leaves InitialDefaultMwstSatz.
void LoadDefaultMwstSatz();
// NoEmptyRg.txt: only noted.
void LoadNoEmptyRgFlag();

// The client's marker "RgvCnvrt." + three-digit number: the invoice templates were converted.
bool IsRgvConverted(int mandantNr);
// False with an error box when the marker cannot be written.
bool SetRgvConverted(int mandantNr);

// SoundsPath + "notify.wav" (1), "chimes.wav" (2), "chord.wav" (3), "Ding.wav" (any other).
QString SoundFileName(int soundNr);
// The sound file is there to be played; callers fall back on the plain notice without it.
bool SoundFileAvailable(int soundNr);

// RubrikKostart from the cost-type rows in table order: (A_RubrikNr, A_Nr) per row. The first
// cost type of each rubric 1 to 3 wins; 0 for a rubric without one.
void InitRubrikKostart(const QList<QPair<int, int>>& kostartRows);
