/*
 * Runs one export from definition file to data file. The definition is read first, then the target
 * is confirmed, a separate cursor on the table is opened, and each entry is resolved once into a
 * field place, formats and a kind. Records are then read in blocks, turned into text by
 * AppendRecordText and added to an ExportFile, which is committed at the end. The status starts as
 * success and is changed only where the run fails or is cancelled.
 */
#include "exchange/exports/ExportRun.h"

#include "core/base/Common.h"
#include "exchange/DataFilePolicy.h"
#include "exchange/ExchangeText.h"
#include "exchange/ExportFile.h"
#include "exchange/FormatWidth.h"
#include "exchange/exports/ExpDefinition.h"
#include "exchange/exports/ExportFormat.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QVariant>
#include <QVector>

#include <utility>
#include <vector>

namespace
{

const QString kExportFailed = QStringLiteral("fehlgeschlagen");
// Rows read per call; the store reads them a few hundred per statement.
constexpr int kReadRows = 1000;

// Ignored is the kind of an entry whose A is neither a data field of the table nor a known
// keyword; it writes no value and no separator.
enum class EntryKind { Ignored, FieldValue, Const, Var, Expr, Ctrl, IfVal, IfNul, EndIf };

// The fields the entries use, each read once per record; an entry refers to its place in the row.
struct UsedFields {
    QVector<const Field*> fields;
    // Gives the place of the field in the row and adds the field on first use. The places index
    // the value vectors that readRows returns for this same list, so the list may only grow at its
    // end.
    int slotOf(const Field* f)
    {
        const qsizetype at = fields.indexOf(f);
        if (at >= 0)
            return int(at);
        fields << f;
        return int(fields.size()) - 1;
    }
};

// An entry prepared for the whole run. A slot of -1 means that no fitting field was found, and it
// must be checked before it is used as an index.
struct ResolvedEntry {
    EntryKind kind = EntryKind::Ignored;
    int slot = -1; // of a field entry, IFVAL and IFNUL
    TFieldType type = ftUnknown;
    ExpValueFormat format{ftUnknown, {}}; // of a field entry and of EXPR
    QString b;
    QString c;
    std::vector<std::pair<int, ExpValueFormat>> parts; // VAR: fields with their formats
    int dateSlot = -1; // EXPR "#"
    int daysSlot = -1;
};

bool IsIntegerType(TFieldType t)
{
    return t == ftSmallint || t == ftInteger;
}

bool IsDateType(TFieldType t)
{
    return t == ftDate || t == ftDateTime;
}

// A condition's field has a value: a non-empty text, a number other than 0, a true boolean.
bool HasValue(TFieldType type, const QVariant& value)
{
    if (value.isNull())
        return false;
    switch (type) {
    case ftString:
        return !value.toString().isEmpty();
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
    case ftFloat:
    case ftCurrency:
        return value.toDouble() != 0;
    case ftBoolean:
        return value.toBool();
    // Dates and times also end here, so a condition on such a field counts it as without value
    // even when it is filled.
    default:
        return false;
    }
}

// Gives null for an unknown name as well as for a field that is not of the data kind, so callers
// handle both alike.
const Field* DataField(const Table& table, const QString& name)
{
    const Field* f = table.findField(name);
    return f && f->fieldKind() == fkData ? f : nullptr;
}

// Looks up names and parses formats once, so that no record needs it again. Fields are entered in
// the used list on the way, which is why all entries must be resolved before the first rows are
// read.
ResolvedEntry Resolve(const Table& table, const ExpEntry& e, UsedFields& used)
{
    ResolvedEntry r;
    r.b = e.b;
    r.c = e.c;
    // A field of the table takes precedence over a keyword of the same name.
    if (const Field* f = DataField(table, e.a)) {
        r.kind = EntryKind::FieldValue;
        r.slot = used.slotOf(f);
        r.format = ExpValueFormat(f->dataType(), e.c);
        return r;
    }
    const QString key = UpperText(e.a);
    if (key == QLatin1String("CONST")) {
        r.kind = EntryKind::Const;
    } else if (key == QLatin1String("VAR")) {
        r.kind = EntryKind::Var;
        const QStringList names = UpperText(e.b).split(QLatin1Char('|'));
        const QStringList formats = e.c.split(QLatin1Char('|'));
        // Names and formats are paired by position. With B "A1|A2" and C "0000" the second field
        // gets an empty format, since value() gives an empty text past the end. An unknown name is
        // left out without shifting the formats of the names behind it.
        for (int i = 0; i < names.size(); ++i)
            if (const Field* f = DataField(table, names.at(i)))
                r.parts.emplace_back(used.slotOf(f), ExpValueFormat(f->dataType(), formats.value(i)));
    } else if (key == QLatin1String("EXPR")) {
        r.kind = EntryKind::Expr;
        // The first operator found in this order decides; only "#" (date plus days) has a value.
        for (const char op : {'+', '-', '*', '/', '#'}) {
            const qsizetype at = e.b.indexOf(QLatin1Char(op));
            if (at < 0)
                continue;
            if (op == '#') {
                const Field* date = DataField(table, TrimText(e.b.left(at)));
                const Field* days = DataField(table, TrimText(e.b.mid(at + 1)));
                // Both fields must exist and have fitting types; otherwise the slots stay at -1
                // and the entry gives an empty value.
                if (date && days && IsDateType(date->dataType()) && IsIntegerType(days->dataType())) {
                    r.dateSlot = used.slotOf(date);
                    r.daysSlot = used.slotOf(days);
                    r.type = date->dataType();
                    r.format = ExpValueFormat(r.type, e.c);
                }
            }
            break;
        }
    } else if (key == QLatin1String("CTRL")) {
        r.kind = EntryKind::Ctrl;
    } else if (key == QLatin1String("IFVAL") || key == QLatin1String("IFNUL")) {
        r.kind = key == QLatin1String("IFVAL") ? EntryKind::IfVal : EntryKind::IfNul;
        // With an unknown field the slot stays at -1, which makes IFVAL and IFNUL alike suppress
        // their block.
        if (const Field* f = DataField(table, e.b)) {
            r.slot = used.slotOf(f);
            r.type = f->dataType();
        }
    } else if (key == QLatin1String("ENDIF")) {
        r.kind = EntryKind::EndIf;
    }
    return r;
}

QString ExprValue(const ResolvedEntry& r, const QVector<QVariant>& values)
{
    if (r.dateSlot < 0)
        return {};
    // An empty date counts as day 0, 30.12.1899.
    const QDate epoch(1899, 12, 30);
    const QVariant& date = values.at(r.dateSlot);
    const QVariant& days = values.at(r.daysSlot);
    // Missing days add nothing. With 30 days, 31.01.2024 becomes 01.03.2024.
    const int add = days.isNull() ? 0 : days.toInt();
    // A pure date is handed on as a date and a date with time as a date-time, matching the type
    // the format was built for; the time of day is kept.
    if (r.type == ftDate)
        return r.format.apply((date.isNull() ? epoch : date.toDate()).addDays(add));
    const QDateTime base = date.isNull() ? QDateTime(epoch, QTime(0, 0)) : date.toDateTime();
    return r.format.apply(base.addDays(add));
}

// The block nesting of IFVAL / IFNUL / ENDIF; the stack lives across records, the suppression
// state starts anew with each.
struct BlockState {
    // One element per open block, 1 when it is suppressed; the last one belongs to the innermost
    // block.
    std::vector<unsigned char> stack;
    bool suppressed = false;
    void push(bool suppress)
    {
        stack.push_back(suppress ? 1 : 0);
        suppressed = suppress;
    }
    void close()
    {
        // An ENDIF without an open block has no effect.
        if (stack.empty())
            return;
        stack.pop_back();
        // The enclosing block decides again: from [0, 1] the stack goes to [0] and output resumes,
        // from [1, 1] it goes to [1] and stays suppressed.
        suppressed = !stack.empty() && stack.back() == 1;
    }
};

// Appends the record's text to `text`.
void AppendRecordText(QString& text, const std::vector<ResolvedEntry>& entries,
    const QVector<QVariant>& values, const QString& delim, const QString& sep, BlockState& blocks)
{
    blocks.suppressed = false;
    for (const ResolvedEntry& r : entries) {
        // Inside a suppressed block only the nesting is followed. An inner condition is pushed as
        // suppressed without being tested, so that its ENDIF closes the inner block and not the
        // outer one.
        if (blocks.suppressed) {
            if (r.kind == EntryKind::EndIf)
                blocks.close();
            else if (r.kind == EntryKind::IfVal || r.kind == EntryKind::IfNul)
                blocks.push(true);
            continue;
        }
        switch (r.kind) {
        case EntryKind::FieldValue:
            // Each value is followed by a separator, even the last; the caller cuts the final one
            // off when the record is complete.
            text += DelimitedValue(r.format.apply(values.at(r.slot)), delim);
            text += sep;
            break;
        case EntryKind::Const:
            // The text of C goes out as it stands, without delimiters around it.
            text += r.c;
            text += sep;
            break;
        case EntryKind::Var: {
            // The parts are joined with nothing between them and delimited as one value, so they
            // fill a single column.
            QString joined;
            for (const auto& [slot, format] : r.parts)
                joined += format.apply(values.at(slot)); // numbers come out trimmed
            text += DelimitedValue(joined, delim);
            text += sep;
            break;
        }
        case EntryKind::Expr:
            text += DelimitedValue(ExprValue(r, values), delim);
            text += sep;
            break;
        case EntryKind::Ctrl:
            if (UpperText(r.c) == QLatin1String("&CRLF")) {
                // The line ends here, so the separator behind its last value goes: "1;2;" becomes
                // "1;2" plus the line break. Only one is cut, so an empty last column keeps its
                // place. CTRL writes nothing for other arguments.
                if (!sep.isEmpty() && text.endsWith(sep))
                    text.chop(sep.size());
                text += QStringLiteral("\r\n");
            }
            break;
        case EntryKind::IfVal:
            // True suppresses the block, so the condition is turned round for IFVAL: the block is
            // written only when the field exists and has a value.
            blocks.push(!(r.slot >= 0 && HasValue(r.type, values.at(r.slot))));
            break;
        case EntryKind::IfNul:
            blocks.push(r.slot < 0 || HasValue(r.type, values.at(r.slot)));
            break;
        case EntryKind::EndIf:
            blocks.close();
            break;
        case EntryKind::Ignored:
            break;
        }
    }
}

} // namespace

ExportRun::ExportRun(Table& table, const QString& definitionPath, const QString& dataPath,
    const QString& filter, ExportRunView view)
    : table_(table)
    , definitionPath_(definitionPath)
    , dataPath_(dataPath)
    , filter_(filter)
    , view_(std::move(view))
{
}

void ExportRun::show(const std::function<void(const QString&)>& line, const QString& text) const
{
    // A view may leave callbacks empty, as the default one does; the run then works without
    // showing text.
    if (line)
        line(text);
}

// Meant for one call per object: status, count and cancel flag are not reset at the start. Every
// early return sets a status first, because the initial one stands for success.
void ExportRun::run()
{
    show(view_.stageLine, QStringLiteral("Erzeuge Feldliste"));
    QStringList lines;
    if (!QFile::exists(definitionPath_) || !ReadExchangeLines(definitionPath_, lines)) {
        ShowErrorBox(
            QStringLiteral("Datei %1\rist nicht vorhanden!\rDer Datenexport muss neu konfiguriert werden.")
                .arg(definitionPath_));
        status_ = kExportFailed;
        return;
    }
    ExpDefinition def;
    for (int i = 0; i < lines.size(); ++i) {
        if (!ReadExpLine(def, lines.at(i))) {
            // The loop counts from 0, while the message names lines from 1.
            ShowErrorBox(FormatTooWideText(
                QStringLiteral("Die Definitionsdatei %1").arg(definitionPath_), i + 1, lines.at(i)));
            status_ = kExportFailed;
            return;
        }
        if (cancelFlag_) {
            status_ = QStringLiteral("abgebrochen");
            return;
        }
    }
    // The path from the definition replaces the one given to the constructor, so dataPath() and
    // the messages name the file of this run.
    if (!def.dataFile.isEmpty())
        dataPath_ = def.dataFile;
    // Decided on once, where the file really lies; opened there without following a link.
    const QString target = def.dataFile.isEmpty()
        ? ConfirmDefaultDataFile(definitionPath_, dataPath_, true)
        : ConfirmDefinitionDataFile(definitionPath_, dataPath_, true);
    // Without a confirmed target the run stops before the table is opened or a file is created.
    if (target.isEmpty()) {
        status_ = kExportFailed;
        return;
    }

    // A delimiter that is switched off and a null separator become empty texts, so the code below
    // can append them without a further check.
    const QString delim = def.hasDelimiter ? QString(def.delimiter) : QString();
    const QString sep = def.separator.isNull() ? QString() : QString(def.separator);
    try {
        Table rows(table_.databaseName(), table_.tableName());
        rows.setReadOnly(true);
        // The cursor takes over the order of the given table. A named index goes first, and the
        // index fields count only when no name is set.
        if (!table_.indexName().isEmpty())
            rows.setIndexName(table_.indexName());
        else if (!table_.indexFieldNames().isEmpty())
            rows.setIndexFieldNames(table_.indexFieldNames());
        if (!filter_.isEmpty()) {
            rows.setFilter(filter_);
            rows.setFiltered(true);
        }
        rows.open();
        // The list holds pointers to fields of this cursor, so it is of use only as long as the
        // cursor lives.
        UsedFields used;
        std::vector<ResolvedEntry> entries;
        for (const ExpEntry& e : def.entries)
            entries.push_back(Resolve(rows, e, used));

        show(view_.topLine, QStringLiteral("Export in Datei %1").arg(dataPath_));
        int count = 0;
        // One box tells a failed file with its cause and the count the run gives with it.
        QString failure;
        ExportFile file(target);
        if (!file.open()) {
            failure = QStringLiteral("Kann Datei %1 nicht erzeugen!\r").arg(dataPath_) + file.refusalText();
        } else {
            bool written = true;
            if (def.header) {
                QString header;
                // The titles come from B of all entries, keywords included, except those where B
                // is "&CRLF". The header keeps its last separator, unlike the record lines.
                for (const ExpEntry& e : def.entries)
                    if (UpperText(e.b) != QLatin1String("&CRLF"))
                        header += DelimitedValue(e.b, delim) + sep;
                written = file.add(header);
            }
            if (written) {
                show(view_.bottomLine, QStringLiteral("Exportiere..."));
                BlockState blocks;
                QElapsedTimer sinceTurn;
                sinceTurn.start();
                QString text;
                bool stop = false;
                // The number of rows is taken once before the loop. With 2500 rows the blocks
                // start at 0, 1000 and 2000, and the last one is only partly filled.
                const int total = rows.rowCount();
                for (int from = 0; from < total && !stop; from += kReadRows) {
                    for (const QVector<QVariant>& values : rows.readRows(from, kReadRows, used.fields)) {
                        text.clear();
                        AppendRecordText(text, entries, values, delim, sep, blocks);
                        // Removes just the separator behind the last value, so an empty last
                        // column stays visible: "1;;" becomes "1;".
                        if (!sep.isEmpty() && text.endsWith(sep))
                            text.chop(sep.size());
                        if (!file.add(text)) {
                            written = false;
                            stop = true;
                            break;
                        }
                        ++count;
                        // The message loop gets a turn at most about every 50 ms, which keeps the
                        // window responsive without slowing down each record.
                        if (sinceTurn.elapsed() >= 50) {
                            if (view_.processEvents)
                                view_.processEvents();
                            sinceTurn.restart();
                        }
                        // Checked after the turn, in which the flag may have been set. The current
                        // record is already added and counted, so the count matches the lines
                        // handed to the file.
                        if (cancelFlag_) {
                            status_ = QStringLiteral("abgebrochen");
                            stop = true;
                            break;
                        }
                    }
                }
            }
            // A cancel keeps the lines built so far; a refusal keeps the earlier file.
            written = written && file.commit();
            if (!written) {
                failure = QStringLiteral("Kann nicht in Datei %1 schreiben!\r").arg(dataPath_)
                    + file.refusalText();
                // A file that was not written whole counts nothing.
                count = 0;
            }
        }
        count_ = count;
        const QString told = QStringLiteral("Es wurden %1 Datensätze übergeben.").arg(count);
        if (failure.isEmpty())
            ShowNoticeBox(told);
        else
            ShowErrorBox(failure + QStringLiteral("\r\r") + told);
        show(view_.bottomLine, QString());
        // An export without records counts as failed, even when the file was written with its
        // header. This also replaces the cancelled status when the file could not be written, as
        // the count is 0 then.
        if (count == 0)
            status_ = kExportFailed;
    } catch (const EDatabaseError& e) {
        // A read that failed is no complete export.
        status_ = kExportFailed;
        ShowErrorBox(e.message());
    }
}
