#pragma once

class QKeyEvent;

// Whether a key press in a text control changes its text (typing, deleting, line breaks,
// clipboard and undo keys); such a key puts the bound table into edit state first.
bool KeyChangesText(const QKeyEvent* event);
