#pragma once

class QWidget;

// "Zeitart auswählen": the kinds of Zeitart.DB ("Typ", "Kurztext", "Langtext"); the chosen
// ZA_Type, 0 on cancel.
int ChooseZeitart(int current, QWidget* parent);
