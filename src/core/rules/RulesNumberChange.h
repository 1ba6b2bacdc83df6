#pragma once

class TDataModule1;

// Remembered numbers kept besides those of TDataModule1 (one module-wide value each).
struct RememberedNumbers {
    int OldNotdienstNr = 0;
    int OldKostartNr = 0;
};
RememberedNumbers& Remembered(TDataModule1& dm);

// Each stores the current number of its master's current record (0 or "" when empty).
void RememberKundenNr(TDataModule1& dm);
void RememberLieferantNr(TDataModule1& dm);
void RememberTaetigNr(TDataModule1& dm);
void RememberObjektNr(TDataModule1& dm);
void RememberTourNr(TDataModule1& dm);
void RememberArtikelArtNo(TDataModule1& dm);
void RememberPersonalNr(TDataModule1& dm);
void RememberNotdienstNr(TDataModule1& dm);
void RememberKostartNr(TDataModule1& dm);

// Cost types: the remembering after a scroll, and the rewrite of the cost-type number in the
// fourteen tables that carry it after the number was changed.
void TabKostartAfterScroll(TDataModule1& dm);
void TabKostartAfterPost(TDataModule1& dm);
