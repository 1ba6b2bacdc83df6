#pragma once

class QObject;
class Table;

// An open item that another workstation moved into the archive or deleted while a window lists
// it: once the list's cursor lands on it, the list reads what is stored now, so the row leaves,
// and a note names the item (OpenItemGoneText). Connected for as long as `window` lives.
void WatchGoneOpenItems(QObject* window, Table& items);
