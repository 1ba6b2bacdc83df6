#pragma once

class QLineEdit;
class QSpinBox;
class Table;

// The year typed over a turnover chart: year takes it (0 when the text is no number), the
// up-down arrows follow when it is in their range, and the current row stores it in its field
// (integer) and is posted. The year is only a view setting: a refused write leaves the row as it
// was and is passed on as a refusal.
void StoreTurnoverYear(QLineEdit* edit, QSpinBox* upDown, int& year, Table* table, const char* field);
