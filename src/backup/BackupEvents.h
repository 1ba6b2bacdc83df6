#pragma once

#include <QString>

#include <functional>

// What the container engines tell the window that runs them. Every member may be left empty.
// All calls come from the thread that called the engine, in file order.
struct BackupEvents {
    // Total of the uncompressed sizes; the progress bar runs from 0 to it.
    std::function<void(qint64 total)> start;
    // Running number (from 1), stored name and uncompressed size of the file now handled.
    std::function<void(int number, const QString& name, qint64 size)> fileBegun;
    // Compressed size and "OK", or 0 and "FEHLER".
    std::function<void(qint64 compressedSize, const QString& status)> fileDone;
    // Running total of the uncompressed sizes processed.
    std::function<void(qint64 processed)> progress;
    // Restore only: the comment of the container, before the first file.
    std::function<void(const QString& comment)> comment;
    // Restore only: after a complete restore, the files and their uncompressed total.
    std::function<void(int files, qint64 total)> restored;
    // Called about every 50 ms while a large file is being compressed, so that a window can
    // process its messages.
    std::function<void()> idle;
    // An error text for the user. When empty, an error box is shown.
    std::function<void(const QString& text)> error;
};

// Hands the text to events.error, or shows it as an error box.
void ReportBackupError(const BackupEvents* events, const QString& text);
