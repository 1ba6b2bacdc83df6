#pragma once

#include "planning/monplan/MonTourModel.h"

#include <QString>
#include <QVector>

// The form types of the month sheets.
enum class MonTourSheet { Services = 71000, Objects = 72000, Tours = 73000 };

// The temporary print table of one sheet in TuloDB: one row per grid row in grid order (P_ID from
// 0, number, name cut to 40 characters, the 31 day values), index "Sort" on the number. Service
// sheets hold the character code of each day's state letter. Dropped with the object.
class MonTourPrintTable
{
public:
    MonTourPrintTable(const QVector<MonTourRow>& rows, bool letters);
    ~MonTourPrintTable();
    MonTourPrintTable(const MonTourPrintTable&) = delete;
    MonTourPrintTable& operator=(const MonTourPrintTable&) = delete;

    const QString& name() const { return name_; }

private:
    QString name_;
};

// Prints or previews one sheet of the month on the variant the user picks (at left, top); nothing
// when the choice is cancelled. The print table is gone afterwards, also after an error.
void PrintMonTourSheet(MonTourSheet sheet, const MonTourMonth& month, const QVector<MonTourRow>& rows,
    const QString& tourHeading, const QString& objektHeading, bool preview, int left, int top);
