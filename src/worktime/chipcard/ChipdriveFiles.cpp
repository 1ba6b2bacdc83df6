/*
 * Builds the names of the chip-card system's text files, parses their contents and splits bookings
 * among tariffs. ReadChipdriveLines turns a file into lines, and the parsers work on those lines
 * without touching the disk. Parsers for bands, absences and bookings report the first bad line as
 * a ChipdriveFileError, while the others skip or stop at what they cannot use. ChipDayType
 * supplies the day type with which SplitBooking selects bands, and ChipTarifKind turns a tariff
 * number into a kind. The month names are the one shared state and go into the booking file names.
 */
#include "worktime/chipcard/ChipdriveFiles.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/base/SmallFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace
{

const char* const kDefaultMonthNames[12]
    = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

// One list for the whole program, filled with the defaults on first use and again after
// ResetChipdriveMonthNames has emptied it. The reference lets LoadChipdriveMonthNames replace
// single names in place.
QStringList& MonthNames()
{
    static QStringList names;
    if (names.isEmpty())
        for (const char* name : kDefaultMonthNames)
            names << QString::fromLatin1(name);
    return names;
}

QString ChipNrText(int chipNr)
{
    // Pads with blanks, not zeros: 7 becomes three blanks and "7". Numbers with more than four
    // digits are not cut.
    return QString::number(chipNr).rightJustified(4, QLatin1Char(' '));
}

// HH:MM at the start of the text; false when it does not read as such.
bool ReadTime(const QString& text, int& minutes)
{
    // Leading blanks and a one-digit hour are accepted, but nothing may follow the minutes: "
    // 7:30" reads as 450 minutes. minutes is left alone when the text does not match.
    static const QRegularExpression time(QStringLiteral("^\\s*\\d{1,2}:\\d{2}$"));
    if (!time.match(text).hasMatch())
        return false;
    minutes = TextToMinutes(text);
    return true;
}

ChipdriveFileError FileError(const QString& file, int line, const QString& what)
{
    return ChipdriveFileError{file, line, what};
}

} // namespace

QString ChipdriveFileError::text() const
{
    return QStringLiteral("Fehler in Datei %1, Zeile %2: %3").arg(file).arg(line).arg(what);
}

QString CdTarifFileName()
{
    return QStringLiteral("Cdtarif.txt");
}

QString ChipdriveRateDefFile()
{
    return QStringLiteral("Ratedef.Txt");
}

QString ChipdrivePersonFile()
{
    return QStringLiteral("Personen.txt");
}

QString ChipdriveRateBandFile()
{
    return QStringLiteral("RateStd.txt");
}

QString ChipdriveHolidayFile()
{
    return QStringLiteral("Feiertag.txt");
}

QString ChipdriveTargetTimeFile()
{
    return QStringLiteral("Tagzeit.txt");
}

QString ChipdriveMonthNameFile()
{
    return QStringLiteral("Monthnam.txt");
}

QString ChipdriveAbsenceFile(const QString& folder, int chipNr)
{
    return QDir(folder).filePath(
        QStringLiteral("Url_krnk/") + ChipNrText(chipNr) + QStringLiteral("_UK.txt"));
}

QString ChipdriveBookingFile(const QString& folder, int chipNr, int year, int month)
{
    // Chip 7 in March 2008 gives "   7_0803_Mrz.txt" with the default month names.
    const QString name = ChipNrText(chipNr) + QLatin1Char('_') + IntToStrZero(year % 100, 2)
        + IntToStrZero(month, 2) + QLatin1Char('_') + ChipdriveMonthName(month) + QStringLiteral(".txt");
    return QDir(folder).filePath(QStringLiteral("Export/") + name);
}

QString ChipdriveMonthName(int month)
{
    // A month outside 1 to 12 gives an empty text instead of reading past the list.
    return month >= 1 && month <= 12 ? MonthNames().at(month - 1) : QString();
}

void LoadChipdriveMonthNames(const QString& programFolder)
{
    QStringList lines;
    // Without the file the names in force stay as they are.
    if (!ReadChipdriveLines(QDir(programFolder).filePath(ChipdriveMonthNameFile()), lines))
        return;
    QStringList& names = MonthNames();
    int next = 0;
    for (const QString& line : lines) {
        if (next >= 12)
            break;
        const QString name = line.trimmed();
        // Lines of another length take no slot, so the next three-letter name moves up. A file
        // with two names replaces January and February and leaves the other ten.
        if (name.size() == 3)
            names[next++] = name;
    }
}

void ResetChipdriveMonthNames()
{
    MonthNames().clear();
}

bool ReadChipdriveLines(const QString& path, QStringList& lines)
{
    QFile file(path);
    // Read whole at once: a buffer of the device's own would only copy it twice.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    // Blank lines inside the file are kept, so index + 1 is the line number that the parsers
    // report.
    lines = DecodeSettingsText(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // A closing line break leaves an empty last element: "a\r\nb\r\n" gives two lines, not three.
    // An empty file ends up as an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

// Columns 0-1 hold the number and the name starts at column 3: "01,Normal" gives tariff 1,
// "Normal", kind 1. The first line without a name ends the list.
TarifRefList ParseRateDef(const QStringList& lines)
{
    TarifRefList tarife;
    for (const QString& line : lines) {
        const QString name = line.mid(3).trimmed();
        if (name.isEmpty())
            break;
        tarife.append({StrToIntZero(line.left(2).trimmed()), name, 1});
    }
    return tarife;
}

// The first line is the folder, the others are cut at fixed columns: "03,02,Nacht" is tariff 3
// with kind 2. Blank lines are skipped and do not end the list.
void ParseCdTarif(const QStringList& lines, QString& folder, TarifRefList& tarife)
{
    tarife.clear();
    folder = lines.isEmpty() ? QString() : lines.first().trimmed();
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        tarife.append(
            {StrToIntZero(line.left(2).trimmed()), line.mid(6), StrToIntZero(line.mid(3, 2).trimmed())});
    }
}

// Counterpart of ParseCdTarif, which cuts by position; both numbers therefore have to fit two
// digits, or the name would no longer start at column 6.
QString CdTarifText(const QString& folder, const TarifRefList& tarife)
{
    QString text = folder + QStringLiteral("\r\n");
    for (const TReflistEntry& entry : tarife)
        text += IntToStrZero(entry.tarifNr, 2) + QLatin1Char(',') + IntToStrZero(entry.zeitart, 2)
            + QLatin1Char(',') + entry.name + QStringLiteral("\r\n");
    return text;
}

QVector<ChipPerson> ParsePersonen(const QStringList& lines)
{
    QVector<ChipPerson> persons;
    for (const QString& line : lines) {
        // 21 commas mean that field 20 exists and is closed by a comma, so a line cut off within
        // it is left out.
        if (line.count(QLatin1Char(',')) < 21)
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        persons.append({StrToIntZero(fields[20].trimmed()), StrToIntZero(fields[2].trimmed())});
    }
    return persons;
}

// Each line holds a day type and its bands: "0 ,06:00 01,14:00 02" gives tariff 1 from 360 to 840
// and tariff 2 from 840 to 1440. After an error, bands holds what was read up to that point and
// should not be used.
std::optional<ChipdriveFileError> ParseRateStd(const QStringList& lines, QVector<ChipBand>& bands)
{
    bands.clear();
    const QString file = ChipdriveRateBandFile();
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Three columns for the day type plus eight for one band make 11, the shortest line that
        // can hold a band.
        if (line.size() <= 10)
            continue;
        const int lineNo = i + 1;
        bool ok = false;
        const int dayType = line.left(2).trimmed().toInt(&ok);
        // The same range 0 to 4 that ChipDayType returns.
        if (!ok || dayType < 0 || dayType > 4)
            return FileError(file, lineNo, QStringLiteral("ungültiger Tagtyp"));
        QStringList parts = line.mid(3).split(QLatin1Char(','));
        // A comma at the end of the line leaves an empty last part, which is not an incomplete
        // band.
        if (!parts.isEmpty() && parts.last().trimmed().isEmpty())
            parts.removeLast();
        const int firstBand = bands.size();
        for (const QString& part : parts) {
            int start = 0;
            if (part.size() < 8 || !ReadTime(part.left(5), start) || part.at(5) == QLatin1Char(','))
                return FileError(file, lineNo, QStringLiteral("unvollständige Tarifzeit"));
            const int tarif = part.mid(6, 2).trimmed().toInt(&ok);
            if (!ok)
                return FileError(file, lineNo, QStringLiteral("unvollständige Tarifzeit"));
            bands.append({dayType, start, 24 * 60, tarif});
        }
        // Each band ends where the next one starts, and the last keeps 24:00. Starting at
        // firstBand keeps the bands of earlier lines out of it.
        for (int b = firstBand; b + 1 < bands.size(); ++b)
            bands[b].end = bands[b + 1].start;
        // Forces the starts within a line to rise: 14:00 followed by 14:00 or 06:00 would leave a
        // band without length.
        for (int b = firstBand; b < bands.size(); ++b)
            if (bands[b].end <= bands[b].start)
                return FileError(file, lineNo, QStringLiteral("Tarifzeit ohne Dauer"));
    }
    return std::nullopt;
}

// "2008,01,01,03,21" gives 1 January and 21 March 2008. The first line of the year is used and
// later ones are ignored; a year without a line gives an empty list.
QVector<QDate> ParseFeiertage(const QStringList& lines, int year)
{
    QVector<QDate> days;
    for (const QString& line : lines) {
        if (StrToIntZero(line.left(4).trimmed()) != year)
            continue;
        // Pairs of two-digit numbers, month then day, each followed by one separator.
        for (int at = 5; at + 1 < line.size(); at += 6) {
            bool okMonth = false;
            bool okDay = false;
            const int month = line.mid(at, 2).toInt(&okMonth);
            const int day = line.mid(at + 3, 2).toInt(&okDay);
            // A zero or unreadable pair ends the list, whereas an impossible date such as 30
            // February is merely left out below.
            if (!okMonth || !okDay || month == 0 || day == 0)
                break;
            const QDate date(year, month, day);
            if (date.isValid())
                days.append(date);
        }
        break;
    }
    return days;
}

// Delivers one letter per day of the month, or no value when the month has no line, so callers can
// tell the two apart. year and month must form a valid date.
std::optional<ChipdriveFileError> ParseAbsenceMonth(
    const QStringList& lines, int year, int month, std::optional<QString>& codes)
{
    codes.reset();
    const QDate first(year, month, 1);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        bool okYear = false;
        bool okMonth = false;
        const int lineYear = line.left(4).toInt(&okYear);
        const int lineMonth = line.mid(5, 2).trimmed().toInt(&okMonth);
        if (!okYear || !okMonth || lineMonth < 1 || lineMonth > 12)
            return FileError(
                QStringLiteral("Abwesenheitsdatei"), i + 1, QStringLiteral("ungültige Monatsangabe"));
        // The first line for the month counts. The loop still runs on, so a bad month in a later
        // line is reported too.
        if (lineYear != year || lineMonth != month || codes)
            continue;
        // Days without an entry keep 'a'. For February 2008 the entries "a,U,k1" give "aUK"
        // followed by 26 times 'a'.
        QString days(first.daysInMonth(), QLatin1Char('a'));
        const QStringList entries = line.mid(8).split(QLatin1Char(','));
        for (int d = 0; d < entries.size() && d < days.size(); ++d) {
            const QString& entry = entries[d];
            if (entry.isEmpty())
                break;
            // A single character keeps its case; of a longer entry the first character is taken in
            // upper case.
            days[d] = entry.size() == 1 ? entry.at(0) : entry.at(0).toUpper();
        }
        codes = days;
    }
    return std::nullopt;
}

std::optional<ChipdriveFileError> ParseBookings(
    const QStringList& lines, int daysInMonth, QVector<ChipBooking>& bookings)
{
    bookings.clear();
    // Carried from line to line: a booking without a number in parentheses belongs to the object
    // of the booking before it, and 0 stands until one is named.
    int previousObjekt = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Other lines are passed over unchecked and do not change the carried object.
        if (!line.contains(QStringLiteral(",K,")))
            continue;
        const int lineNo = i + 1;
        const auto fault = [&](const char* what) {
            return FileError(QStringLiteral("Buchungsdatei"), lineNo, QString::fromUtf8(what));
        };
        bool ok = false;
        const int day = line.left(2).trimmed().toInt(&ok);
        if (!ok || day < 1 || day > daysInMonth)
            return fault("ungültiger Tag");
        int start = 0;
        if (line.size() < 8 || !ReadTime(line.mid(3, 5), start))
            return fault("unvollständige Zeile");
        // The duration: five characters after the sixth comma.
        int comma = -1;
        int fifth = -1;
        for (int n = 0; n < 6; ++n) {
            comma = line.indexOf(QLatin1Char(','), comma + 1);
            if (comma < 0)
                return fault("unvollständige Zeile");
            // The object is searched for behind the fifth comma, so parentheses in earlier fields
            // are not taken for it.
            if (n == 4)
                fifth = comma;
        }
        int duration = 0;
        // ReadTime alone would accept "4:15"; fewer than five characters mean that the line ends
        // too early.
        if (!ReadTime(line.mid(comma + 1, 5), duration) || line.mid(comma + 1, 5).size() < 5)
            return fault("unvollständige Zeile");
        const int open = line.indexOf(QLatin1Char('('), fifth + 1);
        const int close = open < 0 ? -1 : line.indexOf(QLatin1Char(')'), open + 1);
        if (open >= 0 && close > open)
            previousObjekt = StrToIntZero(line.mid(open + 1, close - open - 1).trimmed());
        bookings.append({day, start, duration, previousObjekt, lineNo});
    }
    return std::nullopt;
}

// Returns the seven times from the chip's first line, in file order and in minutes. Values that
// are absent or unreadable stay 0, as does the whole result for an unknown chip.
std::array<int, 7> ParseTagzeit(const QStringList& lines, int chipNr)
{
    std::array<int, 7> targets{};
    for (const QString& line : lines) {
        // The default -1 keeps lines without a number from matching chip 0.
        if (StrToIntDefault(line.left(4).trimmed(), -1) != chipNr)
            continue;
        int at = -1;
        // Walks to the 29th comma; with fewer commas at ends as -1 and no times are read.
        for (int n = 0; n < 29 && (at = line.indexOf(QLatin1Char(','), at + 1)) >= 0; ++n) { }
        if (at < 0)
            break;
        ++at;
        // Each time takes five characters and one separator, hence steps of six.
        for (int d = 0; d < 7 && at + 5 <= line.size(); ++d, at += 6) {
            int minutes = 0;
            if (!ReadTime(line.mid(at, 5), minutes))
                break;
            targets[d] = minutes;
        }
        break;
    }
    return targets;
}

int ChipDayType(const QDate& day, bool publicHoliday)
{
    const int weekday = day.dayOfWeek();
    // Tested first, because a holiday outranks the weekend: on a Saturday it gives 3, on a Sunday
    // 4.
    if (publicHoliday)
        return weekday == 7 ? 4 : 3;
    if (weekday == 6)
        return 1;
    if (weekday == 7)
        return 2;
    return 0;
}

// The user's mapping comes first, and the fixed table serves tariffs it does not contain. Tariff
// 0, which SplitBooking gives when no band applies, ends as kind 1 unless the mapping has an entry
// for 0.
int ChipTarifKind(const TarifRefList& tarife, int tarifNr)
{
    for (const TReflistEntry& entry : tarife)
        if (entry.tarifNr == tarifNr)
            return entry.zeitart;
    switch (tarifNr) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
        return 7;
    default:
        return 1;
    }
}

namespace
{

// The last band of the day type (in file order) whose start is not after the minute.
int BandAt(const QVector<ChipBand>& bands, int dayType, int minute)
{
    // Stays -1 when the day type has no band or the minute lies before its earliest start.
    int found = -1;
    for (int i = 0; i < bands.size(); ++i)
        if (bands[i].dayType == dayType && bands[i].start <= minute)
            found = i;
    return found;
}

} // namespace

// With tariff 1 from 360 to 840 and tariff 2 from 840 to 1440, a start at 780 lasting 120 minutes
// gives 60 minutes each. The shares add up to the duration.
QVector<ChipShare> SplitBooking(const QVector<ChipBand>& bands, int dayType, int start, int duration)
{
    QVector<ChipShare> shares;
    // Looked up first, because this band receives whatever the walk below leaves over. Without
    // one, the whole duration goes to tariff 0.
    const int endBand = BandAt(bands, dayType, start + duration);
    if (endBand < 0) {
        shares.append({0, duration});
        return shares;
    }
    int t = start;
    int remaining = duration;
    // A start before the first band finds none; the walk is skipped and the end band takes the
    // whole duration.
    int band = BandAt(bands, dayType, t);
    // Each step ends a band; a step that would not move forward ends the walk, so overlapping
    // definitions cannot keep it going.
    for (int steps = 0; band >= 0 && band != endBand && remaining > 0 && steps < 2 * bands.size() + 2;
         ++steps) {
        const int minutes = qMin(bands[band].end - t, remaining);
        if (minutes <= 0)
            break;
        shares.append({bands[band].tarifNr, minutes});
        remaining -= minutes;
        // A band that reaches midnight continues at minute 0, still with the bands of the same day
        // type.
        t = bands[band].end >= 24 * 60 ? 0 : bands[band].end;
        band = BandAt(bands, dayType, t);
    }
    // A booking that ends exactly on a band's start has nothing left here: 780 plus 60 ends at
    // 840, and tariff 2 gets no empty share.
    if (remaining > 0)
        shares.append({bands[endBand].tarifNr, remaining});
    return shares;
}
