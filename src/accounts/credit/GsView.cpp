/*
 * Hands over to the shared archive viewer, selecting credit notes by kind.
 */
#include "accounts/credit/GsView.h"

#include "accounts/docframe/ArchivView.h"

void ShowGsViewForm()
{
    ShowArchivView(ArchivKind::Gutschriften);
}
