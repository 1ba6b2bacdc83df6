#include "schema/CopyData.h"

#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "schema/Listmess.h"

#include <QHash>
#include <QMap>

#include <memory>

namespace
{

// Fields that changed their names between database versions: old name, new name, same order.
constexpr int kRenamedCount = 13;
const char* const kRenamedOldNames[kRenamedCount] = {"O_SchneeEisVon", "O_SchneeEisBis", "O_DatumRg1",
    "O_DatumRg2", "O_MuellRest2", "O_MuellRest3", "O_MuellGelb2", "O_MuellGelb3", "O_MuellBio1",
    "O_MuellBio2", "O_MuellBio3", "O_SchluesselDi", "T_ObjektName"};
const char* const kRenamedNewNames[kRenamedCount] = {"O_DatumNextRechnung2", "O_DatumNextRechnung3",
    "O_DatumLetzteRech2", "O_DatumLetzteRech3", "O_Zahlintervall2", "O_Zahlintervall3", "O_Rechnungsmodus2",
    "O_Rechnungsmodus3", "O_RgZahlbed1", "O_RgZahlbed2", "O_RgZahlbed3", "O_KbUseKundenadresse", "T_ObjName"};

// The counter panel is repainted every this many records (and at the end).
constexpr int kCounterStep = 100;

int FieldIndex(const QVector<TFieldDef>& fields, const QString& name)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

struct FieldMapEntry {
    int source = -1;
    bool sourceAutoInc = false;
};

// One entry per destination field; autoincrement destination fields get none (the engine numbers them).
QVector<FieldMapEntry> BuildFieldMap(const QVector<TFieldDef>& source, const QVector<TFieldDef>& dest)
{
    QVector<FieldMapEntry> map(dest.size());
    for (int i = 0; i < dest.size(); ++i) {
        if (dest[i].type == ftAutoInc)
            continue;
        int s = FieldIndex(source, dest[i].name);
        if (s < 0)
            s = FindRenamedField(source, dest[i].name);
        if (s >= 0)
            map[i] = {s, source[s].type == ftAutoInc};
    }
    return map;
}

// The values the callback leaves in the fields the copy does not fill. The callbacks give
// constant defaults by field number, so a fresh record shows what every copied record gets.
QHash<QString, QVariant> UnmappedFieldDefaults(const QString& destDatabase, const QString& tableName,
    const QVector<TFieldDef>& destFields, const QVector<FieldMapEntry>& map, FieldDefaultsCallback callback)
{
    QHash<QString, QVariant> defaults;
    Table probe(destDatabase, tableName);
    probe.open();
    probe.append();
    for (int i = 0; i < destFields.size(); ++i) {
        if (destFields[i].type == ftAutoInc || map[i].source >= 0)
            continue;
        Field* field = probe.findField(destFields[i].name);
        if (!field)
            continue;
        try {
            callback(*field);
        } catch (...) {
            // A failing callback leaves the field as it is, as in the copy itself.
        }
        if (!field->isNull())
            defaults.insert(destFields[i].name, field->value());
    }
    probe.cancel();
    probe.close();
    return defaults;
}

// A callback error leaves the field as it is.
void ApplyFieldDefault(FieldDefaultsCallback callback, Field& field)
{
    if (!callback)
        return;
    try {
        callback(field);
    } catch (...) {
    }
}

struct FieldFailure {
    int records = 0;
    QString reason; // of the first record
};

// Record by record: the callback for fields nothing is copied into, and a value that cannot be stored costs
// only its own field. Table errors are thrown; `copied` holds the records posted up to then.
void CopyRecordByRecord(const QString& sourceDatabase, const QString& destDatabase, const QString& tableName,
    const QVector<TFieldDef>& destFields, const QVector<FieldMapEntry>& map, FieldDefaultsCallback callback,
    QMap<int, FieldFailure>& failures, int& copied)
{
    Table source(sourceDatabase, tableName);
    source.setIndexName(QString());
    source.open();
    Table dest(destDatabase, tableName);
    dest.open();

    QVector<Field*> destField(destFields.size(), nullptr);
    QVector<Field*> sourceField(destFields.size(), nullptr);
    const QVector<TFieldDef> sourceDefs = source.fieldDefs();
    for (int i = 0; i < destFields.size(); ++i) {
        if (destFields[i].type == ftAutoInc)
            continue;
        destField[i] = dest.fieldByName(destFields[i].name);
        if (map[i].source >= 0)
            sourceField[i] = source.fieldByName(sourceDefs[map[i].source].name);
    }

    Transaction tx(dest.database());
    try {
        for (source.first(); !source.eof(); source.next()) {
            dest.append();
            for (int i = 0; i < destFields.size(); ++i) {
                Field* field = destField[i];
                if (!field)
                    continue;
                // The callback's value stays only where nothing is copied over it, so it is asked
                // there alone: before the copy it would be overwritten, even by a null.
                const Field* from = sourceField[i];
                if (!from) {
                    ApplyFieldDefault(callback, *field);
                    continue;
                }
                try {
                    if (map[i].sourceAutoInc)
                        field->setAsLargeInt(from->asLargeInt());
                    else
                        field->setValue(from->value());
                } catch (const std::exception& e) {
                    // A refused value leaves the field as it was, so the default goes in after all.
                    ApplyFieldDefault(callback, *field);
                    FieldFailure& failure = failures[i];
                    if (failure.records++ == 0) {
                        const auto* dbError = dynamic_cast<const EDatabaseError*>(&e);
                        failure.reason = dbError ? dbError->message() : QString::fromLocal8Bit(e.what());
                    }
                }
            }
            dest.post();
            ++copied;
            if (copied % kCounterStep == 0)
                ShowCopyCounter(copied);
        }
    } catch (...) {
        if (dest.state() == dsInsert)
            dest.cancel();
        // The records posted before the failure stay, as the count says.
        tx.commit();
        throw;
    }
    tx.commit();
    ShowCopyCounter(copied);
    dest.close();
    source.close();
}

void ReportFieldFailures(
    const QString& tableName, const QVector<TFieldDef>& destFields, const QMap<int, FieldFailure>& failures)
{
    if (failures.isEmpty())
        return;
    QStringList lines;
    for (auto it = failures.constBegin(); it != failures.constEnd(); ++it) {
        const QString field = QStringLiteral("Feld-Fehler ") + tableName + QLatin1Char('[')
            + destFields[it.key()].name + QLatin1Char(']');
        const QString count = it.value().records == 1
            ? QStringLiteral("1 Datensatz")
            : QString::number(it.value().records) + QStringLiteral(" Datensätze");
        lines << field + QStringLiteral(": ") + count + QStringLiteral(" ohne diesen Wert übernommen (")
                + it.value().reason + QLatin1Char(')');
        WriteSyslog(QStringLiteral("DBMM: ") + field + QStringLiteral(", ") + count);
    }
    ShowErrorBox(lines.join(QLatin1Char('\r')));
}

} // namespace

int FindRenamedField(const QVector<TFieldDef>& sourceFields, const QString& destFieldName)
{
    const QString upper = destFieldName.toUpper();
    for (int i = 0; i < kRenamedCount; ++i) {
        if (QString::fromLatin1(kRenamedNewNames[i]).toUpper() == upper)
            return FieldIndex(sourceFields, QString::fromLatin1(kRenamedOldNames[i]));
    }
    return -1;
}

void ShowCopyCounter(int count)
{
    SetMessCounter(QStringLiteral("%1").arg(count, 8));
}

int CopyData(const QString& sourceDatabase, const QString& destDatabase, const QString& tableName,
    FieldDefaultsCallback fieldDefaults, bool* failed)
{
    if (failed)
        *failed = false;
    int copied = 0;
    QMap<int, FieldFailure> failures;
    QVector<TFieldDef> destFields;
    try {
        const std::shared_ptr<Database> sourceDb = Session::instance().database(sourceDatabase);
        if (!sourceDb->tableExists(tableName))
            return 0;
        const std::shared_ptr<Database> destDb = Session::instance().database(destDatabase);
        const QVector<TFieldDef> sourceFields = sourceDb->tableDef(tableName).fields;
        destFields = destDb->tableDef(tableName).fields;
        const QVector<FieldMapEntry> map = BuildFieldMap(sourceFields, destFields);

        // The engine's bulk copy matches fields, renames and autoincrement fields the same way and
        // converts values as a field assignment does; the callback's defaults go in as fixed values.
        {
            CopyRowsOptions options;
            for (int i = 0; i < kRenamedCount; ++i)
                options.renames.insert(
                    QString::fromLatin1(kRenamedNewNames[i]), QString::fromLatin1(kRenamedOldNames[i]));
            if (fieldDefaults)
                options.fixedValues
                    = UnmappedFieldDefaults(destDatabase, tableName, destFields, map, fieldDefaults);
            options.progress = [](qint64 n) { ShowCopyCounter(int(n)); };
            try {
                return int(destDb->copyRows(*sourceDb, tableName, tableName, options));
            } catch (const EDatabaseError&) {
                // Rolled back as a whole: the record copy below finds the failing record and field.
            }
        }
        CopyRecordByRecord(
            sourceDatabase, destDatabase, tableName, destFields, map, fieldDefaults, failures, copied);
    } catch (const std::exception& e) {
        ReportFieldFailures(tableName, destFields, failures);
        const auto* dbError = dynamic_cast<const EDatabaseError*>(&e);
        const QString reason = dbError ? dbError->message() : QString::fromLocal8Bit(e.what());
        ShowErrorBox(QStringLiteral("Fehler in Datenbank ") + tableName + QLatin1Char('\r') + reason);
        WriteSyslog(QStringLiteral("DBMM: Fehler Copydata, ") + tableName);
        if (failed)
            *failed = true;
        return copied;
    }
    ReportFieldFailures(tableName, destFields, failures);
    return copied;
}
