/*
 * Configures the health-insurer window on a table of its own and builds its two detail pages. The
 * edits and drop-downs are bound to the window's source, while the drop-down lists come from the
 * data module's bank and payment-type tables. When one of the two bank drop-downs closes,
 * CopyKassenBank brings the other's field into line. KrankenkasseConfig sets no source, because
 * the window creates one from tableName before the build hook runs.
 */
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "masterdata/MasterDataFields.h"
#include "masterdata/reference/ReferenceTables.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

namespace
{

DbEdit* AddKassenEdit(QGridLayout* g, int row, int column, const QString& label, const char* field,
    DataSource* source, int span = 1)
{
    return AddMasterDataEdit(g, source, row, column, label, QString::fromLatin1(field), 0, span);
}

DbLookupComboBox* AddKassenLookup(QGridLayout* g, int row, const QString& label, const char* name,
    const char* field, DataSource* source, Table* list, const char* key, const char* text)
{
    return AddMasterDataLookup(g, source, row, 0, label, QString::fromLatin1(name),
        QString::fromLatin1(field), list, QString::fromLatin1(key), QString::fromLatin1(text));
}

// Choosing a bank by one of its drop-downs copies the other half from the bank table's row the
// drop-down moved to.
void CopyKassenBank(Table* kassen, const char* targetField, const char* bankField)
{
    Table* banks = DataModule1->TabBanken;
    // Copying needs both tables open and a writable insurer table; otherwise the row stays as it
    // is.
    if (!kassen->isActive() || !banks->isActive() || kassen->isReadOnly())
        return;
    // Read from the bank table's current row, so this must run after the drop-down has moved that
    // table.
    const QString value = RowValue::Str(banks, bankField);
    // An equal value ends here, so closing a drop-down without a change does not put the row into
    // edit state through this copy.
    if (RowValue::Str(kassen, targetField) == value)
        return;
    RunDbAction([&] {
        // The row stays in edit state; the copied value is saved when the row is posted.
        EnsureEditState(kassen);
        RowValue::SetStr(*kassen, targetField, value);
    });
}

void BuildKrankenkassePages(TF_RefTable& w)
{
    // Already set at this point: the window's own source is made before the frame is constructed,
    // and the build hook runs after that.
    DataSource* source = w.spec().source;
    Table* kassen = w.table();
    w.PageControl1->setObjectName(QStringLiteral("Kassendaten"));

    QGridLayout* g
        = MasterDataPageGrid(w.addPage(QStringLiteral("TsGrunddaten"), QStringLiteral("&Grunddaten")));
    AddKassenEdit(g, 0, 0, QStringLiteral("Such&begriff"), "KK_Match", source);
    // The span of 3 lets the long fields of rows 1 to 3 run across the room that row 4 divides
    // between postcode and town.
    AddKassenEdit(g, 1, 0, QStringLiteral("Name &1"), "KK_Langbezeich", source, 3);
    // The second name line is stored in KK_Adresse1; the street has its own field, KK_Strasse.
    AddKassenEdit(g, 2, 0, QStringLiteral("Name &2"), "KK_Adresse1", source, 3);
    AddKassenEdit(g, 3, 0, QStringLiteral("Stra&ße"), "KK_Strasse", source, 3);
    AddKassenEdit(g, 4, 0, QStringLiteral("Pl&z"), "KK_Plz", source);
    AddKassenEdit(g, 4, 2, QStringLiteral("&Ort"), "KK_Ort", source);
    AddKassenEdit(g, 0, 4, QStringLiteral("&Telefon"), "KK_Telefon", source);
    AddKassenEdit(g, 1, 4, QStringLiteral("Fa&x"), "KK_Fax", source);
    AddKassenEdit(g, 2, 4, QStringLiteral("E-Ma&il"), "KK_Email", source);
    AddKassenEdit(g, 3, 4, QStringLiteral("Sachbearbei&ter"), "KK_Sachbearbeiter", source);
    AddKassenEdit(g, 4, 4, QStringLiteral("Telefon Sachb&."), "KK_SachBtelefon", source);
    // The edits above are placed at columns 0, 2 and 4. Spare width goes to columns 1, 3 and 5
    // instead, and spare height to row 5, which is empty and so keeps the rows together at the
    // top.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    g->setRowStretch(5, 1);

    QWidget* other = w.addPage(QStringLiteral("TsSonstiges"), QStringLiteral("S&onstiges"));
    QGridLayout* o = MasterDataPageGrid(other);
    Table* banks = DataModule1->TabBanken;
    // Both bank drop-downs use one column as key and as text, so the insurer's row holds the
    // bank's name and code themselves and no reference to a bank row. The payment type below is
    // different: its key is ZA_ID and its text ZA_Text.
    auto* name = AddKassenLookup(o, 0, QStringLiteral("Bank&name"), "DBLuCbBankname", "KK_BankName", source,
        banks, "BankName", "BankName");
    auto* blz = AddKassenLookup(
        o, 1, QStringLiteral("BL&Z"), "DBLuCbBLZ", "KK_BankBlz", source, banks, "BankBLZ", "BankBLZ");
    AddKassenEdit(o, 2, 0, QStringLiteral("&Konto-Nr"), "KK_BankKontoNr", source);
    AddKassenLookup(o, 3, QStringLiteral("Zahlar&t"), "DBLuCbZahlart", "KK_BankZahlart", source,
        DataModule1->TabZahlart, "ZA_ID", "ZA_Text");
    o->setColumnStretch(1, 1);
    o->setRowStretch(4, 1);
    // Each drop-down fills the other's field: the name writes KK_BankBlz, the code writes
    // KK_BankName. With the window as context, the connections end with it, and so does the use of
    // the captured table.
    QObject::connect(
        name, &DbLookupComboBox::closeUp, &w, [kassen] { CopyKassenBank(kassen, "KK_BankBlz", "BankBLZ"); });
    QObject::connect(
        blz, &DbLookupComboBox::closeUp, &w, [kassen] { CopyKassenBank(kassen, "KK_BankName", "BankName"); });

    // Must stay after the last addPage, since it registers only the pages that exist by now.
    for (int i = 0; i < w.PageControl1->count(); ++i)
        w.addDetailControls(w.PageControl1->widget(i));
}

} // namespace

RefTableConfig KrankenkasseConfig()
{
    RefTableConfig c;
    MasterDataSpec& s = c.spec;
    s.objectName = QStringLiteral("F_Krankenkasse");
    s.caption = QStringLiteral("Krankenkassen");
    s.function = 33;
    s.listFormType = 46000;
    s.helpPage = QStringLiteral("krankenkassen.html");
    s.placementFile = QStringLiteral("VRPlan01.ini");
    s.placementSection = QStringLiteral("Krankenkasse");
    s.gridName = QStringLiteral("GridKrankenkasse");
    s.width = 900;
    s.height = 600;
    c.tableName = QStringLiteral("Krkassen.db");
    // KK_Nummer and KK_Satz are on neither detail page, so the grid is the only place in this
    // window to enter them.
    c.columns = {{QStringLiteral("KK_Match"), QStringLiteral("Suchbegriff"), 160},
        {QStringLiteral("KK_Langbezeich"), QStringLiteral("Kassen-Name"), 240},
        {QStringLiteral("KK_Nummer"), QStringLiteral("Kassen-Nummer"), 120},
        {QStringLiteral("KK_Satz"), QStringLiteral("Beitragssatz %"), 100},
        {QStringLiteral("KK_Telefon"), QStringLiteral("Telefon"), 140}};
    // A new row gets its KK_ID first, then three empty texts and a rate of 0. Fields not named
    // here stay as the append left them.
    c.newRecord = [](Table& t) {
        SetNextFreeID(t, QStringLiteral("KK_ID"));
        for (const char* f : {"KK_Match", "KK_Langbezeich", "KK_Nummer"})
            RowValue::SetStr(t, f, QString());
        RowValue::SetFloat(t, "KK_Satz", 0);
    };
    c.print = PrintKrkassen01Report;
    c.build = BuildKrankenkassePages;
    return c;
}
