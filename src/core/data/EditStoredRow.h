#pragma once

class Table;

// Puts the cursor's current row into edit as the file holds it now, under its record lock, so
// that what a run decides on the row is what is stored and no other workstation changes it until
// the post. False when another workstation deleted the row meanwhile: the cursor then stands on
// the row after it. Other errors (the row locked by another user) reach the caller.
bool EditStoredRow(Table& table);
