/*
 * Builds the list description shared by the address lists with entries: the caller's captions and
 * linked rows are completed with date and time and moved into one ListForm, with the address table
 * as master.
 */
#include "printforms/masterdata/AddressEntryForm.h"

#include "core/data/Datamod1.h"
#include "printforms/frame/ListColumnSets.h"

ListForm AddressEntryForm(const char* reportName, std::vector<FormItem> captions, ListLinkedRows entries,
    const char* dateField, const char* timeField)
{
    // Put in front, so the caller's list holds only its own captions. They start at 10 in a row 15
    // high.
    captions.insert(captions.begin(),
        {{"lb_Datum", "Datum", 10, 10, 20, 4, fiBold}, {"QRLabel2", "Uhrzeit", 30, 10, 15, 4, fiBold}});
    entries.items.insert(entries.items.begin(),
        {{"S_Datum", dateField, 10, 0, 20, 4, fiData | fiDate},
            {"S_Uhrzeit", timeField, 30, 0, 15, 4, fiData | fiTime}});
    return ListForm{
        .spec = {reportName, "Adress-Protokolle", "Adressen", "Adress.DB", "A_INr"},
        .frame = {.noColumnBand = true, .endLabel = "L_Listend"},
        .columns = AddressColumns(),
        .shown = &TDataModule1::TabAdress,
        .withSelection = true,
        .withTable = true,
        .detailHeight = 15,
        .detailItems = std::move(captions),
        .linked = std::move(entries),
        .footer = ListFooter::Shown,
    };
}
