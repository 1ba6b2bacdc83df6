#include "exchange/imports/ImportRun.h"

#include "core/base/Common.h"
#include "core/base/NoFollowFile.h"
#include "core/base/RunFailure.h"
#include "core/data/RowValues.h"
#include "exchange/DataFilePolicy.h"
#include "exchange/ExchangeText.h"
#include "exchange/imports/ImpDefinition.h"
#include "exchange/imports/ImportConvert.h"
#include "exchange/imports/ImportLine.h"
#include "exchange/imports/ImportLock.h"
#include "platform/db/locks/RecordLockBatch.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/BulkRows.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/PassOnRefusal.h"
#include "platform/db/values/StoredValue.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <memory>

namespace
{

const QString kImportFailed = QStringLiteral("ist fehlgeschlagen");
const QString kCancelled = QStringLiteral("wurde abgebrochen");
const QString kAbortText = QStringLiteral("Der Datenimport wurde abgebrochen!");

// Merged records are committed in batches of a fifth of a second, so other users see them as the
// run goes on and wait for the table no longer than that, while a record costs no commit (and no
// flush to the disk) of its own.
constexpr qint64 kMergeBatchMs = 200;
// The converted rows are merged so many at a time; the target records of their index values are
// looked up in a few statements and locked in one step of the session list (a flush to the disk
// each), which also releases the records of the rows before; then they are read in a few more.
constexpr int kMergeLockAhead = 5000;

bool IsEmptyValue(const QVariant& value, bool text)
{
    return value.isNull() || (text && value.toString().isEmpty());
}

// The records a refused run stored: merged again by their index field, so a second run adds
// the rest without doubling them.
QString StoredSoFarText(int stored)
{
    const QString count = QLocale(QLocale::German).toString(stored);
    return (stored == 1 ? QStringLiteral("1 Datensatz wurde gespeichert.")
                        : QStringLiteral("%1 Datensätze wurden gespeichert.").arg(count))
        + QStringLiteral(" Ein erneuter Import ergänzt die übrigen.");
}

QString RecordLine(int merged, int total, const QString& key)
{
    return QStringLiteral("Satz%1 von%2 : [%3]").arg(merged, 5).arg(total, 5).arg(key);
}

// The rows the target refused, by reason in the order met, with their index values: told once
// at the end of the run instead of a box per row.
class RefusedRows
{
public:
    void add(const QString& reason, const QString& key)
    {
        QString plain = reason.simplified(); // a box's line breaks become blanks
        if (plain.isEmpty())
            plain = QStringLiteral("Der Datensatz wurde abgelehnt.");
        auto it = std::find_if(
            reasons_.begin(), reasons_.end(), [&](const Reason& r) { return r.text == plain; });
        if (it == reasons_.end())
            it = reasons_.insert(reasons_.end(), Reason{plain, 0, {}});
        ++it->count;
        if (it->keys.size() < kKeysShown)
            it->keys.append(key);
        ++count_;
    }
    int count() const { return count_; }
    QString text() const
    {
        QString text = count_ == 1 ? QStringLiteral("1 Datensatz wurde nicht übernommen:")
                                   : QStringLiteral("%1 Datensätze wurden nicht übernommen:").arg(count_);
        int shown = 0;
        for (const Reason& r : reasons_) {
            if (++shown > kReasonsShown) {
                text += QStringLiteral("\r\r...");
                break;
            }
            QString keys = r.keys.join(QStringLiteral(", "));
            if (r.count > r.keys.size())
                keys += QStringLiteral(", ...");
            text += QStringLiteral("\r\r") + r.text + u'\r'
                + (r.count == 1 ? QStringLiteral("1 Satz: ") : QStringLiteral("%1 Sätze: ").arg(r.count))
                + keys;
        }
        return text;
    }

private:
    static constexpr qsizetype kKeysShown = 10;
    static constexpr int kReasonsShown = 8;
    struct Reason {
        QString text;
        int count;
        QStringList keys;
    };
    std::vector<Reason> reasons_;
    int count_ = 0;
};

// Finds the target record of an index value. Through an index that begins with the index field
// the target shows only the records of that value, so a look-up costs the same in a large
// table as in a small one; the target's order comes back afterwards. Without such an index (or
// while the target keeps a range of its own) the record is searched in the target's rows.
class KeyedTarget
{
public:
    KeyedTarget(Table& target, const QString& field)
        : target_(target)
        , field_(field)
        , savedIndex_(target.indexName())
        , savedFields_(target.indexFieldNames())
    {
        if (target.hasRange())
            return;
        for (const TIndexDef& ix : target.indexDefs()) {
            const QString first = ix.fields.section(QLatin1Char(';'), 0, 0).trimmed();
            if (first.compare(field, Qt::CaseInsensitive) == 0) {
                target.setIndexName(ix.name);
                ranged_ = true;
                return;
            }
        }
    }
    ~KeyedTarget()
    {
        if (!ranged_)
            return;
        try {
            if (target_.state() != dsBrowse)
                target_.cancel();
            target_.cancelRange();
            if (!savedFields_.isEmpty())
                target_.setIndexFieldNames(savedFields_);
            else
                target_.setIndexName(savedIndex_);
        } catch (const EDatabaseError&) {
            // The order of a window's rows is no reason to fail an import that is done.
        }
    }
    KeyedTarget(const KeyedTarget&) = delete;
    KeyedTarget& operator=(const KeyedTarget&) = delete;

    // Moves to the record whose index field holds the value exactly (letter case included).
    bool find(const QVariant& key)
    {
        if (!ranged_)
            return target_.locate(field_, key);
        // setRange moves to the range's first record already; a first() would read it again.
        target_.setRange({key}, {key});
        const Field* f = target_.fieldByName(field_);
        for (; !target_.eof(); target_.next())
            // A text index may ignore letter case; the value must not.
            if (!IsTextFieldType(f->dataType()) || f->asString() == key.toString())
                return true;
        return false;
    }

private:
    Table& target_;
    QString field_;
    QString savedIndex_;
    QString savedFields_;
    bool ranged_ = false;
};

} // namespace

ImportRun::ImportRun(Table& target, const QString& definitionPath, const QString& dataPath,
    const QString& indexField, ImportRunView view)
    : target_(target)
    , definitionPath_(definitionPath)
    , dataPath_(dataPath)
    , indexField_(indexField)
    , view_(std::move(view))
{
}

void ImportRun::show(const std::function<void(const QString&)>& line, const QString& text) const
{
    if (line)
        line(text);
}

void ImportRun::turn() const
{
    if (view_.processEvents)
        view_.processEvents();
}

void ImportRun::run()
{
    const bool wasOpen = target_.isActive();
    show(view_.stageLine, QStringLiteral("Erzeuge temporäre Tabelle"));
    turn();
    try {
        if (!wasOpen)
            target_.open();
        // Held to the end of the run, so that two imports of one table never mix their rows.
        const ImportTableLock importLock(target_);
        if (!importLock.held()) {
            status_ = kImportFailed;
            ShowErrorBox(importLock.refusalText());
        } else if (!prepareEntries()) {
            ShowErrorBox(QStringLiteral("Temporäre Datei kann nicht erzeugt werden"));
        } else if (readDefinition() && readTitles()) {
            show(view_.stageLine, QStringLiteral("Importiere Daten"));
            turn();
            if (cancelFlag_) {
                ShowErrorBox(kAbortText);
            } else if (load()) {
                target_.disableControls();
                show(view_.stageLine, QStringLiteral("Führe Tabellen zusammen"));
                turn();
                try {
                    if (cancelFlag_)
                        ShowErrorBox(kAbortText);
                    else if (!merge())
                        ShowErrorBox(
                            QStringLiteral("Das Zusammenführen der Datenbanken ist fehlgeschlagen!"));
                } catch (...) {
                    target_.enableControls();
                    throw;
                }
                target_.enableControls();
            }
        }
    } catch (const EDatabaseError& e) {
        status_ = kImportFailed;
        // Records of batches committed before the refusal stay; the one box tells how many.
        ShowRunFailure(QString(), e.message(),
            stored_ > 0 ? QStringLiteral("\r\r") + StoredSoFarText(stored_) : QString());
    }
    rows_ = {};
    try {
        if (target_.state() != dsBrowse && target_.isActive())
            target_.cancel();
        if (!wasOpen)
            target_.close();
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
    }
}

bool ImportRun::prepareEntries()
{
    try {
        fieldDefs_ = target_.fieldDefs();
        if (fieldDefs_.isEmpty() || target_.indexDefs().isEmpty())
            return false;
        entries_.clear();
        for (const TFieldDef& f : std::as_const(fieldDefs_))
            entries_.append({f.name, QString(), f.type, 0, QString()});
        fieldCount_ = int(entries_.size());
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

bool ImportRun::readDefinition()
{
    QStringList lines;
    if (!QFile::exists(definitionPath_) || !ReadExchangeLines(definitionPath_, lines)) {
        ShowErrorBox(
            QStringLiteral("Datei %1\rist nicht vorhanden!\rDer Datenimport muss neu konfiguriert werden.")
                .arg(definitionPath_));
        status_ = kImportFailed;
        return false;
    }
    const ImpDefinition def = ParseImpDefinition(lines);
    for (const ImpEntry& e : def.entries) {
        for (int i = 0; i < fieldCount_; ++i) {
            TImportEntry& entry = entries_[i];
            if (entry.FieldName != e.field)
                continue;
            entry.Source = e.source;
            entry.Column = 0;
            if (entry.Source.startsWith(QLatin1Char('&'))) {
                entry.Source.remove(0, 1);
                if (!entry.Source.isEmpty())
                    entry.Column = -1;
            }
        }
    }
    hasDelimiter_ = def.hasDelimiter;
    delimiter_ = def.delimiter;
    separator_ = def.separator;
    if (!def.dataFile.isEmpty())
        dataPath_ = def.dataFile;
    realDataPath_ = def.dataFile.isEmpty() ? ConfirmDefaultDataFile(definitionPath_, dataPath_, false)
                                           : ConfirmDefinitionDataFile(definitionPath_, dataPath_, false);
    if (realDataPath_.isEmpty()) {
        status_ = kImportFailed;
        return false;
    }
    return true;
}

bool ImportRun::openData(QFile& file, const QString& failedText)
{
    if (OpenWithoutLinks(file, realDataPath_, QIODevice::ReadOnly))
        return true;
    ShowErrorBox(failedText.arg(dataPath_));
    status_ = kImportFailed;
    return false;
}

bool ImportRun::readTitles()
{
    show(view_.topLine, QStringLiteral("Import aus Datei %1").arg(dataPath_));
    QFile file;
    if (!openData(file,
            QStringLiteral("Datei %1\rist nicht vorhanden!\rDer Datenimport kann nicht ausgeführt werden.")))
        return false;
    const QChar delimiter = hasDelimiter_ ? delimiter_ : QChar();
    const QString first = SplitImportRecords(ExchangeTextFromBytes(file.readAll()), delimiter).value(0);
    const QStringList titles = SplitImportLine(first, delimiter, separator_);
    if (titles.isEmpty()) {
        status_ = kImportFailed;
        return false;
    }
    for (int k = 1; k <= titles.size(); ++k) {
        if (k > int(entries_.size()) - 1)
            entries_.append({QString(), QString(), ftAutoInc, 0, QString()});
        const QString& title = titles.at(k - 1);
        for (int i = 0; i < fieldCount_; ++i)
            if (entries_[i].Source == title)
                entries_[i].Column = k;
    }
    return true;
}

void ImportRun::storeFields(const QStringList& values)
{
    for (TImportEntry& e : entries_)
        e.Value.clear();
    const int last = int(entries_.size()) - 1;
    for (int k = 1; k <= values.size() && k <= last; ++k)
        entries_[k].Value = values.at(k - 1);
    QVariant* row = rows_.data() + qsizetype(rowCount_) * importedFields_.size();
    for (int slot = 0; slot < importedFields_.size(); ++slot) {
        const int i = importedFields_.at(slot);
        const TImportEntry& e = entries_[i];
        QString text;
        if (e.Column > 0)
            text = entries_[e.Column].Value;
        else
            text = e.Source.startsWith(QLatin1Char('&')) ? e.Source.mid(1) : e.Source;
        if (text.isEmpty())
            continue;
        const QVariant value = ImportFieldValue(e.DataType, text);
        // Converted as the field stores it, so a value the field refuses stops the load.
        if (value.isValid())
            row[slot] = ToFieldValue(e.DataType, fieldDefs_.at(i).size, value, e.FieldName);
    }
}

bool ImportRun::load()
{
    QFile file;
    if (!openData(file,
            QStringLiteral(
                "Datei %1\rist nicht vorhanden!\rDer Datenimport kann nicht durchgeführt werden.")))
        return false;
    const QChar delimiter = hasDelimiter_ ? delimiter_ : QChar();
    const QStringList lines = SplitImportRecords(ExchangeTextFromBytes(file.readAll()), delimiter);
    file.close();
    importedFields_.clear();
    for (int i = 1; i < fieldCount_; ++i) {
        const TImportEntry& e = entries_[i];
        if (e.DataType != ftAutoInc && e.Column != 0)
            importedFields_.append(i);
    }
    rowCount_ = 0;
    rows_.assign(
        size_t(std::max<qsizetype>(lines.size() - 1, 0)) * size_t(importedFields_.size()), QVariant());
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    for (int n = 1; n < lines.size(); ++n) {
        try {
            if (!lines.at(n).isEmpty())
                storeFields(SplitImportLine(lines.at(n), delimiter, separator_));
            ++rowCount_;
        } catch (const EDatabaseError& e) {
            cancelFlag_ = true;
            show(view_.bottomLine, QStringLiteral("Zeile %1: %2").arg(n + 1).arg(e.message()));
        }
        if (sinceTurn.elapsed() >= 50) {
            turn();
            sinceTurn.restart();
        }
        if (cancelFlag_) {
            status_ = kCancelled;
            break;
        }
    }
    return true;
}

bool ImportRun::merge()
{
    const Field* targetIndex = target_.findField(indexField_);
    if (!targetIndex) {
        ShowErrorBox(QStringLiteral("Das Indexfeld \"%1\" wurde nicht gefunden!").arg(indexField_));
        return false;
    }
    // Where each imported value goes in the target, and which of them is the key (none: no row
    // has one).
    const int stride = int(importedFields_.size());
    QVector<int> position(stride, 0);
    QVector<bool> isText(stride, false);
    int keySlot = -1;
    for (int slot = 0; slot < stride; ++slot) {
        const TImportEntry& e = entries_[importedFields_.at(slot)];
        if (const Field* f = target_.findField(e.FieldName))
            position[slot] = f->index();
        isText[slot] = IsTextFieldType(e.DataType);
        if (importedFields_.at(slot) == targetIndex->index())
            keySlot = slot;
    }
    const int total = rowCount_;
    if (view_.progress)
        view_.progress(total, 0);
    if (!AskYesNo(QStringLiteral(
            "Es wurden %1 Datensätze gefunden.\rSollen diese Sätze in Ihre Datenbank eingefügt "
            "werden?")
                      .arg(total)))
        return false;

    KeyedTarget keyed(target_, indexField_);
    std::shared_ptr<Database> db = target_.database();
    std::unique_ptr<Transaction> batch;
    RecordLockBatch locks(target_);
    const auto commitBatch = [&] {
        if (batch) {
            batch->commit();
            batch.reset();
            stored_ = merged_;
        }
    };
    const QVariant noKey;
    const auto keyOf = [&](int row) -> const QVariant& {
        return keySlot < 0 ? noKey : rows_[size_t(row) * size_t(stride) + size_t(keySlot)];
    };
    const bool textKey = keySlot >= 0 && isText.at(keySlot);
    RefusedRows refused;
    QElapsedTimer batchAge;
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    for (int from = 0; from < total && !cancelFlag_; from += kMergeLockAhead) {
        // What was merged is committed before its records' locks end.
        commitBatch();
        const int to = std::min(total, from + kMergeLockAhead);
        QVariantList keys;
        for (int row = from; row < to; ++row)
            if (!IsEmptyValue(keyOf(row), textKey))
                keys.append(keyOf(row));
        const QVector<qint64> stored = keys.isEmpty()
            ? QVector<qint64>()
            : BulkRows(target_.databaseName(), target_.tableName()).rowIdsWhere(indexField_, keys);
        // Read once under their locks, not once each as the merge comes to them.
        const QHash<qint64, QString> heldElsewhere = locks.relock(stored);
        QVector<qint64> ours;
        ours.reserve(stored.size());
        for (const qint64 rid : stored)
            if (!heldElsewhere.contains(rid))
                ours.append(rid);
        target_.readAhead(ours);
        // When no key of these rows is stored yet, only a key met again among them needs a search.
        const bool noneStored = stored.isEmpty();
        QSet<QString> appended;
        for (int row = from; row < to; ++row) {
            const QVariant& key = keyOf(row);
            if (IsEmptyValue(key, textKey))
                continue;
            const QVariant* values = rows_.data() + size_t(row) * size_t(stride);
            if (!batch) {
                batch = std::make_unique<Transaction>(db);
                batchAge.start();
            }
            // No savepoint per record: its write is one statement, and in import mode the master
            // rules write nothing beside it, so a refused record leaves nothing behind.
            const int before = merged_;
            try {
                bool search = !noneStored;
                if (noneStored) {
                    const qsizetype known = appended.size();
                    appended.insert(key.toString());
                    search = appended.size() == known;
                }
                if (search && keyed.find(key))
                    target_.edit();
                else
                    target_.append();
                for (int slot = 0; slot < stride; ++slot) {
                    if (position[slot] > 0 && !IsEmptyValue(values[slot], isText[slot]))
                        target_.field(position[slot])->setValue(values[slot]);
                }
                target_.post();
                ++merged_;
            } catch (const EAbort&) {
                // A rule of the table refused the record without a message; it is left out.
                if (target_.state() != dsBrowse)
                    target_.cancel();
                refused.add(QString(), key.toString());
            } catch (const EDatabaseError& e) {
                // The failed record's changes are discarded, so the next row starts clean.
                if (target_.state() != dsBrowse)
                    target_.cancel();
                // The batch is undone with a refusal of the file.
                PassOnFileRefusal();
                refused.add(e.message(), key.toString());
            }
            if (batch && batchAge.elapsed() >= kMergeBatchMs)
                commitBatch();
            // The record's line is shown when the window gets its turn; in between nobody sees it.
            if (sinceTurn.elapsed() >= 50) {
                show(view_.bottomLine, RecordLine(before, total, key.toString()));
                if (view_.progress)
                    view_.progress(total, merged_);
                turn();
                sinceTurn.restart();
            }
            if (cancelFlag_) {
                status_ = kCancelled;
                break;
            }
        }
    }
    commitBatch();
    target_.readAhead({});
    locks.release();
    if (view_.progress)
        view_.progress(total, merged_);
    show(view_.bottomLine,
        merged_ == 1 ? QStringLiteral("1 Datensatz übernommen")
                     : QStringLiteral("%1 Datensätze übernommen").arg(merged_));
    notTaken_ = refused.count();
    if (notTaken_ > 0)
        ShowErrorBox(refused.text());
    return true;
}
