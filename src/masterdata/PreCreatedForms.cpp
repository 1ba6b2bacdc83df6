#include "masterdata/PreCreatedForms.h"

#include "masterdata/Adressbuch.h"
#include "masterdata/Artikel.h"
#include "masterdata/Kunden.h"
#include "masterdata/Lieferant.h"
#include "masterdata/Personal.h"

void CreatePreCreatedMasterDataForms()
{
    // Each window only builds its widgets here; its tables open when it is first shown.
    CreateAdressForm();
    CreateArtikelForm();
    CreatePersonalForm();
    CreateKundenForm();
    CreateLieferantForm();
}
