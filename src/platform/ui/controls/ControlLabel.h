#pragma once

#include <QString>

class Field;
class QWidget;

// The name a worker knows a control by, as the window shows it: the label that belongs to it (its
// buddy, or the label in the cell before it). A control without one is named by the label of the
// block it stands in: beside a labelled control on its row, by that label ("Objekt" for the
// object's short name); on a later row, by that label and its place in reading order, e.g.
// "Anschrift, Zeile 2". "" when the window shows no label for it.
QString ControlLabel(const QWidget* control);

// The label of the control in the window that shows the field (or a look-up over it); "" when no
// control shows it.
QString FieldLabelIn(const QWidget* window, const Field* field);
