#pragma once

#include "platform/db/FieldTypes.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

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

// The import of a delimited text file into a table of the working database: every data line
// becomes a row of a scratch table of this session with the target's structure, then the rows
// are merged into the target by the index field (found: updated; else appended; empty values
// never overwrite).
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
    const TImportArray& entries() const { return entries_; }

private:
    bool prepareTemp(const QString& tempName);
    bool readDefinition();
    bool readTitles();
    bool load(const QString& tempName);
    // The data file opened where it really lies, without following a link.
    bool openData(QFile& file, const QString& failedText);
    bool merge(const QString& tempName);
    void storeFields(Table& temp, const QStringList& values);
    void show(const std::function<void(const QString&)>& line, const QString& text) const;
    void turn() const;

    Table& target_;
    QString definitionPath_;
    QString dataPath_;
    QString realDataPath_; // decided on by readDefinition
    QString indexField_;
    ImportRunView view_;
    TImportArray entries_;
    int fieldCount_ = 0;
    bool hasDelimiter_ = true;
    QChar delimiter_ = QLatin1Char('"');
    QChar separator_ = QLatin1Char(';');
    bool cancelFlag_ = false;
    QString status_ = QStringLiteral("ist beendet");
    int merged_ = 0;
};
