#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

// The text files of the chip-card time-recording system, read as that system writes them, and the
// program's own mapping file "Cdtarif.txt". Parsers take the file's lines; a line number in an
// error counts from 1.

// One tariff of the outside system and the time kind it is booked as.
struct TReflistEntry {
    int tarifNr = 0;
    QString name;
    int zeitart = 1;
};
using TarifRefList = QVector<TReflistEntry>;

// A structural fault of a file: which file, which line, what.
struct ChipdriveFileError {
    QString file;
    int line = 0;
    QString what;
    QString text() const; // "Fehler in Datei <file>, Zeile <n>: <what>"
};

QString CdTarifFileName(); // "Cdtarif.txt"
QString ChipdriveRateDefFile(); // "Ratedef.Txt"
QString ChipdrivePersonFile(); // "Personen.txt"
QString ChipdriveRateBandFile(); // "RateStd.txt"
QString ChipdriveHolidayFile(); // "Feiertag.txt"
QString ChipdriveTargetTimeFile(); // "Tagzeit.txt"
QString ChipdriveMonthNameFile(); // "Monthnam.txt"
// "Url_krnk/" + P + "_UK.txt" and "Export/" + P + "_" + YY + MM + "_" + Mon + ".txt" under the folder,
// P the person number right-aligned in blanks to four places.
QString ChipdriveAbsenceFile(const QString& folder, int chipNr);
QString ChipdriveBookingFile(const QString& folder, int chipNr, int year, int month);

// The three-letter month names of the booking files; "Monthnam.txt" in the program folder replaces
// them for the rest of the run.
QString ChipdriveMonthName(int month);
void LoadChipdriveMonthNames(const QString& programFolder);
void ResetChipdriveMonthNames();

// Reads a file's lines (code page 1252 or UTF-8); false when it cannot be opened.
bool ReadChipdriveLines(const QString& path, QStringList& lines);

// "Ratedef.Txt": tariff number and name per line; reading stops at the first line without a name.
// Every tariff gets time kind 1.
TarifRefList ParseRateDef(const QStringList& lines);
// "Cdtarif.txt": line 1 the folder, then "NN,KK,name" per tariff.
void ParseCdTarif(const QStringList& lines, QString& folder, TarifRefList& tarife);
QString CdTarifText(const QString& folder, const TarifRefList& tarife);

struct ChipPerson {
    int personalNr = 0;
    int chipNr = 0;
};
// "Personen.txt": field 3 the person number, field 21 the personnel number; a line with fewer
// than 21 commas is skipped.
QVector<ChipPerson> ParsePersonen(const QStringList& lines);

struct ChipBand {
    int dayType = 0;
    int start = 0;
    int end = 0;
    int tarifNr = 0;
};
// "RateStd.txt": the bands of every line in file order. A band that is cut short, a time that does
// not read, a day type outside 0-4 or a band that does not end after its start is an error.
std::optional<ChipdriveFileError> ParseRateStd(const QStringList& lines, QVector<ChipBand>& bands);

// "Feiertag.txt": the public holidays of the year.
QVector<QDate> ParseFeiertage(const QStringList& lines, int year);

// The absence file's line of the month: one code per day ("a" where the line says nothing).
// Nothing when no line has the month. A line whose month is outside 1-12 is an error.
std::optional<ChipdriveFileError> ParseAbsenceMonth(
    const QStringList& lines, int year, int month, std::optional<QString>& codes);

struct ChipBooking {
    int day = 0;
    int start = 0;
    int duration = 0;
    int objektNr = 0; // as written; 0 without
    int line = 0;
};
// The booking lines (those holding ",K,"): a line without an object takes the previous one's.
// A line too short for its fields or a day outside the month is an error.
std::optional<ChipdriveFileError> ParseBookings(
    const QStringList& lines, int daysInMonth, QVector<ChipBooking>& bookings);

// "Tagzeit.txt": the seven daily targets (Monday first) in minutes of the person; 0 when missing.
std::array<int, 7> ParseTagzeit(const QStringList& lines, int chipNr);

// Day types of the bands: 0 Monday-Friday, 1 Saturday, 2 Sunday, 3 public holiday, 4 public
// holiday on a Sunday.
int ChipDayType(const QDate& day, bool publicHoliday);

// The kind of a tariff: its mapping entry, else 1 -> 2, 2 -> 3, 3 -> 4, 4 -> 7, any other -> 1.
int ChipTarifKind(const TarifRefList& tarife, int tarifNr);

// One share of a booking: minutes of a tariff.
struct ChipShare {
    int tarifNr = 0;
    int minutes = 0;
};
// Splits a booking over the bands of the day type: from its start band to the band its end lies
// in, the rest in that end band (a time after midnight stays in the day's last band). Without an
// end band the whole time goes to tariff 0.
QVector<ChipShare> SplitBooking(const QVector<ChipBand>& bands, int dayType, int start, int duration);
