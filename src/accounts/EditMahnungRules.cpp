/*
 * Finds the letter files, decides whether a letter may be written, stores the dunning level and
 * builds the row that is shown and printed. A letter takes three steps in fixed order:
 * CreateMahnTable, FillMahnTable, LoadMahnLetterIntoTable. The last one reads the placeholder
 * values back from the row the second one posted, so it cannot run on an empty table.
 * StoreMahnLevel is separate and writes to the item itself. Refusals and unreadable files are
 * thrown as exceptions with a text for the user.
 */
#include "accounts/EditMahnungRules.h"

#include "accounts/OpostenRules.h"
#include "core/base/FileError.h"
#include "core/base/Money.h"
#include "core/base/SmallFiles.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DataTool.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/FieldTypes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <algorithm>

namespace
{

using RowValue::Float;
using RowValue::Int;
using RowValue::Str;

TDateTime MahnDateOrToday(const Table& row, const char* field)
{
    const QDate d = RowValue::Date(row, field);
    return DateValueFromDate(d.isValid() ? d : QDate::currentDate());
}

} // namespace

QString MahnTemplateFile(int level)
{
    const int used = std::clamp(level, 1, 3);
    return QDir(MandantWordPath).filePath(QStringLiteral("Mahnung%1.rtf").arg(used));
}

QString SafeDocumentFileStem(const QString& documentNr)
{
    QString stem;
    // The ranges are plain ASCII on purpose of the rule: umlauts and other Unicode letters are
    // dropped as well. "R/12-7*" becomes "R12-7".
    for (const QChar c : documentNr)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('-')
            || c == QLatin1Char('_'))
            stem.append(c);
    return stem;
}

QString SavedMahnungFile(const QString& rgNr, int level)
{
    // Number and level follow each other without a separator: number "1234" at level 2 gives
    // "Mng12342.rtf".
    return QDir(MandantWordPath)
        .filePath(QStringLiteral("Mng") + SafeDocumentFileStem(rgNr) + QString::number(level)
            + QStringLiteral(".rtf"));
}

QString MahnBlockText(TDataModule1& dm, const Table& item)
{
    // A settled item is answered first, without looking up the customer.
    if (RowValue::Bool(item, "O_Erledigt"))
        return kMahnSettledText;
    const int kundenNr = Int(item, "R_KundenNr");
    // Customer number 0 skips the lookup, so an item without a customer is not blocked here.
    if (kundenNr != 0 && dm.GetKundenMahnsperre(kundenNr))
        return kMahnsperreText;
    return {};
}

int ChangedMahnLevel(int level, int delta)
{
    // There is no upper limit: 3 and +1 give 4, while 0 and -1 stay at 0.
    return std::max(0, level + delta);
}

void StoreMahnLevel(Table& item, int shownLevel, int level, bool forLetter)
{
    // The right is checked before the row is locked, so this refusal leaves the item as it was.
    if (!CanChange(kOpostenRight))
        throw EDatabaseError(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
    if (item.state() == dsBrowse)
        item.edit(); // the row as stored now, under its lock
    QString refusal;
    // Guards against a lost change. Two workstations show level 1 and both raise it: the first
    // stores 2, the second still passes shownLevel 1, finds 2 in the row and is refused.
    if (Int(item, "O_Mahnungen") != shownLevel)
        refusal = kMahnLevelChangedText;
    else if (forLetter && RowValue::Bool(item, "O_Erledigt"))
        refusal = kMahnSettledMeanwhileText;
    if (!refusal.isEmpty()) {
        // Leaves edit mode before throwing; otherwise the caller would be left with a row still
        // being edited.
        item.cancel();
        throw EDatabaseError(refusal);
    }
    RowValue::SetInt(item, "O_Mahnungen", std::max(0, level));
    item.post();
}

void CreateMahnTable(const QString& tableName)
{
    // R_ID and R_Nr, which the later steps use, are not added below, so the shared definition has
    // to bring them. The added names matter: FillMahnTable copies by name, and a field named
    // differently from the item's would stay empty.
    TTableDef def = DocumentScratchTableDef(tableName);
    const auto add = [&def](const char* name, TFieldType type, int size = 0) {
        def.fields.append({QLatin1String(name), type, size});
    };
    for (const char* f : {"R_KMatch", "R_Kname1", "R_Kname2", "R_Kname3"})
        add(f, ftString, 40);
    add("R_KPlz", ftString, 6);
    add("R_KOrt", ftString, 30);
    add("R_KStrasse", ftString, 40);
    add("R_ObjektNr", ftInteger);
    for (const char* f : {"R_OMatch", "R_OName1", "R_OName2", "R_OName3"})
        add(f, ftString, 40);
    add("R_OPlz", ftString, 6);
    add("R_OOrt", ftString, 30);
    add("R_OStrasse", ftString, 40);
    add("R_OFax", ftString, 20);
    add("R_DatumDruck", ftDate);
    for (const char* f : {"R_Netto", "R_Brutto", "R_Mwst", "R_Mwst1", "R_Mwst2"})
        add(f, ftCurrency);
    add("R_ZahlBed", ftString, 160);
    add("R_ZahlBedSkonto", ftFloat);
    add("R_ZahlBedSkonto2", ftFloat);
    for (const char* f : {"R_ZahlBedTage", "R_ZahlBedTage2", "R_ZahlBedNettoTage"})
        add(f, ftSmallint);
    add("R_FaelligDatum", ftDate);
    add("O_ZahlSumme", ftCurrency);
    add("O_OffenSumme", ftCurrency);
    add("O_Mahnungen", ftSmallint);
    add("R_KAnrede", ftString, 40);
    add("R_Betreuer", ftString, 40);
    add("R_Text", ftFmtMemo, 240);
    Session::instance().database(kTuloDB)->createTable(def);
}

void FillMahnTable(TDataModule1& dm, const QString& tableName, const Table& item)
{
    Table row(kTuloDB, tableName);
    row.open();
    row.append();
    // The copy loop skips R_ID, so the item's own id does not replace this 1.
    RowValue::SetInt(row, "R_ID", 1);
    for (Field* target : row.fields()) {
        const QString name = target->fieldName();
        if (name.compare(QLatin1String("R_ID"), Qt::CaseInsensitive) == 0)
            continue;
        const QVariant v = RowValue::Value(item, name);
        // Null and empty values are not written; such a field keeps what append() gave it.
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            continue;
        target->setValue(v);
    }
    QString anrede;
    dm.GetKundenBriefAnrede(Int(item, "R_KundenNr"), anrede);
    RowValue::SetStr(row, "R_KAnrede", anrede);
    Table objekt(kTuloDB, QStringLiteral("Objekte.DB"));
    // When no object has the number, the fax is stored as an empty text and the letter is still
    // made.
    const bool found = OpenFirstStoredRow(objekt, {QStringLiteral("O_Nr")}, {Int(item, "R_ObjektNr")});
    RowValue::SetStr(row, "R_OFax", found ? Str(objekt, "O_Fax") : QString());
    // Has to follow the loop, which would have copied an R_Text of the item into the letter.
    RowValue::Clear(row, "R_Text");
    row.post();
}

TMahnValues MahnValuesOf(const Table& row)
{
    TMahnValues v;
    v.tage1 = Int(row, "R_ZahlBedTage");
    v.tage2 = Int(row, "R_ZahlBedTage2");
    v.tageNetto = Int(row, "R_ZahlBedNettoTage");
    v.rgDatum = MahnDateOrToday(row, "R_DatumDruck");
    v.faellDatum = MahnDateOrToday(row, "R_FaelligDatum");
    // The amounts are rounded as money, the two skonto values go through as stored. The open rest
    // is the stored O_OffenSumme, not a difference worked out here.
    v.rgBetrag = RoundMoney(Float(row, "R_Brutto"));
    v.zahlungen = RoundMoney(Float(row, "O_ZahlSumme"));
    v.restBetrag = RoundMoney(Float(row, "O_OffenSumme"));
    v.skonto1 = Float(row, "R_ZahlBedSkonto");
    v.skonto2 = Float(row, "R_ZahlBedSkonto2");
    v.rgNo = Str(row, "R_Nr");
    v.zahlBed = Str(row, "R_ZahlBed");
    return v;
}

QByteArray LoadMahnLetter(const QString& savedFile, const QString& templateFile)
{
    const QString path = QFile::exists(savedFile) ? savedFile : templateFile;
    // The saved letter is chosen only when it exists, so a file missing at this point is normally
    // the template, and the message names it as such.
    if (!QFileInfo::exists(path))
        throw EFileError(FileMissingText(path, QStringLiteral("Die Mahnbrief-Vorlage")));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EFileError(FileNotReadableText(path));
    return f.readAll();
}

bool LoadMahnLetterIntoTable(
    const QString& tableName, const QString& savedFile, const QString& templateFile, QString* error)
{
    // The file is read before the table is touched, so a missing file leaves the row unchanged.
    QByteArray rtf = LoadMahnLetter(savedFile, templateFile);
    Table row(kTuloDB, tableName);
    row.open();
    row.first();
    const TMahnValues values = MahnValuesOf(row);
    // The placeholders are filled in a saved letter just as in a template. On failure the row has
    // not been edited yet and R_Text stays empty.
    if (!ExpandRtf(
            rtf, [&values](QTextDocument& d) { ExpandMahnDocument(d, values); }, error))
        return false;
    row.edit();
    // Latin-1 maps each byte to exactly one character, so no byte of the RTF is lost or merged.
    RowValue::SetStr(row, "R_Text", QString::fromLatin1(rtf));
    row.post();
    return true;
}
