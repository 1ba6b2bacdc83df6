#pragma once

#include <QString>

#include <functional>

class Table;

// What the run shows: the three text lines of its window and a turn of the message loop (in
// which the cancel button may set the cancel flag).
struct ExportRunView {
    std::function<void(const QString&)> topLine;
    std::function<void(const QString&)> stageLine;
    std::function<void(const QString&)> bottomLine;
    std::function<void()> processEvents;
};

// The export of a table's records into a delimited text file by an export definition (".exp").
// The run reads through a cursor of its own on the table (in the table's order, with the filter
// passed in), so windows showing the table keep their rows and filter.
class ExportRun
{
public:
    ExportRun(Table& table, const QString& definitionPath, const QString& dataPath, const QString& filter,
        ExportRunView view = {});

    void run();
    void cancel() { cancelFlag_ = true; }
    // "beendet", "fehlgeschlagen" or "abgebrochen"; only "beendet" is a success.
    QString status() const { return status_; }
    bool succeeded() const { return status_ == QLatin1String("beendet"); }
    int count() const { return count_; }
    QString dataPath() const { return dataPath_; }

private:
    void show(const std::function<void(const QString&)>& line, const QString& text) const;

    Table& table_;
    QString definitionPath_;
    QString dataPath_;
    QString filter_;
    ExportRunView view_;
    bool cancelFlag_ = false;
    QString status_ = QStringLiteral("beendet");
    int count_ = 0;
};
