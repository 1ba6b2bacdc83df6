#include "worktime/chipcard/ChipdriveImport.h"

#include "core/base/Common.h"
#include "core/data/Datamod1.h"
#include "core/data/IdSequence.h"
#include "core/data/RowValues.h"
#include "platform/db/locks/RecordLockBatch.h"
#include "platform/db/locks/RunTableLock.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "worktime/entry/ZeiterfAppend.h"
#include "worktime/entry/ZeiterfRules.h"
#include "worktime/kinds/ZeitartRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

#include <array>
#include <charconv>
#include <optional>
#include <tuple>
#include <utility>

namespace
{

// Appends the number right-justified in width with fill, as IntToStrWidth and IntToStrZero write it.
void PutNumber(QString& text, qint64 value, int width, char fill)
{
    std::array<char, 24> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    const int size = int(end - digits.data());
    for (int i = size; i < width; ++i)
        text += QLatin1Char(fill);
    text += QLatin1StringView(digits.data(), size);
}

// "dd.mm.yyyy" with the personnel number in 5, the object number in 7, " hh:mm " and the kind's
// text, written into one string: the log gets a line per record, and a line built of pieces (or
// the locale's formatter) costs more than the record it logs.
QString ChipLogLine(const QDate& day, int personalNr, int objektNr, int minutes, const QString& kind)
{
    QString text;
    text.reserve(32 + kind.size());
    PutNumber(text, day.day(), 2, '0');
    text += QLatin1Char('.');
    PutNumber(text, day.month(), 2, '0');
    text += QLatin1Char('.');
    PutNumber(text, day.year(), 4, '0');
    PutNumber(text, personalNr, 5, ' ');
    PutNumber(text, objektNr, 7, ' ');
    text += QLatin1Char(' ');
    PutNumber(text, minutes / 60, 2, '0');
    text += QLatin1Char(':');
    PutNumber(text, minutes % 60, 2, '0');
    text += QLatin1Char(' ');
    text += kind;
    return text;
}

} // namespace

// What the persons of one run share: the cursors with their rules, the kinds, the staff, the ids.
// New records go through a cursor without a range, so a post places its row without a query; the
// records a person's booked days replace are deleted through a second cursor, one range per person.
struct ChipdriveImport::RunState {
    Table& zeiterf;
    ZeitRecordWriter writer;
    Table& clearing;
    ZeiterfRules& rules;
    QStringList& log;
    ZeitartCatalog kinds;
    IdSequence ids;
    const QHash<int, StaffCostData>& staff;
};

ChipdriveImport::ChipdriveImport(
    TDataModule1& dm, const QString& folder, const TarifRefList& tarife, LogLine log)
    : dm_(dm)
    , folder_(folder)
    , tarife_(tarife)
    , log_(std::move(log))
{
}

QString ChipdriveImport::HeadLine()
{
    return QStringLiteral("Datum       Pnr Objekt Dauer Zeitart");
}

bool ChipdriveImport::run(int year, int month)
{
    written_ = persons_ = failed_ = 0;
    log_(HeadLine());
    QStringList lines;
    if (!ReadChipdriveLines(QDir(folder_).filePath(ChipdrivePersonFile()), lines)) {
        ShowErrorBox(QStringLiteral("Es wurde keine externe Personaldatei gefunden!"));
        return false;
    }
    // The staff in one read: who exists, cost prices and cost types.
    const QHash<int, StaffCostData> staff = ReadAllStaffCostData();
    QVector<ChipPerson> persons;
    for (const ChipPerson& person : ParsePersonen(lines))
        if (person.personalNr != 0 && staff.contains(person.personalNr))
            persons.append(person);
    if (persons.isEmpty()) {
        ShowErrorBox(QStringLiteral("Es wurden keine Einträge in der externen Personaldatei gefunden!"));
        return false;
    }
    QStringList bandLines;
    bands_.clear();
    if (!ReadChipdriveLines(QDir(folder_).filePath(ChipdriveRateBandFile()), bandLines)) {
        ShowErrorBox(QStringLiteral(
            "Es wurde keine externe Tarifdatei!\rAlle Arbeitszeiten werden als Normalstunden gebucht."));
    } else {
        // A faulty band would book times to the wrong tariff for everyone: nothing is imported.
        if (const auto error = ParseRateStd(bandLines, bands_)) {
            ShowErrorBox(error->text());
            return false;
        }
        if (bands_.isEmpty())
            ShowErrorBox(QStringLiteral("Es wurden keine Tarifdefinitionen gefunden!\rAlle Arbeitszeiten "
                                        "werden als Normalstunden gebucht."));
    }
    holidayLines_.clear();
    targetLines_.clear();
    ReadChipdriveLines(QDir(folder_).filePath(ChipdriveHolidayFile()), holidayLines_);
    ReadChipdriveLines(QDir(folder_).filePath(ChipdriveTargetTimeFile()), targetLines_);
    // One transaction for the month: a refused record or a database error leaves everything as it
    // was; a person whose files are faulty is passed over before anything of his is written.
    // The sums and totals the month's bookings rewrite are held as tables while it lasts.
    const RunTableLock headSums(kTuloDB, QStringLiteral("KostSumH.db"));
    const RunTableLock detailSums(kTuloDB, QStringLiteral("KostSumD.db"));
    const RunTableLock turnover(kTuloDB, QStringLiteral("KUmsatz.DB"));
    const RunTableLock totals(kTuloDB, QStringLiteral("Zeitsum.DB"));
    Table zeiterf(kTuloDB, QStringLiteral("Zeiterf.DB"));
    Table clearing(kTuloDB, QStringLiteral("Zeiterf.DB"));
    ZeiterfRules rules(zeiterf, dm_);
    rules.alsoFor(clearing);
    rules.setDeferTotals(true);
    clearing.setIndexName(QStringLiteral("I_PersDatObj"));
    QStringList logLines;
    try {
        zeiterf.open();
        Transaction tx(zeiterf.database());
        RunState state{
            zeiterf, ZeitRecordWriter(zeiterf), clearing, rules, logLines, ZeitartCatalog(), {}, staff};
        for (const ChipPerson& person : persons) {
            importPerson(state, person, year, month);
            QCoreApplication::processEvents();
        }
        rules.flushTotals();
        tx.commit();
    } catch (const EDatabaseError& e) {
        rules.dropPendingTotals();
        ShowErrorBox(QStringLiteral("Mitarbeiter %1: %2\r").arg(currentPerson_).arg(e.message())
            + QStringLiteral("Der Datenimport wurde abgebrochen. Es wurden keine Daten übernommen."));
        log_(QStringLiteral("Der Datenimport wurde abgebrochen."));
        written_ = persons_ = 0;
        return false;
    }
    for (const QString& line : std::as_const(logLines))
        log_(line);
    ShowNoticeBox(QStringLiteral("Der Datenimport ist beendet."));
    return true;
}

void ChipdriveImport::importPerson(RunState& run, const ChipPerson& person, int year, int month)
{
    currentPerson_ = person.personalNr;
    const QDate first(year, month, 1);
    const auto fail = [this](ChipdriveFileError error, const QString& path) {
        error.file = QDir::toNativeSeparators(path);
        log_(error.text());
        ShowErrorBox(error.text());
        ++failed_;
    };

    // Day codes of the month.
    const QString absencePath = ChipdriveAbsenceFile(folder_, person.chipNr);
    QStringList lines;
    std::optional<QString> codes;
    if (ReadChipdriveLines(absencePath, lines))
        if (const auto error = ParseAbsenceMonth(lines, year, month, codes)) {
            fail(*error, absencePath);
            return;
        }
    if (!codes) {
        log_(QStringLiteral("Für Mitarbeiter %1 wurde keine externe Jahresarbeitstabelle gefunden!")
                 .arg(person.personalNr));
        return;
    }
    for (const QDate& holiday : ParseFeiertage(holidayLines_, year))
        if (holiday.month() == month)
            (*codes)[holiday.day() - 1] = QLatin1Char('F');

    // Bookings, grouped by day in the order the days first appear: a day that comes back later in
    // an unsorted file joins its earlier bookings instead of clearing them.
    const QString bookingPath = ChipdriveBookingFile(folder_, person.chipNr, year, month);
    QVector<ChipBooking> bookings;
    if (ReadChipdriveLines(bookingPath, lines))
        if (const auto error = ParseBookings(lines, first.daysInMonth(), bookings)) {
            fail(*error, bookingPath);
            return;
        }
    if (bookings.isEmpty()) {
        log_(QStringLiteral("Mitarbeiter ") + IntToStrWidth(person.chipNr, 5) + QStringLiteral(" :")
            + QStringLiteral("Keine Exportdaten!"));
        return;
    }
    QVector<int> days;
    QHash<int, QVector<ChipBooking>> byDay;
    for (const ChipBooking& booking : bookings) {
        if (!byDay.contains(booking.day))
            days.append(booking.day);
        byDay[booking.day].append(booking);
    }
    const std::array<int, 7> targets = ParseTagzeit(targetLines_, person.chipNr);

    const ZeitartCatalog& kinds = run.kinds;
    const StaffCostData staff = run.staff.value(person.personalNr);
    // Rate and cost type of each kind for this person, worked out once.
    std::array<std::optional<std::pair<double, int>>, kZeitartCount> costOfKind;
    const auto costOf = [&](int kind) {
        const auto work = [&] {
            return std::pair{StundensatzOf(kinds, staff, kind), ZeitKostartOf(kinds, staff, kind)};
        };
        if (kind < 1 || kind > kZeitartCount)
            return work();
        auto& known = costOfKind[size_t(kind - 1)];
        if (!known)
            known = work();
        return *known;
    };
    const auto book = [&](const QDate& day, int minutes, int kind, int objektNr) {
        if (minutes < 1)
            return;
        run.log << ChipLogLine(day, person.personalNr, objektNr, minutes, kinds.langtext(kind));
        ZeitRecord record;
        record.date = day;
        record.personalNr = person.personalNr;
        record.objektNr = objektNr;
        record.kind = kind;
        record.hours = minutes / 60.0;
        std::tie(record.rate, record.kostart) = costOf(kind);
        record.text = QStringLiteral("Objekt-Arbeitszeit");
        run.writer.append(record, run.ids.next(run.zeiterf, QStringLiteral("Z_ID")));
        ++written_;
    };
    const auto bookAbsence = [&](const QDate& day) {
        const int target = targets[day.dayOfWeek() - 1];
        if (target < 1)
            return;
        switch (codes->at(day.day() - 1).unicode()) {
        case 'K':
            book(day, target / 2, 5, 0);
            break;
        case 'U':
            book(day, target / 2, 6, 0);
            break;
        case 'k':
            book(day, target, 5, 0);
            break;
        case 'u':
            book(day, target, 6, 0);
            break;
        default:
            break;
        }
    };

    // The person's records of the booked days are replaced.
    Table& clearing = run.clearing;
    clearing.setRange(
        {person.personalNr, first}, {person.personalNr, QDate(year, month, first.daysInMonth())});
    // Opened on the first person's range: the view never holds the whole table.
    if (!clearing.isActive())
        clearing.open();
    // The records of the booked days and their cost rows are locked in one step each.
    RecordLockBatch recordLocks(clearing);
    RecordLockBatch costLocks(clearing.database()->folder(), QStringLiteral("Kosten.db"));
    {
        const int count = clearing.recordCount();
        const std::vector<qint64> ids = clearing.rowIdsAt(0, count);
        const std::vector<QVector<QVariant>> rows = clearing.readRows(0, count,
            {clearing.fieldByName(QStringLiteral("Z_Datum")),
                clearing.fieldByName(QStringLiteral("Z_KostID"))});
        QVector<qint64> cleared;
        QVariantList costIds;
        for (size_t i = 0; i < rows.size() && rows.size() == ids.size(); ++i) {
            const QDate date = rows[i][0].toDate();
            if (!date.isValid() || !byDay.contains(date.day()))
                continue;
            cleared.append(ids[i]);
            if (rows[i][1].toInt() != 0)
                costIds.append(rows[i][1]);
        }
        recordLocks.lock(cleared);
        costLocks.lockWhere(QStringLiteral("K_ID"), costIds);
    }
    for (clearing.first(); !clearing.eof();) {
        const QDate date = RowValue::Date(clearing, "Z_Datum");
        if (date.isValid() && byDay.contains(date.day()))
            clearing.deleteRecord();
        else
            clearing.next();
    }
    for (int dayNr : days) {
        const QDate day(year, month, dayNr);
        const int dayType = ChipDayType(day, codes->at(dayNr - 1) == QLatin1Char('F'));
        for (const ChipBooking& booking : byDay.value(dayNr)) {
            int objektNr = booking.objektNr;
            if (objektNr != 0 && run.rules.objektIdOf(objektNr) == 0)
                objektNr = 0;
            for (const ChipShare& share : SplitBooking(bands_, dayType, booking.start, booking.duration))
                book(day, share.minutes, ChipTarifKind(tarife_, share.tarifNr), objektNr);
        }
        bookAbsence(day);
    }
    ++persons_;
}
