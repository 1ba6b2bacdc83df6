#include "masterdata/PreCreatedForms.h"

#include "masterdata/articles/Artikel.h"
#include "masterdata/articles/Lieferant.h"
#include "masterdata/objects/Notdienst.h"
#include "masterdata/objects/Objekt.h"
#include "masterdata/objects/Taetig.h"
#include "masterdata/partners/Adressbuch.h"
#include "masterdata/partners/Kunden.h"
#include "masterdata/staff/Personal.h"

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
