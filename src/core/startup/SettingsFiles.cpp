/*
 * Fills program-wide globals from small text files in ProgramFolder and keeps marker files whose
 * mere existence is the information. The font and VAT loaders set their default before they read,
 * so an early return still leaves a usable value. The paths are built by plain concatenation, so
 * ProgramFolder and SoundsPath must be set, with their trailing separator, before these functions
 * run.
 */
#include "core/startup/SettingsFiles.h"

#include "core/base/Common.h"
#include "core/base/SmallFiles.h"
#include "core/data/MwstLookup.h"
#include "core/startup/Globals.h"

#include <QFile>
#include <QFont>
#include <QStringList>

namespace
{

constexpr int maxTabStops = 32;
constexpr int partoptTextLength = 10;

QString rgvMarkerPath(int mandantNr)
{
    return ProgramFolder + QLatin1String("RgvCnvrt.") + IntToStrZero(mandantNr, 3);
}

} // namespace

void LoadPartopt()
{
    QStringList lines;
    if (ReadSettingsLines(ProgramFolder + QLatin1String("Partopt.txt"), lines) != SmallFileRead::Ok
        || lines.isEmpty() || lines.first().isEmpty())
        return;
    QString line = lines.first();
    // The loop takes a field up to its semicolon, so the last one needs a semicolon too: "A;B"
    // without it would fill one text and stop.
    if (!line.endsWith(QLatin1Char(';')))
        line += QLatin1Char(';');
    for (QString& text : PartoptTexts) {
        const qsizetype end = line.indexOf(QLatin1Char(';'));
        // With fewer fields than texts, the remaining texts keep the values they had.
        if (end < 0)
            break;
        QString field = line.left(end);
        line.remove(0, end + 1);
        // Quotes go before the cut, so they do not use up any of the ten characters.
        field.remove(QLatin1Char('"'));
        text = field.left(partoptTextLength);
    }
}

void LoadTabStops()
{
    TabStops.clear();
    QStringList lines;
    if (ReadSettingsLines(ProgramFolder + QLatin1String("Tabstop.dat"), lines) != SmallFileRead::Ok)
        return;
    int previous = 0;
    for (const QString& line : lines) {
        if (TabStops.size() >= maxTabStops)
            break;
        const int value = StrToIntZero(line);
        // A skipped line leaves previous alone and takes no place in the list.
        if (value == 0)
            continue;
        // Positions are pushed right to keep the distance: 5, 12, 40 become 10, 20, 40. A negative
        // value also ends up at previous + 10.
        const int stop = qMax(value, previous + 10);
        TabStops.append(stop);
        previous = stop;
    }
}

void LoadDefaultFont()
{
    // Created before the file is read, so DefaultFont is set on each way out.
    DefaultFont = std::make_unique<QFont>(QStringLiteral("Arial"), 10);
    QStringList lines;
    if (ReadSettingsLines(ProgramFolder + QLatin1String("Deffont.txt"), lines) != SmallFileRead::Ok)
        return;
    // A first line that names no font keeps Arial: an empty name would let the platform choose.
    if (lines.size() >= 1 && !lines[0].trimmed().isEmpty())
        DefaultFont->setFamily(lines[0]);
    if (lines.size() >= 2) {
        const int size = StrToIntZero(lines[1]);
        if (size > 5)
            DefaultFont->setPointSize(size);
    }
}

void LoadDefaultMwstSatz()
{
    DefaultMwstSatz = InitialDefaultMwstSatz;
    QStringList lines;
    if (ReadSettingsLines(ProgramFolder + QLatin1String("DefMwst.txt"), lines) != SmallFileRead::Ok
        || lines.isEmpty())
        return;
    bool ok = false;
    const double satz = QString(lines[0]).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // 0 is a valid rate; 100 and above leave the default.
    if (ok && satz >= 0 && satz < 100)
        DefaultMwstSatz = satz;
}

void LoadNoEmptyRgFlag()
{
    NoEmptyRgFlag = QFile::exists(ProgramFolder + QLatin1String("NoEmptyRg.txt"));
}

bool IsRgvConverted(int mandantNr)
{
    return QFile::exists(rgvMarkerPath(mandantNr));
}

bool SetRgvConverted(int mandantNr)
{
    QString error;
    // The marker has no content because IsRgvConverted tests for existence alone.
    if (WriteFileReplacing(rgvMarkerPath(mandantNr), QByteArray(), &error))
        return true;
    ShowErrorBox(error);
    return false;
}

QString SoundFileName(int soundNr)
{
    switch (soundNr) {
    case 1:
        return SoundsPath + QLatin1String("notify.wav");
    case 2:
        return SoundsPath + QLatin1String("chimes.wav");
    case 3:
        return SoundsPath + QLatin1String("chord.wav");
    default:
        return SoundsPath + QLatin1String("Ding.wav");
    }
}

bool SoundFileAvailable(int soundNr)
{
    // With an empty SoundsPath the name would be relative, and a file in the working directory
    // would count.
    return !SoundsPath.isEmpty() && QFile::exists(SoundFileName(soundNr));
}

void InitRubrikKostart(const QList<QPair<int, int>>& kostartRows)
{
    // 0 doubles as "not set yet", which lets the first row win: (1,5), (1,9), (4,2) give {5, 0,
    // 0}.
    RubrikKostart = {0, 0, 0};
    for (const auto& [rubrikNr, kostartNr] : kostartRows) {
        if (rubrikNr >= 1 && rubrikNr <= 3 && RubrikKostart[rubrikNr - 1] == 0)
            RubrikKostart[rubrikNr - 1] = kostartNr;
    }
}
