#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <functional>

class QPainter;
class QRect;
class QWidget;

// Shared small services of the document windows: the kinds of documents and their tables, names
// for temporary tables, rich text through the clipboard, the line-text transform of printed
// documents, the manual, grid-cell drawing, the supplier-article picker, the question before
// control reports, the execution intervals and the cost setting of working-time recording.

// The kind of a document (TDocKind) for the document pickers and its tables. Kind + 16 is the same
// kind in the archive database; only the low four bits choose the kind.
enum TDocKind : int {
    DocKindAngebot = 0,
    DocKindAuftrag = 1,
    DocKindRechnung = 2,
    DocKindLieferschein = 3,
    DocKindOPRechnung = 4,
    DocKindGutschrift = 5,
    DocKindRgVorlage = 7,
};
inline constexpr int DocKindArchive = 16;

QString DocKindSelectTitle(int docKind);
QString DocKindDatabase(int docKind); // "TuloDB" or "AblageDB"
QString DocKindKopfTable(int docKind);
QString DocKindSatzTable(int docKind);

// Rich text of a file to the clipboard and back (as "text/rtf"). Errors of file access throw
// EFileError.
bool RtfFileToClipboard(const QString& fileName, QWidget* parent, bool clearFirst);
bool ClipboardToRtfFile(const QString& fileName, QWidget* parent);

// Every "@" becomes two blanks.
QString AtSignsToBlanks(const QString& text);

// The manual under the program folder. Page and file names must be plain names; they are found in
// any letter case. A missing file is reported with the folder it is looked for in.
void ShowHelpPage(const QString& pageName);
void ShowHelpIndex();
void OpenManualPdf(const QString& fileName);
// Opens a file with the desktop's program for it; tests replace the handler. Returns the previous.
using ShellOpenHandler = std::function<bool(const QString& filePath, const QString& parameters)>;
ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);
// What the desktop opens for a target: web and mail addresses as such, anything else as a file.
QUrl ShellTargetUrl(const QString& target);

// A two-pixel frame around a grid cell: yellow when the painter's brush was the highlight blue
// ($FF2020), else navy. And a raised look: white along the top, grey down the right edge.
void DrawGridCellFrame(QPainter& painter, const QRect& cell);
void DrawGridCellRaised(QPainter& painter, const QRect& cell);

// One line per article of the supplier (Liefart.db, A_LieferantID = id) in table order:
// A_LiefArtNo;A_ArtNo;A_Bezeich1;A_EkPreis as money;
void FillLiefArtList(int lieferantId, QStringList& list);
// The supplier-article picker: the chosen article's A_ArtNo, "" when nothing was chosen.
QString PickLiefArt(const QString& searchText, int lieferantId, int left, int top, int width, int height);

// The latest Z_Datum of Zeiterf.DB; invalid when the table is empty.
QDate GetLastZeiterfDate();
// "Jetzt Berichte erstellen?" with the date up to which working times are recorded.
bool AskCreateBerichte();

struct TLuIntervallItem {
    int id = 0; // AI_ID
    int weeks = 0; // AI_Wochen
};
using TLuIntervall = QVector<TLuIntervallItem>;
// Every row of AusfIV.DB in table order; on any error the count is 0.
void LoadAusfIntervalle(TLuIntervall& intervals, int& count);

// Costs are taken from working-time records (F_KostenausZeiterfass, true when null).
extern bool KostenAusZeiterf;
bool LoadKostenAusZeiterfFlag();
