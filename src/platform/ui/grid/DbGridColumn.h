#pragma once

#include <QColor>
#include <QString>

// One column of a data grid: the field it shows and how.
struct DbGridColumn {
    QString fieldName;
    QString title; // empty: the field's display label
    int width = 0; // pixels; 0: from the field's display width
    Qt::Alignment alignment = {}; // none: the field's alignment
    bool visible = true;
    QColor titleColor; // invalid: the platform's button colour
    bool readOnly = false;
};
