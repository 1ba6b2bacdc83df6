/*
 * Collects helpers for document windows that share little state with each other. The kind
 * functions all read one table of names; the manual functions all run through openManualFile,
 * which checks the name, then the file, and then calls the replaceable open handler. The clipboard
 * functions move RTF bytes unchanged and build RTF themselves only from plain text. The remaining
 * functions open their own table for the length of a call, and LoadKostenAusZeiterfFlag also
 * leaves its result in a global.
 */
#include "core/documents/DsTools.h"

#include "core/base/Common.h"
#include "core/base/FileError.h"
#include "core/base/Money.h"
#include "core/base/ReplacingFile.h"
#include "core/base/SmallFiles.h"
#include "core/data/RowValues.h"
#include "core/documents/DocumentUiHooks.h"
#include "core/startup/Globals.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QClipboard>
#include <QColor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QRect>
#include <QUrl>

#include <exception>

// Holds true until LoadKostenAusZeiterfFlag has run; a read before that sees this default and not
// the company's setting.
bool KostenAusZeiterf = true;

namespace
{

const QString kRtfMime = QStringLiteral("text/rtf");

struct DocKindInfo {
    const char* title;
    const char* kopf;
    const char* satz;
};

DocKindInfo docKindInfo(int docKind)
{
    // The mask drops the archive bit: 18 (16 + 2) gives 2, the invoice, with the same table names
    // as in the working database. Values without a case, such as 6, also end as invoices.
    switch (docKind & 0x0F) {
    case DocKindAngebot:
        return {"Angebot auswählen", "Angkopf.DB", "AngSatz.DB"};
    case DocKindAuftrag:
        return {"Auftrag auswählen", "Auftkopf.DB", "Auftsatz.DB"};
    case DocKindLieferschein:
        return {"Lieferschein auswählen", "LSkopf.DB", "LSsatz.DB"};
    case DocKindOPRechnung:
        return {"OP-Rechnung auswählen", "OpKopf.DB", "OPSatz.db"};
    case DocKindGutschrift:
        return {"Gutschrift auswählen", "GSkopf.DB", "GSSatz.DB"};
    case DocKindRgVorlage:
        return {"Rechnungsvorlage auswählen", "Rgvkopf.db", "Rgvsatz.db"};
    default:
        return {"Rechnung auswählen", "Rechkopf.DB", "Rechsatz.db"};
    }
}

ShellOpenHandler& shellOpen()
{
    // The built-in handler ignores the parameters; only a handler set through SetShellOpenHandler
    // can use them.
    static ShellOpenHandler handler = [](const QString& filePath, const QString&) {
        return QDesktopServices::openUrl(ShellTargetUrl(filePath));
    };
    return handler;
}

// A name from a caller joined to a folder must not leave it.
bool isPlainName(const QString& name)
{
    // Backslash and colon are refused on every platform, also where they would be ordinary
    // characters of a file name.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char(':'));
}

// The manual's file in its folder; the names the windows give come in mixed letter case, as on the
// file system the manual was written for.
QString manualFilePath(const QString& folder, const QString& name)
{
    // QDir matches name filters without regard to case unless told otherwise, so "index.html"
    // finds "Index.html". With no match the given name is kept, and the caller's message then
    // shows the path that was wanted.
    const QStringList found = QDir(folder).entryList({name}, QDir::Files);
    return QDir(folder).filePath(found.isEmpty() ? name : found.first());
}

void openManualFile(const QString& relativeFolder, const QString& name, const QString& parameters)
{
    if (!isPlainName(name)) {
        ShowErrorBox(QStringLiteral("Zu dieser Funktion gibt es keine Hilfeseite."));
        return;
    }
    // ProgramFolder is joined without a separator, so it has to end with one.
    const QString path = manualFilePath(ProgramFolder + relativeFolder, name);
    if (!QFileInfo(path).isFile())
        ShowErrorBox(FileMissingText(path));
    else if (!shellOpen()(path, parameters))
        ShowErrorBox(QStringLiteral(
            "Die Datei\n%1\nkann nicht angezeigt werden: Es ist kein Programm dafür eingerichtet.")
                         .arg(DisplayPath(path)));
}

} // namespace

QString DocKindSelectTitle(int docKind)
{
    return QString::fromUtf8(docKindInfo(docKind).title);
}

QString DocKindDatabase(int docKind)
{
    // Tests the bit that docKindInfo masks away; database and table name are thus chosen
    // independently from the same value.
    return (docKind & DocKindArchive) ? QStringLiteral("AblageDB") : kTuloDB;
}

QString DocKindKopfTable(int docKind)
{
    return QString::fromLatin1(docKindInfo(docKind).kopf);
}

QString DocKindSatzTable(int docKind)
{
    return QString::fromLatin1(docKindInfo(docKind).satz);
}

bool RtfFileToClipboard(const QString& fileName, QWidget*, bool clearFirst)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Datei %1 kann nicht gelesen werden.").arg(fileName));
    const QByteArray rtf = file.readAll();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clearFirst)
        clipboard->clear();
    // No delete is needed: setMimeData hands the object over to the clipboard.
    auto* mime = new QMimeData;
    mime->setData(kRtfMime, rtf);
    clipboard->setMimeData(mime);
    return true;
}

bool ClipboardToRtfFile(const QString& fileName, QWidget*)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QByteArray rtf;
    // Rich text wins over plain text when the clipboard offers both, so formatting survives the
    // round trip.
    if (mime && mime->hasFormat(kRtfMime)) {
        rtf = mime->data(kRtfMime);
    } else {
        // Plain text becomes a minimal RTF document.
        const QString text = mime ? mime->text() : QString();
        QByteArray body;
        for (const QChar c : text) {
            if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
                body += '\\' + QByteArray(1, char(c.unicode()));
            else if (c == QLatin1Char('\n'))
                body += "\\par\n";
            else if (c == QLatin1Char('\r'))
                continue;
            else if (c.unicode() < 128)
                body += char(c.unicode());
            else
                body += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
        }
        rtf = "{\\rtf1\\ansi\\deff0 " + body + "}";
    }
    // Only the linked-out text is passed on as it is, since it tells the user something specific;
    // other failures get the general message.
    QString errorText;
    if (!WriteFileReplacing(fileName, rtf, &errorText))
        throw EFileError(errorText == FileLinkedOutText(fileName)
                ? errorText
                : QStringLiteral("Datei %1 kann nicht geschrieben werden.").arg(fileName));
    return true;
}

QString AtSignsToBlanks(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('@'), QLatin1String("  "));
    return result;
}

void ShowHelpPage(const QString& pageName)
{
    openManualFile(QStringLiteral("Handbuch/Html/"), pageName, {});
}

void ShowHelpIndex()
{
    openManualFile(QStringLiteral("Handbuch/"), QStringLiteral("Index.html"), {});
}

void OpenManualPdf(const QString& fileName)
{
    openManualFile(QStringLiteral("Handbuch/"), fileName, QStringLiteral("-g24"));
}

// An empty handler must not be set, because openManualFile calls it without a test and an empty
// std::function throws. The returned handler lets a caller restore the former state.
ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler)
{
    ShellOpenHandler previous = shellOpen();
    shellOpen() = std::move(handler);
    return previous;
}

void DrawGridCellFrame(QPainter& painter, const QRect& cell)
{
    // The $ notation is in blue-green-red order, hence red 0x20, green 0x20 and blue 0xFF here.
    // The brush has to be compared before setBrush below replaces it.
    const QColor highlight(0x20, 0x20, 0xFF); // $FF2020
    const QColor colour
        = painter.brush().color() == highlight ? QColor(0xFF, 0xFF, 0x00) : QColor(0x00, 0x00, 0x80);
    painter.save();
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    QRect r = cell;
    // Each pass shrinks r by one pixel on every side: a 20 x 10 cell gets rings of 20 x 10 and 18
    // x 8. A cell one pixel wide reaches width -1 after the first ring and ends the loop.
    for (int ring = 0; ring < 2 && r.width() > 0 && r.height() > 0; ++ring) {
        // One-pixel frame along the inside of r.
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
        r.adjust(1, 1, -1, -1);
    }
    painter.restore();
}

void DrawGridCellRaised(QPainter& painter, const QRect& cell)
{
    painter.save();
    // Both lines leave out the cell's corners; qMax keeps the length from going negative in cells
    // narrower than two pixels.
    painter.fillRect(QRect(cell.left() + 1, cell.top() + 1, qMax(0, cell.width() - 2), 1), Qt::white);
    painter.fillRect(
        QRect(cell.right(), cell.top() + 1, 1, qMax(0, cell.height() - 2)), QColor(0x80, 0x80, 0x80));
    painter.restore();
}

void FillLiefArtList(int lieferantId, QStringList& list)
{
    Table articles(kTuloDB, QStringLiteral("Liefart.db"));
    articles.open();
    // Appends without clearing, which PickLiefArt needs for its heading line. The null test keeps
    // articles without a supplier out of the result even when the id asked for is 0.
    for (articles.first(); !articles.eof(); articles.next()) {
        if (RowValue::IsNull(articles, "A_LieferantID")
            || RowValue::Int(articles, "A_LieferantID") != lieferantId)
            continue;
        list << RowValue::Str(articles, "A_LiefArtNo") + QLatin1Char(';') + RowValue::Str(articles, "A_ArtNo")
                + QLatin1Char(';') + RowValue::Str(articles, "A_Bezeich1") + QLatin1Char(';')
                + MoneyToStr(1, RowValue::Float(articles, "A_EkPreis")) + QLatin1Char(';');
    }
}

QString PickLiefArt(const QString& searchText, int lieferantId, int left, int top, int width, int height)
{
    QStringList list{
        QStringLiteral("Lief.-Art.Nr.:F;Lager-Nr:F;Artikelbezeichnung                :F;EK-Preis  :F;")};
    FillLiefArtList(lieferantId, list);
    // Entry 0 is the column heading, so a size of 1 means that no article was added.
    if (list.size() <= 1) {
        ShowErrorBox(QStringLiteral("Es wurden keine Lieferantenartikel gefunden!"));
        return {};
    }
    int startRow = 1;
    if (!searchText.isEmpty()) {
        const QString upper = searchText.toUpper();
        // Searches the whole line, price included, and stops at the first hit; a match in the
        // third article preselects row 3. Without a match row 1 stays selected.
        for (int i = 1; i < list.size(); ++i) {
            if (list[i].toUpper().contains(upper)) {
                startRow = i;
                break;
            }
        }
    }
    // Result column 1 counts from 0 and is therefore A_ArtNo, not the supplier's own number in
    // column 0.
    return DocumentUi().SelectFromGrid(
        list, QStringLiteral("Lieferanten-Artikel auswählen"), left, startRow, 1, width, height, top);
}

QDate GetLastZeiterfDate()
{
    Table times(kTuloDB, QStringLiteral("Zeiterf.DB"));
    // last() follows this index, so the date returned depends on its order; in another order the
    // last row need not be the latest.
    times.setIndexName(QStringLiteral("I_DatPersObj"));
    times.open();
    if (times.isEmpty())
        return {};
    times.last();
    return RowValue::Date(times, "Z_Datum");
}

bool AskCreateBerichte()
{
    const QDate last = GetLastZeiterfDate();
    QString text = QStringLiteral("Jetzt Berichte erstellen?\r");
    if (last.isValid())
        text += QStringLiteral("Arbeitszeitdaten sind erfasst bis einschließlich %1.")
                    .arg(last.toString(QStringLiteral("dd.MM.yyyy")));
    else
        text += QStringLiteral("Es wurden noch keine Arbeitszeitdaten erfasst!");
    return AskYesNo(text);
}

void LoadAusfIntervalle(TLuIntervall& intervals, int& count)
{
    intervals.clear();
    count = 0;
    // A failure counts as having no intervals. Rows read before it are dropped too, so count and
    // the size of the list agree on every path.
    try {
        Table table(kTuloDB, QStringLiteral("AusfIV.DB"));
        table.open();
        for (table.first(); !table.eof(); table.next())
            intervals.append({RowValue::Int(table, "AI_ID"), RowValue::Int(table, "AI_Wochen")});
        count = int(intervals.size());
    } catch (const std::exception&) {
        intervals.clear();
        count = 0;
    }
}

// An empty company table gives true. If opening or reading throws, the global keeps its former
// value.
bool LoadKostenAusZeiterfFlag()
{
    Table firmen(kTuloDB, QStringLiteral("Firmen"));
    firmen.open();
    bool flag = true;
    if (!firmen.isEmpty()) {
        firmen.first();
        flag = RowValue::Bool(firmen, "F_KostenausZeiterfass", true);
    }
    KostenAusZeiterf = flag;
    return flag;
}

QUrl ShellTargetUrl(const QString& target)
{
    // Schemes are compared in lower case, but the address is built from t so that its path keeps
    // its letter case. Only the listed schemes count, so the colon of a drive letter does not turn
    // a file path into a web address.
    const QString t = target.trimmed();
    const QString lower = t.toLower();
    for (const char* scheme : {"http://", "https://", "mailto:", "ftp://"}) {
        if (lower.startsWith(QLatin1String(scheme)))
            return QUrl(t);
    }
    if (lower.startsWith(QLatin1String("www.")))
        return QUrl(QStringLiteral("http://") + t);
    return QUrl::fromLocalFile(t);
}
