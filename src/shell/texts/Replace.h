#pragma once

#include "core/base/DateValue.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QTextDocument;

// Placeholders in texts users write for documents: "@" and a name in capitals, for dates an
// optional day offset ("+2", "-1"), then an optional format mask in square brackets, for
// example "@ZBD1+2[dd.mm.]". Values are inserted once and never scanned again, so a value that
// holds "@" or a placeholder name stays as it is.

// The dunning set, in the order its names are matched.
struct TMahnValues {
    int tage1 = 0; // "@TAGE1", discount days 1
    int tage2 = 0; // "@TAGE2"
    int tageNetto = 0; // "@TAGENETTO"
    TDateTime rgDatum = NoDate; // "@RGDATUM", also the base date of the payment terms
    TDateTime faellDatum = NoDate; // "@FAELLDATUM"
    double rgBetrag = 0; // "@RGBETRAG"
    double zahlungen = 0; // "@ZAHLUNGEN"
    double restBetrag = 0; // "@RESTBETRAG"
    double skonto1 = 0; // "@SKONTO1", discount percentage 1
    double skonto2 = 0; // "@SKONTO2"
    QString rgNo; // "@RGNO"
    QString zahlBed; // "@ZAHLBED": the payment-terms text, whose own placeholders are filled too
};

// The day-list set.
struct TTaglistValues {
    qint64 oNr = 0; // "@ONR"
    QString oMatch, oName1, oName2, oName3, oStrasse, oPlz, oOrt, oTelNo, oFax;
    qint64 kNr = 0; // "@KNR"
    QString kMatch, kName1, kName2, kName3, kStrasse, kPlz, kOrt, kTelNo, kFax;
    TDateTime datum = NoDate; // "@DATUM", today
    QString wochtag; // "@WOCHTAG", until a "@DATUM" of the same line sets it
    TDateTime tDatum = NoDate; // "@TDATUM", the day list's date
    QString tWochtag; // "@TWOCHTAG", until a "@TDATUM" of the same line sets it
    qint64 tNr = 0; // "@TNR"
    QString tBezeich, tPersName; // "@TBEZEICH", "@TPERSNAME"
    TDateTime tVonUhr = NoDate, tBisUhr = NoDate; // "@TVONUHR", "@TBISUHR"
};

// Payment terms: "@ZBP1/2" percentages, "@ZBT1/2" days, "@ZBD1/2" base date + days, "@ZBB1/2"
// the discount amounts. The first place of each name is filled, in any letter case.
QString ExpandZahlBedText(const QString& text, int days1, int days2, TDateTime baseDate, double amount,
    double percent1, double percent2);
// Dunning letters: the first place of each name of the set; when "@ZAHLBED" was filled, the
// payment terms are then filled in the whole text. Numbers go in without padding blanks.
void ExpandMahnText(QString& text, const TMahnValues& values);
// One line of a day-list form: every placeholder from left to right. An unknown name (also a
// lone "@") is removed and ends the line's filling.
void ExpandTaglistText(QString& text, const TTaglistValues& values);

// The same on a document. A value takes the formatting of the placeholder's first character,
// also when the placeholder spans several formatting runs; the day-list set is filled paragraph
// by paragraph as lines.
void ExpandZahlBedDocument(QTextDocument& document, int days1, int days2, TDateTime baseDate, double amount,
    double percent1, double percent2);
void ExpandMahnDocument(QTextDocument& document, const TMahnValues& values);
void ExpandTaglistDocument(QTextDocument& document, const TTaglistValues& values);

// Rich text stored as RTF: reads it through RtfLayer(), lets fill change the document (one of the
// Expand…Document functions) and writes it back. False with the reader's error, and the bytes unchanged, when
// the RTF cannot be read.
bool ExpandRtf(QByteArray& rtf, const std::function<void(QTextDocument&)>& fill, QString* error = nullptr);
