#include "exchange/exports/ExportRun.h"

#include "core/base/Common.h"
#include "exchange/DataFilePolicy.h"
#include "exchange/ExchangeText.h"
#include "exchange/exports/ExpDefinition.h"
#include "exchange/exports/ExportFormat.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>

#include <optional>
#include <vector>

namespace
{

const QString kExportFailed = QStringLiteral("fehlgeschlagen");
constexpr qint64 kReadChunkMs = 200;

enum class EntryKind { Ignored, FieldValue, Const, Var, Expr, Ctrl, IfVal, IfNul, EndIf };

struct ResolvedEntry {
    EntryKind kind = EntryKind::Ignored;
    const Field* field = nullptr; // of a field entry, IFVAL and IFNUL
    QString b;
    QString c;
    std::vector<std::pair<const Field*, QString>> parts; // VAR: fields with their formats
    const Field* dateField = nullptr; // EXPR "#"
    const Field* daysField = nullptr;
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
bool HasValue(const Field* f)
{
    if (!f || f->isNull())
        return false;
    switch (f->dataType()) {
    case ftString:
        return !f->asString().isEmpty();
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
    case ftFloat:
    case ftCurrency:
        return f->asFloat() != 0;
    case ftBoolean:
        return f->asBoolean();
    default:
        return false;
    }
}

ResolvedEntry Resolve(const Table& table, const ExpEntry& e)
{
    ResolvedEntry r;
    r.b = e.b;
    r.c = e.c;
    // A field of the table takes precedence over a keyword of the same name.
    if (const Field* f = table.findField(e.a); f && f->fieldKind() == fkData) {
        r.kind = EntryKind::FieldValue;
        r.field = f;
        return r;
    }
    const QString key = UpperText(e.a);
    if (key == QLatin1String("CONST")) {
        r.kind = EntryKind::Const;
    } else if (key == QLatin1String("VAR")) {
        r.kind = EntryKind::Var;
        const QStringList names = UpperText(e.b).split(QLatin1Char('|'));
        const QStringList formats = e.c.split(QLatin1Char('|'));
        for (int i = 0; i < names.size(); ++i)
            if (const Field* f = table.findField(names.at(i)); f && f->fieldKind() == fkData)
                r.parts.emplace_back(f, formats.value(i));
    } else if (key == QLatin1String("EXPR")) {
        r.kind = EntryKind::Expr;
        // The first operator found in this order decides; only "#" (date plus days) has a value.
        for (const char op : {'+', '-', '*', '/', '#'}) {
            const qsizetype at = e.b.indexOf(QLatin1Char(op));
            if (at < 0)
                continue;
            if (op == '#') {
                const Field* date = table.findField(TrimText(e.b.left(at)));
                const Field* days = table.findField(TrimText(e.b.mid(at + 1)));
                if (date && days && IsDateType(date->dataType()) && IsIntegerType(days->dataType())) {
                    r.dateField = date;
                    r.daysField = days;
                }
            }
            break;
        }
    } else if (key == QLatin1String("CTRL")) {
        r.kind = EntryKind::Ctrl;
    } else if (key == QLatin1String("IFVAL") || key == QLatin1String("IFNUL")) {
        r.kind = key == QLatin1String("IFVAL") ? EntryKind::IfVal : EntryKind::IfNul;
        r.field = table.findField(e.b);
    } else if (key == QLatin1String("ENDIF")) {
        r.kind = EntryKind::EndIf;
    }
    return r;
}

QString ExprValue(const ResolvedEntry& r)
{
    if (!r.dateField)
        return {};
    // An empty date counts as day 0, 30.12.1899.
    const QDate epoch(1899, 12, 30);
    const int days = r.daysField->isNull() ? 0 : r.daysField->asInteger();
    if (r.dateField->dataType() == ftDate) {
        const QDate base = r.dateField->isNull() ? epoch : r.dateField->asDate();
        return ExpFormatValue(ftDate, base.addDays(days), r.c);
    }
    const QDateTime base = r.dateField->isNull() ? QDateTime(epoch, QTime(0, 0)) : r.dateField->asDateTime();
    return ExpFormatValue(ftDateTime, base.addDays(days), r.c);
}

// The block nesting of IFVAL / IFNUL / ENDIF; the stack lives across records, the suppression
// state starts anew with each.
struct BlockState {
    std::vector<unsigned char> stack;
    bool suppressed = false;
    void push(bool suppress)
    {
        stack.push_back(suppress ? 1 : 0);
        suppressed = suppress;
    }
    void close()
    {
        if (stack.empty())
            return;
        stack.pop_back();
        suppressed = !stack.empty() && stack.back() == 1;
    }
};

QString RecordText(
    const std::vector<ResolvedEntry>& entries, const QString& delim, const QString& sep, BlockState& blocks)
{
    QString text;
    blocks.suppressed = false;
    for (const ResolvedEntry& r : entries) {
        if (blocks.suppressed) {
            if (r.kind == EntryKind::EndIf)
                blocks.close();
            else if (r.kind == EntryKind::IfVal || r.kind == EntryKind::IfNul)
                blocks.push(true);
            continue;
        }
        switch (r.kind) {
        case EntryKind::FieldValue:
            text += delim + ExpFormatField(*r.field, r.c) + delim + sep;
            break;
        case EntryKind::Const:
            text += r.c + sep;
            break;
        case EntryKind::Var: {
            text += delim;
            for (const auto& [field, format] : r.parts)
                if (!field->isNull())
                    text += ExpFormatField(*field, format); // numbers come out trimmed
            text += delim + sep;
            break;
        }
        case EntryKind::Expr:
            text += delim + ExprValue(r) + delim + sep;
            break;
        case EntryKind::Ctrl:
            if (UpperText(r.c) == QLatin1String("&CRLF")) {
                if (!sep.isEmpty() && text.endsWith(sep))
                    text.chop(sep.size());
                text += QStringLiteral("\r\n");
            }
            break;
        case EntryKind::IfVal:
            blocks.push(!(r.field && HasValue(r.field)));
            break;
        case EntryKind::IfNul:
            blocks.push(!r.field || HasValue(r.field));
            break;
        case EntryKind::EndIf:
            blocks.close();
            break;
        case EntryKind::Ignored:
            break;
        }
    }
    return text;
}

bool WriteLine(QFile& file, const QString& line)
{
    const QByteArray bytes = ExchangeTextToBytes(line) + "\r\n";
    return file.write(bytes) == bytes.size();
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
    if (line)
        line(text);
}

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
    for (const QString& line : lines) {
        ReadExpLine(def, line);
        if (cancelFlag_) {
            status_ = QStringLiteral("abgebrochen");
            return;
        }
    }
    if (!def.dataFile.isEmpty()) {
        if (!ConfirmDefinitionDataFile(definitionPath_, def.dataFile, true)) {
            status_ = kExportFailed;
            return;
        }
        dataPath_ = def.dataFile;
    }

    const QString delim = def.hasDelimiter ? QString(def.delimiter) : QString();
    const QString sep = def.separator.isNull() ? QString() : QString(def.separator);
    try {
        Table rows(table_.databaseName(), table_.tableName());
        rows.setReadOnly(true);
        if (!table_.indexName().isEmpty())
            rows.setIndexName(table_.indexName());
        else if (!table_.indexFieldNames().isEmpty())
            rows.setIndexFieldNames(table_.indexFieldNames());
        if (!filter_.isEmpty()) {
            rows.setFilter(filter_);
            rows.setFiltered(true);
        }
        rows.open();
        std::vector<ResolvedEntry> entries;
        for (const ExpEntry& e : def.entries)
            entries.push_back(Resolve(rows, e));

        show(view_.topLine, QStringLiteral("Export in Datei %1").arg(dataPath_));
        int count = 0;
        QFile file(dataPath_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            ShowErrorBox(QStringLiteral("Kann Datei %1 nicht erzeugen!").arg(dataPath_));
        } else {
            bool written = true;
            if (def.header) {
                QString header;
                for (const ExpEntry& e : def.entries)
                    if (UpperText(e.b) != QLatin1String("&CRLF"))
                        header += delim + e.b + delim + sep;
                written = WriteLine(file, header);
                if (!written)
                    ShowErrorBox(QStringLiteral("Kann nicht in Datei %1 schreiben!").arg(dataPath_));
            }
            if (written) {
                show(view_.bottomLine, QStringLiteral("Exportiere..."));
                BlockState blocks;
                QElapsedTimer sinceTurn;
                sinceTurn.start();
                // Rows read outside a transaction lock the file one by one; a chunk of a fifth of
                // a second shares one lock, and other users may write between the chunks.
                std::optional<Transaction> chunk;
                QElapsedTimer chunkAge;
                const auto holdChunk = [&] {
                    if (chunk && chunkAge.elapsed() < kReadChunkMs)
                        return;
                    if (chunk)
                        chunk->commit();
                    chunk.emplace(rows.database());
                    chunkAge.start();
                };
                holdChunk();
                for (rows.first(); !rows.eof(); rows.next()) {
                    holdChunk();
                    QString text = RecordText(entries, delim, sep, blocks);
                    if (!sep.isEmpty() && text.endsWith(sep))
                        text.chop(sep.size());
                    if (!WriteLine(file, text)) {
                        ShowErrorBox(QStringLiteral("Kann nicht in Datei %1 schreiben!").arg(dataPath_));
                        written = false;
                        break;
                    }
                    ++count;
                    if (sinceTurn.elapsed() >= 50) {
                        if (view_.processEvents)
                            view_.processEvents();
                        sinceTurn.restart();
                    }
                    if (cancelFlag_) {
                        status_ = QStringLiteral("abgebrochen");
                        break;
                    }
                }
                if (chunk)
                    chunk->commit();
            }
            // The last lines reach the disk only now: a full disk shows here.
            file.close();
            if (written && file.error() != QFileDevice::NoError) {
                ShowErrorBox(QStringLiteral("Kann nicht in Datei %1 schreiben!").arg(dataPath_));
                written = false;
            }
            // A file that was not written whole counts nothing.
            if (!written)
                count = 0;
        }
        count_ = count;
        ShowNoticeBox(QStringLiteral("Es wurden %1 Datensätze übergeben.").arg(count));
        show(view_.bottomLine, QString());
        if (count == 0)
            status_ = kExportFailed;
    } catch (const EDatabaseError& e) {
        // A read that failed is no complete export.
        status_ = kExportFailed;
        ShowErrorBox(e.message());
    }
}
