/*
 * Connects the import and export menu handlers to their actions. Static rows describe the master
 * data and invoice commands, and RegisterExchangeCommands turns each row into three handlers: run,
 * choose the data file or folder, and edit the definitions. A run checks the rights first, then
 * offers a backup and hands over to RunImport or RunExport. The path commands change only the
 * SFILE line of the definition file. Dialogs for files, folders, months and print forms go through
 * the replaceable hooks of ExchangeDialogs.
 */
#include "exchange/commands/ExchangeCommands.h"

#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/PackedDate.h"
#include "core/base/Syslog.h"
#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/Rights.h"
#include "exchange/ExchangeRights.h"
#include "exchange/commands/DefinitionFile.h"
#include "exchange/commands/EditExport.h"
#include "exchange/exports/ExecExport.h"
#include "exchange/exports/InvoiceExportTable.h"
#include "exchange/general/Export.h"
#include "exchange/imports/ExecImport.h"
#include "exchange/imports/ImportLock.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/SelForm.h"
#include "shell/dialogs/SelectMonat.h"
#include "shell/main/MenuRegistry.h"
#include "shell/main/Tulomain.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPoint>

namespace
{

// The function numbers handed to the rights checks; each import or export is checked against the
// function of its own data, besides the general import/export right.
constexpr TRightFunction kArtikelFunction = 1;
constexpr TRightFunction kKundenFunction = 2;
constexpr TRightFunction kPersonalFunction = 6;
constexpr TRightFunction kTaetigFunction = 8;
constexpr TRightFunction kLieferantFunction = 9;
constexpr TRightFunction kObjektFunction = 10;
constexpr TRightFunction kRechnungFunction = 24;
constexpr TRightFunction kZeiterfFunction = 29;
constexpr TRightFunction kAdressFunction = 62;

// A table of the data module, read when the command runs.
using TableOf = Table* TDataModule1::*;

// The rows are static and hold only a member pointer, which is resolved here against the current
// DataModule1. The result is null without a data module, so callers must expect that.
Table* ModuleTable(TableOf table)
{
    return DataModule1 ? DataModule1->*table : nullptr;
}

// The object is the stem of the handler names: "KundenASCII" leads to "KundenASCII1Click",
// "KundenASCIIPfadeinstellen1Click" and "KundenASCIIDefinitionenbearbeiten1Click". A changed stem
// therefore cuts the row off from its menu items.
struct ImportRow {
    const char* object;
    TableOf table;
    const char* definition;
    const char* data;
    const char* indexField;
    const char* title;
    // Ends in a blank because OfferBackup appends today's date directly.
    const char* backupLabel;
    TRightFunction function;
};

// The registered handlers keep references to these rows, so the array must live as long as the
// program runs.
const ImportRow kImports[] = {
    {"KundenASCII", &TDataModule1::TabKunden, "Kunden.imp", "Kunden.asc", "K_Nr", "Datenimport : Kundendaten",
        "Autosicherung vor Import der Kundendaten am ", kKundenFunction},
    {"ObjektASCII", &TDataModule1::TabObjekt, "ObjImp.imp", "Objekt.asc", "O_Nr", "Datenimport : Objektdaten",
        "Autosicherung vor Import der Objektdaten am ", kObjektFunction},
    {"LeistungASCII", &TDataModule1::TabTaetig, "TaetImp.imp", "Taetig.asc", "T_Nr",
        "Datenimport : Leistungsdaten", "Autosicherung vor Import der Leistungsdaten am ", kTaetigFunction},
    {"PersonalASCII", &TDataModule1::TabPersonal, "Personal.imp", "Personal.asc", "P_Nr",
        "Datenimport : Personaldaten", "Autosicherung vor Import der Personaldaten am ", kPersonalFunction},
    {"AdressenASCII", &TDataModule1::TabAdress, "Adress.imp", "Adress.asc", "A_Nr",
        "Datenimport : Adressdaten", "Autosicherung vor Import der Adressdaten am ", kAdressFunction},
    {"ArtikelASCII", &TDataModule1::TabArtikel, "Artikel.imp", "Artikel.asc", "A_ArtNo",
        "Datenimport : Artikeldaten", "Autosicherung vor Import der Kundendaten am ", kArtikelFunction},
};

// Like ImportRow, but with a filter, an optional log text and a separate file name for the folder
// command, which may differ from data: the customer export has "Kunden.out" in one and
// "Kunden.txt" in the other.
struct ExportRow {
    const char* object;
    TableOf table;
    const char* definition;
    const char* data;
    const char* filter; // nullptr: the customer table's filter
    const char* title;
    const char* backupLabel;
    const char* logText; // nullptr: not logged
    const char* folderFile; // the file name the folder command writes
    TRightFunction function;
};

const ExportRow kExports[] = {
    {"KundenExport", &TDataModule1::TabKunden, "Kunden.exp", "Kunden.out", nullptr,
        "Datenexport : Kundendaten", "Autosicherung vor Export der Kundendaten am ", nullptr, "Kunden.txt",
        kKundenFunction},
    {"DebitorenexportKHKFibu", &TDataModule1::TabKunden, "DebitKHK.exp", "Opdebit.dif", "K_FibuKonto>0",
        "Datenexport : Debitoren -> KHK-Fibu", "Autosicherung vor Debitoren-Export am ",
        "Debitorenexport KHK", "Opdebit.dif", kKundenFunction},
    {"DebitorenexportLexwareFibu", &TDataModule1::TabKunden, "DebitLex.exp", "DebitLex.txt", "K_FibuKonto>0",
        "Datenexport : Debitoren -> Lexware-Fibu", "Autosicherung vor Debitoren-Export am ",
        "Debitorenexport Lexware", "DebitLex.txt", kKundenFunction},
    {"KreditorenexportLexwareFibu", &TDataModule1::TabLieferant, "KreditLex.exp", "kreditLex.txt",
        "K_FibuKonto>0", "Datenexport : Debitoren -> Lexware-Fibu", "Autosicherung vor Kreditoren-Export am ",
        "Kreditorenexport Lexware", "kreditLex.txt", kLieferantFunction},
    {"PersonaldatenLexwareLohnGehalt", &TDataModule1::TabPersonal, "Perslex.exp", "Perslext.txt", "",
        "Datenexport : Personaldaten -> Lexware-Lohn", "Autosicherung vor Kreditoren-Export am ",
        "Personaldatenexport Lexware", "Perslext.txt", kPersonalFunction},
};

struct InvoiceRow {
    const char* object;
    const char* definition;
    const char* data;
    const char* title;
    const char* logWord;
};

// The order is fixed: RunInvoiceExport and RegisterExchangeCommands both take index 0 for Khk and
// index 1 for Lexware.
const InvoiceRow kInvoiceExports[] = {
    {"RechnungsexportKHKFibu", "RechKHK.exp", "Export.dif", "Rechnungsexport an KHK-Classic Line 2000",
        "Fibuexport KHK"},
    {"RechnungsexportLexwareFibu", "RechLex.exp", "RechLex.txt", "Rechnungsexport an Lexware-Fibu",
        "Fibuexport Lex"},
};

// Shared by the three payroll commands, which have no row of their own and are registered one by
// one.
const char* const kPayrollDefinition = "Lohnlex.exp";

QString Text(const char* s)
{
    return QString::fromUtf8(s);
}

// Without a main window the offsets that callers add count from the screen's origin.
QPoint MainCorner()
{
    return F_TuloMain ? F_TuloMain->frameGeometry().topLeft() : QPoint(0, 0);
}

// The left edge of the main window, directly below it.
QPoint BelowMain()
{
    // QRect's bottom is the last row inside the frame: a frame at 100 with height 50 ends at 149,
    // so 150 is the first row below it. Without a main window, (-1, -1) tells EditDefinitionFile
    // not to place the editor.
    return F_TuloMain ? QPoint(F_TuloMain->frameGeometry().left(), F_TuloMain->frameGeometry().bottom() + 1)
                      : QPoint(-1, -1);
}

// Declining skips only the backup; the calling command goes on after either answer.
void OfferBackup(const char* question, const char* label)
{
    if (AskYesNo(Text(question)))
        BackupDatabases(0, Text(label) + TodayText());
}

const char* const kImportQuestion
    = "Sie sollten vor dem Datenimport eine Datensicherung vornehmen!\rMöchten Sie jetzt die Daten sichern?";
const char* const kExportQuestion
    = "Sie sollten vor dem Datenexport eine Datensicherung vornehmen!\rMöchten Sie jetzt die Daten sichern?";

// Import writes master data: the menu's right and the create and change rights of the data's
// own function.
bool MayImport(TRightFunction function)
{
    // The general right is asked first, and a refusal ends the chain before the create right is
    // looked at.
    if (!CheckFunctionRight(kImportExportRight) || !CheckCreateRight(function))
        return false;
    // CanChange only answers the question here, so the notice is shown by this function.
    if (!CanChange(function)) {
        ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        return false;
    }
    return true;
}

// Gates the table exports directly and the monthly exports through AskExportMonth, in each case
// before a dialog or a backup question appears.
bool MayExport(TRightFunction function)
{
    return CheckFunctionRight(kImportExportRight) && CheckExportRight(function);
}

// With the export rights, the month of an export, proposed as the current one.
bool AskExportMonth(TRightFunction function, const QString& label, int& month, int& year)
{
    if (!MayExport(function))
        return false;
    // The current month is stored before the dialog opens, so month and year are filled even after
    // a cancel; callers must go by the result.
    const QDate today = QDate::currentDate();
    month = today.month();
    year = today.year();
    return ExchangeDialogs().selectMonthYear(month, year, label);
}

// Goes from the rights to the table, the lock, the backup offer and the import; each of the first
// three can end the command before the user is asked about a backup.
void RunImportCommand(const ImportRow& row)
{
    if (!MayImport(row.function))
        return;
    Table* table = ModuleTable(row.table);
    if (!table)
        return;
    // Another workstation's import of the table is told before the backup is offered.
    const ImportTableLock importLock(*table);
    // The lock object lives until the function returns, so the table stays reserved during the
    // backup and the whole import.
    if (!importLock.held()) {
        ShowErrorBox(importLock.refusalText());
        return;
    }
    OfferBackup(kImportQuestion, row.backupLabel);
    RunImport(table, Text(row.title), Text(row.definition), Text(row.indexField), Text(row.data));
}

// Needs no table lock, unlike the import. A null table is passed on, and RunExport then returns
// false without opening a window.
void RunExportCommand(const ExportRow& row)
{
    if (!MayExport(row.function))
        return;
    OfferBackup(kExportQuestion, row.backupLabel);
    Table* table = ModuleTable(row.table);
    // A null filter takes over the filter now set on the row's table, while an empty string in the
    // row passes an empty filter. The two must not be exchanged.
    const QString filter = row.filter ? Text(row.filter) : (table ? table->filter() : QString());
    if (row.logText)
        WriteSyslog(Text(row.logText) + QStringLiteral(" in"));
    // Exports with a log text open 400 to the right of the main window's corner, the others 200;
    // both open 200 below it.
    const QPoint corner = MainCorner() + (row.logText ? QPoint(400, 200) : QPoint(200, 200));
    // RunExport takes top before left, so y comes before x.
    RunExport(table, Text(row.title), Text(row.definition), corner.y(), corner.x(), filter, Text(row.data));
    if (row.logText)
        WriteSyslog(Text(row.logText) + QStringLiteral(" out"));
}

// The payroll export follows the pattern of RunExportCommand, but its filter is built from the
// month the user picks.
void RunPayrollExport()
{
    int month = 0;
    int year = 0;
    if (!AskExportMonth(kZeiterfFunction, QStringLiteral("Lohndaten übergeben für Monat:"), month, year))
        return;
    // March 2024 gives "ZS_Monat=3 AND ZS_Jahr=2024".
    const QString filter = QStringLiteral("ZS_Monat=%1 AND ZS_Jahr=%2").arg(month).arg(year);
    OfferBackup(kExportQuestion, "Autosicherung vor Kreditoren-Export am ");
    WriteSyslog(QStringLiteral("Lohndatenexport Lexware in"));
    const QPoint corner = MainCorner() + QPoint(400, 200);
    RunExport(ModuleTable(&TDataModule1::TabZeitsumme),
        QStringLiteral("Datenexport : Lohndaten -> Lexware-Lohn"), Text(kPayrollDefinition), corner.y(),
        corner.x(), filter, QStringLiteral("Lohnlext.txt"));
    WriteSyslog(QStringLiteral("Lohndatenexport Lexware out"));
}

// Holds the questions to the user that come before the export; the export itself is in
// RunInvoiceExport, which can be called with a known month and without these checks.
void RunInvoiceExportCommand(InvoiceExportKind kind)
{
    int month = 0;
    int year = 0;
    if (!AskExportMonth(kRechnungFunction, QStringLiteral("Fibudaten übergeben für Monat:"), month, year))
        return;
    OfferBackup(kExportQuestion, "Autosicherung vor Fibu-Export am ");
    RunInvoiceExport(kind, month, year);
}

// The definition file with the line of its data file; false, after the message naming what must
// be configured anew ("Datenimport", "Datenexport"), when the file is missing.
bool LoadDataFileLine(const char* definition, const QString& what, QString& path, QStringList& lines, int& at)
{
    if (!CheckFunctionRight(kImportExportRight))
        return false;
    path = MandantImexPath + Text(definition);
    if (LoadDefinitionFile(path, lines) != DefinitionFileLoad::Ok) {
        ShowErrorBox(QStringLiteral("Datei %1\rist nicht vorhanden!\rDer %2 muss neu konfiguriert werden.")
                         .arg(path, what));
        return false;
    }
    // Without an SFILE line the index is -1 and the result false, with no message from here. On
    // true, path, lines and at are all set and at is a valid index.
    at = FindSfileLine(lines);
    return at >= 0;
}

void ChooseImportFile(const char* definition)
{
    QString path;
    QStringList lines;
    int at = -1;
    if (!LoadDataFileLine(definition, QStringLiteral("Datenimport"), path, lines, at))
        return;
    // The path now in the definition file is the dialog's proposal; a cancelled dialog returns an
    // empty string and leaves the file untouched.
    const QString chosen = ExchangeDialogs().chooseFile(SfileLinePath(lines.at(at)));
    if (!chosen.isEmpty())
        SetDefinitionDataFile(path, lines, chosen);
}

// The user picks only the folder; the file name comes from the command. Choosing "/data" for
// "Kunden.txt" stores "/data/Kunden.txt".
void ChooseExportFolder(const char* definition, const char* fileName)
{
    QString path;
    QStringList lines;
    int at = -1;
    if (!LoadDataFileLine(definition, QStringLiteral("Datenexport"), path, lines, at))
        return;
    const QString current = QFileInfo(TrimText(SfileLinePath(lines.at(at)))).absolutePath();
    // The dialog starts in the folder of the present path if that still exists, otherwise in the
    // program folder. The empty path needs its own test, because QDir takes an empty path as the
    // working directory, which would pass as existing.
    const QString start = !TrimText(SfileLinePath(lines.at(at))).isEmpty() && QDir(current).exists()
        ? current
        : ProgramFolder;
    const QString folder = ExchangeDialogs().chooseFolder(start);
    if (!folder.isEmpty())
        SetDefinitionDataFile(path, lines, QDir(folder).filePath(Text(fileName)));
}

// The editor normally opens just below the main window; with lower set it opens over it, 64 below
// its top left corner.
void EditDefinitions(const char* definition, bool lower = false)
{
    if (!CheckFunctionRight(kImportExportRight))
        return;
    QPoint at = BelowMain();
    if (lower && F_TuloMain)
        at = F_TuloMain->frameGeometry().topLeft() + QPoint(0, 64);
    EditDefinitionFile(MandantImexPath + Text(definition), at.x(), at.y());
}

// Adds the "Click" with which the menu registry's handler names end here, so callers pass
// "KundenASCII1" and the like.
void Register(const QString& handler, std::function<void()> action)
{
    RegisterMenuAction(handler + QStringLiteral("Click"), std::move(action));
}

} // namespace

// The hooks are built on the first call and returned by reference, so a replaced hook stays in
// force for later commands.
ExchangeDialogHooks& ExchangeDialogs()
{
    static ExchangeDialogHooks hooks{
        [](const QString& proposed) { return QFileDialog::getOpenFileName(F_TuloMain, QString(), proposed); },
        [](const QString& start) { return QFileDialog::getExistingDirectory(F_TuloMain, QString(), start); },
        [](int& month, int& year, const QString& label) {
            // The choice runs from two years back to two years ahead: in 2024 from 2022 to 2026.
            const int thisYear = QDate::currentDate().year();
            return SelectMonthYear(month, year, thisYear - 2, thisYear + 2, label);
        },
        [](int formType, int left, int top) { return SelectPrintForm(formType, 0, left, top); },
    };
    return hooks;
}

// Fills a scratch table with the month's invoices, offers the journal, exports the table and,
// after success, passes the user's answer to FinishInvoiceExport, a No included. Database errors
// end in a message box and false. The month must be 1 to 12, since the date range is built from it
// directly.
bool RunInvoiceExport(InvoiceExportKind kind, int month, int year)
{
    const InvoiceRow& row = kInvoiceExports[kind == InvoiceExportKind::Khk ? 0 : 1];
    const QDate from(year, month, 1);
    // The first of the next month less one day is the last day of any month: for February 2024, 1
    // March less one day gives 29 February.
    const QDate to = from.addMonths(1).addDays(-1);
    try {
        // Declared outside the inner try for two reasons: the scratch table must outlast the
        // export, and the handler can see from a null pointer that creating it failed.
        std::unique_ptr<InvoiceExportTable> temp;
        int added = 0;
        try {
            temp = std::make_unique<InvoiceExportTable>();
            added = FillInvoiceExportTable(temp->name(), from, to);
        } catch (const EDatabaseError&) {
            // Null means the constructor threw, which gets a message of its own. An error while
            // filling is thrown on to the outer handler, which shows the database's text.
            if (!temp) {
                ShowErrorBox(QStringLiteral("Exportdatei konnte nicht erstellt werden!"));
                return false;
            }
            throw;
        }
        // An empty month ends here, before the log entry, the journal and the export window.
        if (added == 0) {
            ShowErrorBox(
                QStringLiteral("Für den angegebenen Zeitraum sind keine exportierbaren Daten vorhanden!"));
            return false;
        }
        WriteSyslog(Text(row.logWord) + QStringLiteral(" in"));
        // These globals must be set before PrintOpProtoReport is called; for February 2024 they
        // hold "01.02.2024" and "29.02.2024".
        OpProtoDateFromText = from.toString(QStringLiteral("dd.MM.yyyy"));
        OpProtoDateToText = to.toString(QStringLiteral("dd.MM.yyyy"));
        const QDateTime now = QDateTime::currentDateTime();
        OpProtoTimeText = now.date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
            + now.time().toString(QStringLiteral("hh:mm")) + QStringLiteral(" Uhr");
        const QPoint formAt = MainCorner() + QPoint(100, 140);
        // Only a variant above 0 prints the journal; without one the export still goes on.
        if (const int variant = ExchangeDialogs().selectPrintForm(37000, formAt.x(), formAt.y()); variant > 0)
            PrintOpProtoReport(Text(row.title) + QStringLiteral(" Monat %1/%2").arg(month).arg(year),
                QStringLiteral("R_INr"), QStringLiteral("R_Selected=True"), true, PrintFormPath(variant));
        // Opens the scratch table by name. Being declared after temp, it is destroyed first, so
        // the table is no longer in use here when temp goes.
        Table exported(QStringLiteral("TuloDB"), temp->name());
        const QPoint corner = MainCorner() + QPoint(400, 200);
        // The filter is empty because the date range was already applied when the scratch table
        // was filled.
        const bool ok = RunExport(&exported, Text(row.title), Text(row.definition), corner.y(), corner.x(),
            QString(), Text(row.data));
        // Only a complete export marks invoices; after a failed one they stay selected and exportable.
        if (ok)
            FinishInvoiceExport(AskYesNo(
                QStringLiteral("Sollen die übergebenen Rechnungen als exportiert markiert werden?")));
        // Also written after a cancelled or failed run, but not when a database error leaves the
        // block early.
        WriteSyslog(Text(row.logWord) + QStringLiteral(" out"));
        return ok;
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
        return false;
    }
}

// Stores the actions only; rights, tables and files are looked at when a handler runs.
void RegisterExchangeCommands()
{
    // The loop variable must stay a reference: the handlers capture it and run long after the
    // loop, when a copy would be gone but the static row is still there.
    for (const ImportRow& row : kImports) {
        const QString base = Text(row.object);
        Register(base + QStringLiteral("1"), [&row] { RunImportCommand(row); });
        Register(base + QStringLiteral("Pfadeinstellen1"), [&row] { ChooseImportFile(row.definition); });
        // The QByteArray makes this a comparison of the text; two plain char pointers would
        // compare addresses.
        const bool lower = QByteArray(row.object) == "AdressenASCII";
        Register(base + QStringLiteral("Definitionenbearbeiten1"),
            [&row, lower] { EditDefinitions(row.definition, lower); });
    }
    for (const ExportRow& row : kExports) {
        const QString base = Text(row.object);
        Register(base + QStringLiteral("1"), [&row] { RunExportCommand(row); });
        // An export sets a folder and keeps its fixed file name, whereas an import picks an
        // existing file.
        Register(base + QStringLiteral("Pfadeinstellen1"),
            [&row] { ChooseExportFolder(row.definition, row.folderFile); });
        Register(
            base + QStringLiteral("Definitionenbearbeiten1"), [&row] { EditDefinitions(row.definition); });
    }
    Register(QStringLiteral("ArbeitszeitenLexwareLohnGehalt1"), [] { RunPayrollExport(); });
    Register(QStringLiteral("ArbeitszeitenLexwareLohnGehaltPfadeinstellen1"),
        [] { ChooseExportFolder(kPayrollDefinition, "Lohnlext.txt"); });
    Register(QStringLiteral("ArbeitszeitenLexwareLohnGehaltDefinitionenbearbeiten1"),
        [] { EditDefinitions(kPayrollDefinition); });
    for (int i = 0; i < 2; ++i) {
        const InvoiceRow& row = kInvoiceExports[i];
        // The kind is local to the loop pass, so the handler captures it by value; the row is
        // static and may be captured by reference.
        const InvoiceExportKind kind = i == 0 ? InvoiceExportKind::Khk : InvoiceExportKind::Lexware;
        const QString base = Text(row.object);
        Register(base + QStringLiteral("1"), [kind] { RunInvoiceExportCommand(kind); });
        // Invoice rows have no separate folder file name; data serves for both.
        Register(base + QStringLiteral("Pfadeinstellen1"),
            [&row] { ChooseExportFolder(row.definition, row.data); });
        Register(
            base + QStringLiteral("Definitionenbearbeiten1"), [&row] { EditDefinitions(row.definition); });
    }
    Register(QStringLiteral("AllgemeinerDatenexport1"), [] {
        if (CheckFunctionRight(kImportExportRight))
            ShowGeneralExport();
    });
}
