/*
 * Imports time records from two kinds of text file: one with a year and month in its first line
 * and a day number on each line, the other a weekly pattern applied to every day of a period. Both
 * are parsed by ParseZeitImportLine and then go through RunInTransaction, where a ZeitImportRun
 * checks and writes each line. An invalid line is skipped or ends the run, as the user decides.
 * The run collects costs and totals and books them just before the commit, so records and sums are
 * stored together or not at all.
 */
#include "worktime/imports/ZeitImportFiles.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/base/NoFollowFile.h"
#include "core/base/SmallFiles.h"
#include "core/data/CommonDB.h"
#include "core/data/IdSequence.h"
#include "core/data/RowValues.h"
#include "core/startup/Globals.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/DisplayFormat.h"
#include "platform/db/values/Errors.h"
#include "worktime/entry/ZeiterfAppend.h"
#include "worktime/entry/ZeiterfRules.h"
#include "worktime/kinds/ZeitartRules.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace
{

// The text up to the next ";" (which is consumed); false when no ";" is left.
bool TakeField(QString& rest, QString& field)
{
    const int at = rest.indexOf(QLatin1Char(';'));
    // The rest stays untouched without a ";", so every number field after the missing one fails as
    // well.
    if (at < 0)
        return false;
    field = rest.left(at);
    rest = rest.mid(at + 1);
    return true;
}

int TakeInt(QString& rest)
{
    QString field;
    // -1 tells a missing field from one that is there but no number, which reads as 0.
    if (!TakeField(rest, field))
        return -1;
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    return ok ? value : 0;
}

double TakeNumber(QString& rest, QChar decimalSeparator)
{
    QString field;
    if (!TakeField(rest, field))
        return -1;
    // Spaces are removed as digit grouping and the local separator becomes a point: with a comma
    // as separator, "1 234,50" reads as 1234.5.
    field.remove(QLatin1Char(' '));
    if (const int at = field.indexOf(decimalSeparator); at >= 0)
        field[at] = QLatin1Char('.');
    bool ok = false;
    const double value = field.toDouble(&ok);
    return ok ? value : 0;
}

QString StopQuestion(int lineNo, const QString& message)
{
    return QStringLiteral("Zeile %1: %2\rVerarbeitung abbrechen?").arg(lineNo).arg(message);
}

QString NothingImportedText()
{
    return QStringLiteral("Der Datenimport wurde abgebrochen. Es wurden keine Daten übernommen.");
}

// What a run shares: the checks of a line after its first field and the record it writes.
class ZeitImportRun
{
public:
    explicit ZeitImportRun(TDataModule1& dm)
        : table_(kTuloDB, QStringLiteral("Zeiterf.DB"))
        , rules_(table_, dm)
    {
        // Set before the first record is written, because the whole import is one transaction;
        // RunInTransaction does the matching flush or drop.
        rules_.setDeferTotals(true);
        table_.open();
    }

    Table& table() { return table_; }
    ZeiterfRules& rules() { return rules_; }

    // The message of the first failing check after the day, empty when the line is valid.
    QString check(const ZeitImportLine& line)
    {
        if (!staffExists(line.personalNr))
            return QStringLiteral("Ungültige Personalnummer: %1").arg(line.personalNr);
        // Object 0 means no object and is allowed; a missing field arrives as -1 and is refused.
        if (line.objektNr != 0 && !objektExists(line.objektNr))
            return QStringLiteral("Ungültiges Objekt: %1").arg(line.objektNr);
        if (line.kind < 1 || line.kind > kZeitartCount)
            return QStringLiteral("Ungültige Zeitart: %1").arg(line.kind);
        // Negative values include the -1 of a missing field. An unreadable number arrives as 0 and
        // passes; with 0 hours write() then leaves the line out.
        if (line.hours < 0)
            return QStringLiteral("Ungültiges Datenformat (Stunden)");
        if (line.amount < 0)
            return QStringLiteral("Ungültiges Datenformat (Betrag)");
        return {};
    }

    void write(const ZeitImportLine& line, const QDate& date)
    {
        // A line without hours produces no record, which also keeps the division below from
        // dividing by zero.
        if (line.hours <= 0)
            return;
        ZeitRecord record;
        record.date = date;
        record.personalNr = line.personalNr;
        record.objektNr = line.objektNr;
        record.kind = line.kind;
        record.hours = line.hours;
        // The file gives the total amount, the record needs the hourly rate: 100 for 8 hours
        // becomes 12.50. The record rules multiply it by the hours again for the cost.
        record.rate = RoundMoney(line.amount / line.hours);
        record.kostart = ZeitKostartOf(kinds_, staff(line.personalNr), line.kind);
        record.text = line.text;
        // The ids come from one sequence kept for the whole run.
        AppendZeitRecord(table_, record, ids_.next(table_, QStringLiteral("Z_ID")));
        ++written_;
    }

    int written() const { return written_; }

private:
    bool staffExists(int nr) { return nr > 0 && staff(nr).found; }
    bool objektExists(int nr)
    {
        // Misses are remembered too, so a wrong number that recurs on many lines is looked up
        // once.
        auto it = objekte_.find(nr);
        if (it == objekte_.end())
            it = objekte_.insert(
                nr, RecordExistsInt(kTuloDB, QStringLiteral("Objekte.DB"), QStringLiteral("O_Nr"), nr));
        return *it;
    }
    // The reference points into the hash and may become invalid when another employee is inserted,
    // so use it before the next call.
    const StaffCostData& staff(int nr)
    {
        auto it = staff_.find(nr);
        if (it == staff_.end())
            it = staff_.insert(nr, ReadStaffCostData(nr));
        return *it;
    }

    // Declared before rules_, whose constructor installs its handlers on this table.
    Table table_;
    ZeiterfRules rules_;
    ZeitartCatalog kinds_;
    QHash<int, StaffCostData> staff_;
    QHash<int, bool> objekte_;
    IdSequence ids_;
    int written_ = 0;
};

enum class LineStep { Go, Skip, Stop };

// A failed check: the question decides between skipping the line and stopping the run.
LineStep AskAboutLine(int lineNo, const QString& message)
{
    // Yes to the question of cancelling ends the whole run, No passes over this line alone.
    return AskYesNo(StopQuestion(lineNo, message)) ? LineStep::Stop : LineStep::Skip;
}

// Runs the body in one transaction; a stop or an error rolls everything back and says so.
ZeitImportResult RunInTransaction(ZeitImportRun& run, const std::function<bool(int& errorLine)>& body)
{
    ZeitImportResult result;
    result.ran = true;
    int errorLine = 0;
    try {
        Transaction tx(run.table().database());
        if (!body(errorLine)) {
            // The rollback comes first, so that the refresh shows the table without the discarded
            // records; the collected totals must go too, as they belong to those records.
            tx.rollback();
            run.rules().dropPendingTotals();
            run.table().refresh();
            ShowErrorBox(NothingImportedText());
            return result;
        }
        // Must come before the commit: the sums are written in the same transaction, and an error
        // here still undoes the records.
        run.rules().flushTotals();
        tx.commit();
    } catch (const EDatabaseError& e) {
        // The transaction has left its scope by now, so the refresh reads the restored state. The
        // reported line is the last one handed to write(), or 0 if the error came earlier, such as
        // while deleting.
        run.rules().dropPendingTotals();
        run.table().refresh();
        ShowErrorBox(
            QStringLiteral("Zeile %1: %2\r").arg(errorLine).arg(e.message()) + NothingImportedText());
        return result;
    }
    result.committed = true;
    result.written = run.written();
    ShowNoticeBox(QStringLiteral("Der Datenimport ist beendet."));
    return result;
}

// Every workstation writes the import/export folder: a link there must not lead the import to a
// file elsewhere. True (and the user told) when it would.
bool LeadsOutOfImexFolder(const QString& path)
{
    if (!LeadsOutOfFolder(path, MandantImexPath))
        return false;
    ShowErrorBox(QStringLiteral(
        "Die Datei %1\rführt aus dem Import/Export-Verzeichnis hinaus und wird nicht eingelesen.")
                     .arg(DisplayPath(path)));
    return true;
}

// The file where it really lies, opened without following a link.
bool ReadLines(const QString& path, QStringList& lines)
{
    QFile file;
    // The path is resolved first because the open itself refuses links.
    if (!OpenWithoutLinks(file, RealFilePath(path), QIODevice::ReadOnly))
        return false;
    const QString text = DecodeSettingsText(file.readAll());
    // A line break at the end of the file yields an empty last line; both imports skip blank
    // lines.
    lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return true;
}

} // namespace

ZeitImportLine ParseZeitImportLine(const QString& line, QChar decimalSeparator)
{
    // "5;12;340;1;7,5;150;Keller" gives key 5, employee 12, object 340, kind 1, 7.5 hours, amount
    // 150 and the text "Keller", with a comma as separator. The key is a day of the month in one
    // file and a weekday in the other; the caller checks its range.
    ZeitImportLine fields;
    QString rest = line.trimmed();
    fields.key = TakeInt(rest);
    fields.personalNr = TakeInt(rest);
    fields.objektNr = TakeInt(rest);
    fields.kind = TakeInt(rest);
    fields.hours = TakeNumber(rest, decimalSeparator);
    // Must be asked before the amount is taken, since that consumes the sixth ";". Without it the
    // amount would stay in the rest and be taken for the text.
    const bool complete = rest.contains(QLatin1Char(';'));
    fields.amount = TakeNumber(rest, decimalSeparator);
    // The text is what follows the sixth ";", none without it.
    fields.text = complete ? rest.left(40) : QString();
    return fields;
}

ZeitImportMonth ParseZeitImportHeader(const QString& line)
{
    ZeitImportMonth month;
    // "2024/03" gives 2024 and 3. The fifth character is passed over, whatever it is; parts that
    // are no number become 0.
    month.year = StrToIntDefault(line.left(4).trimmed(), 0);
    month.month = StrToIntDefault(line.mid(5).trimmed(), 0);
    return month;
}

QString ZeiterfDatFileName()
{
    return QStringLiteral("Zeiterf.dat");
}

QString ZewtagDatFileName()
{
    return QStringLiteral("Zewtag.dat");
}

ZeitImportResult ImportZeiterfDat(TDataModule1& dm, const QString& path, bool deleteExisting)
{
    QStringList lines;
    // Splitting yields at least one line even for an empty file, so a single blank line counts as
    // empty too. These cases end without a further message here.
    if (LeadsOutOfImexFolder(path) || !ReadLines(path, lines) || lines.isEmpty()
        || (lines.size() == 1 && lines[0].trimmed().isEmpty()))
        return {};
    const QString header = lines.takeFirst();
    const ZeitImportMonth month = ParseZeitImportHeader(header.trimmed());
    if (!month.valid()) {
        ShowErrorBox(QStringLiteral("Fehlerhafte Zeitangabe (Jahr/Monat): [%1]").arg(header));
        return {};
    }
    const QDate first(month.year, month.month, 1);
    const QDate last(month.year, month.month, first.daysInMonth());
    const QChar separator = CurrentFormatSettings().decimalSeparator;
    ZeitImportRun run(dm);
    return RunInTransaction(run, [&](int& errorLine) {
        // Deleted inside the transaction, so a cancelled import brings the old records back.
        if (deleteExisting)
            DeleteZeiterfRange(run.table(), first, last);
        for (int i = 0; i < lines.size(); ++i) {
            const int lineNo = i + 2;
            if (lines[i].trimmed().isEmpty())
                continue;
            const ZeitImportLine line = ParseZeitImportLine(lines[i], separator);
            QString message;
            // The day is checked against the length of this month, so 30 is refused for February
            // and the date built below is valid.
            if (line.key < 1 || line.key > first.daysInMonth())
                message = QStringLiteral("Ungültiges Datenformat (Tag)");
            else
                message = run.check(line);
            if (!message.isEmpty()) {
                if (AskAboutLine(lineNo, message) == LineStep::Stop)
                    return false;
                continue;
            }
            errorLine = lineNo;
            run.write(line, QDate(month.year, month.month, line.key));
            // Lets the window repaint and react during a long import.
            QCoreApplication::processEvents();
        }
        return true;
    });
}

ZeitImportResult ImportZewtagDat(
    TDataModule1& dm, const QString& path, const QDate& from, const QDate& to, bool deleteExisting)
{
    if (LeadsOutOfImexFolder(path))
        return {};
    if (!QFileInfo::exists(path)) {
        ShowErrorBox(
            QStringLiteral("Die Arbeitszeit-Importdatei %1 wurde nicht gefunden").arg(DisplayPath(path)));
        return {};
    }
    QStringList lines;
    if (!ReadLines(path, lines)) {
        ShowErrorBox(QStringLiteral("Lesefehler in Datei:\r%1").arg(DisplayPath(path)));
        return {};
    }
    const QChar separator = CurrentFormatSettings().decimalSeparator;
    // Parsed once in advance, as the same lines are gone through again for each day; the entries
    // stay parallel to lines, so an index fits both.
    QVector<ZeitImportLine> parsed;
    for (const QString& line : lines)
        parsed.append(ParseZeitImportLine(line, separator));
    ZeitImportRun run(dm);
    return RunInTransaction(run, [&](int& errorLine) {
        if (deleteExisting)
            DeleteZeiterfRange(run.table(), from, to);
        // Each day takes the lines of its weekday, so a period from one Monday to the next writes
        // the Monday lines twice. With from after to, no record is written.
        for (QDate day = from; day.isValid() && day <= to; day = day.addDays(1)) {
            const int weekday = day.dayOfWeek();
            for (int i = 0; i < lines.size(); ++i) {
                if (lines[i].trimmed().isEmpty())
                    continue;
                const ZeitImportLine& line = parsed[i];
                // There is no header in this file, so the index is off by just one.
                const int lineNo = i + 1;
                // Qt numbers weekdays from 1 for Monday to 7 for Sunday, and the file's key must
                // do the same.
                if (line.key < 1 || line.key > 7) {
                    if (AskAboutLine(lineNo, QStringLiteral("Ungültiger Wochentag: %1").arg(line.key))
                        == LineStep::Stop)
                        return false;
                    continue;
                }
                if (line.key != weekday)
                    continue;
                // Checked only on a matching day, so a faulty line for a weekday outside the
                // period goes unreported.
                if (const QString message = run.check(line); !message.isEmpty()) {
                    if (AskAboutLine(lineNo, message) == LineStep::Stop)
                        return false;
                    continue;
                }
                errorLine = lineNo;
                run.write(line, day);
            }
            QCoreApplication::processEvents();
        }
        return true;
    });
}
