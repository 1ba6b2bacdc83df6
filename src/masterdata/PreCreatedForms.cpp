#include "masterdata/PreCreatedForms.h"

#include "masterdata/Adressbuch.h"
#include "masterdata/Artikel.h"
#include "masterdata/Kunden.h"
#include "masterdata/Lieferant.h"
#include "masterdata/Notdienst.h"
#include "masterdata/Objekt.h"
#include "masterdata/Personal.h"
#include "masterdata/Taetig.h"

void CreatePreCreatedMasterDataForms()
{
    // Each window only builds its widgets here; its tables open when it is first shown.
    CreateTaetigForm();
    CreateObjektForm();
    CreateAdressForm();
    CreateArtikelForm();
    CreatePersonalForm();
    CreateKundenForm();
    CreateNotdienstForm();
    CreateLieferantForm();
}
