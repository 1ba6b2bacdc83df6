#pragma once

#include <QString>
#include <QVariant>

// A new activity row of a tour day's object (TglTaet.DB), as the day list and the month plan add
// it by hand or move it in.
struct TglNewActivity {
    int tourId = 0;
    int objektNr = 0;
    int taetigNr = 0;
    int source = 0; // TglSource
    int rueckstand = 0;
    int lsId = 0;
    int termId = 0;
    QString serviceId = QStringLiteral("*");
    QVariant param;
    QVariant zusatzText;
    QVariant tourText;
    QVariant kontrollText;
};

// The short name and the day-list and control-report texts of the service taetigNr into the row;
// false when the service does not exist.
bool TakeServiceTexts(TglNewActivity& a);

// Appends the row, open, under the next free A_TOTID and returns that number; the caller's
// transaction holds the file.
int AppendTglActivity(const TglNewActivity& a);
