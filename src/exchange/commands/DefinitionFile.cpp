/*
 * Loads, searches and rewrites definition files as lists of lines. A change of the data file goes
 * through one path: find the SFILE line, replace it in the caller's list, save the whole list,
 * then remember the choice.
 */
#include "exchange/commands/DefinitionFile.h"

#include "core/base/Common.h"
#include "core/base/SmallFiles.h"
#include "exchange/DataFilePolicy.h"
#include "exchange/ExchangeText.h"

#include <QFile>

int FindSfileLine(const QStringList& lines)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).startsWith(QStringLiteral("SFILE")))
            return i;
    return -1;
}

QString SfileLinePath(const QString& line)
{
    // Skips "SFILE=", so "SFILE=/a/b.asc" gives "/a/b.asc"; a line of six characters or fewer
    // gives an empty path.
    return line.mid(6);
}

DefinitionFileLoad LoadDefinitionFile(const QString& path, QStringList& lines)
{
    if (!QFile::exists(path) || !ReadExchangeLines(path, lines) || lines.isEmpty())
        return DefinitionFileLoad::MissingOrEmpty;
    return DefinitionFileLoad::Ok;
}

bool SaveDefinitionFile(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += ExchangeTextToBytes(line) + "\r\n";
    QString error;
    if (WriteFileReplacing(path, bytes, &error))
        return true;
    ShowErrorBox(error);
    return false;
}

bool SetDefinitionDataFile(const QString& definitionPath, QStringList lines, const QString& dataPath)
{
    const int at = FindSfileLine(lines);
    if (at < 0)
        return false;
    lines[at] = QStringLiteral("SFILE=") + dataPath;
    if (!SaveDefinitionFile(definitionPath, lines))
        return false;
    // Remembered only after the save, so a failed write leaves no choice behind that the file does
    // not contain.
    RememberChosenDataFile(definitionPath, dataPath);
    return true;
}
