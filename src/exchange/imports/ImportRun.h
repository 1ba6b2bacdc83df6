#pragma once

#include "platform/db/values/FieldTypes.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <vector>

class Table;

// One entry of the import array: a field of the target (in field order) or, beyond them, a
// further column of the data file.
struct TImportEntry {
    QString FieldName; // empty in the extra entries
    QString Source;
    TFieldType DataType = ftUnknown; // ftAutoInc marks an entry that is not imported
    int Column = 0; // data-file column (1-based); -1 constant; 0 nothing
    QString Value;
};
using TImportArray = QVector<TImportEntry>;

// What the run shows: the three text lines of its window, the progress bar and a turn of the
// message loop (in which the cancel button may set the cancel flag).
struct ImportRunView {
    std::function<void(const QString&)> topLine;
    std::function<void(const QString&)> stageLine;
    std::function<void(const QString&)> bottomLine;
    std::function<void(int maximum, int position)> progress;
    std::function<void()> processEvents;
};

// The import of a delimited text file into a table of the working database: every data line is
// converted to the target's field types first (a line a field refuses stops the run before the
// target is touched), then the rows are merged into the target by the index field (found:
// updated; else appended; empty values never overwrite). A row the target refuses is left out
// and counted; one box at the end tells how many and why. A refusal of the files midway keeps
// the batches committed before it and says how many records they hold. One import of a table runs at a time
// across workstations (ImportTableLock): another one is refused before its first question.
class ImportRun
{
public:
    ImportRun(Table& target, const QString& definitionPath, const QString& dataPath,
        const QString& indexField, ImportRunView view = {});

    void run();
    void cancel() { cancelFlag_ = true; }
    bool cancelled() const { return cancelFlag_; }
    // "ist beendet", "ist fehlgeschlagen" or "wurde abgebrochen".
    QString status() const { return status_; }
    int merged() const { return merged_; }
    int stored() const { return stored_; } // merged and committed: what a refusal leaves stored
    int notTaken() const { return notTaken_; } // rows the target refused
    const TImportArray& entries() const { return entries_; }

private:
    bool prepareEntries();
    bool readDefinition();
    bool readTitles();
    bool load();
    // The data file opened where it really lies, without following a link.
    bool openData(QFile& file, const QString& failedText);
    bool merge();
    // Converts one line's values into the next row of rows_; throws EDatabaseError when a field
    // refuses a value.
    void storeFields(const QStringList& values);
    void show(const std::function<void(const QString&)>& line, const QString& text) const;
    void turn() const;

    Table& target_;
    QString definitionPath_;
    QString dataPath_;
    QString realDataPath_; // decided on by readDefinition
    QString indexField_;
    ImportRunView view_;
    TImportArray entries_;
    QVector<TFieldDef> fieldDefs_;
    int fieldCount_ = 0;
    // The converted lines: for every line a value (null: none) of each field in importedFields_.
    QVector<int> importedFields_;
    std::vector<QVariant> rows_;
    int rowCount_ = 0;
    bool hasDelimiter_ = true;
    QChar delimiter_ = QLatin1Char('"');
    QChar separator_ = QLatin1Char(';');
    bool cancelFlag_ = false;
    QString status_ = QStringLiteral("ist beendet");
    int merged_ = 0;
    int stored_ = 0;
    int notTaken_ = 0;
};
