#pragma once

#include <QString>

// Number proposals for new master records and the company's lowest numbers. The minimums come
// from the company record in the data module's TabFirmen (1 when the field is empty or the record
// is missing); each proposal is the lowest number at or above the minimum that no record holds.
int GetMinNrAdress();
int GetMinNrKostart();
int GetMinNrObjekt();
int GetMinNrTaetig();

int GetNextKundenNr();
// The supplier minimum is kept in F_MinNrProjekt.
int GetNextLieferantNr();
int GetNextNotdienstNr();
int GetNextPersonalNr();
// Six digits with leading zeros, free as A_ArtNo in every article list.
void GetNextArtNo(QString& text);
