#pragma once

class QTabWidget;
class QWidget;

// Where the keyboard lands on a detail page: the control the page names as its entry, else its
// first input in tab order (a field, box or grid; buttons are passed over).
QWidget* PageEntry(QWidget* page);
// Names the control the keyboard goes to when the page is entered by a key.
void SetPageEntry(QWidget* page, QWidget* entry);
// The focus into the current page's entry; the tab bar when the page has no input. False when
// the page control is hidden or empty.
bool FocusCurrentPage(QTabWidget* pages);
// From now on a page reached by its tab (a click, Ctrl+PgDn, its letter) selects the content of
// the field that gets the keyboard there, to be typed over; Qt would give the field back the
// cursor where it was left. Later calls do nothing.
void SelectPageEntries();
