#pragma once

// The base numbers of the company record that the master-data windows start new numbers from:
// the field of the data module's current company record, 1 when it is empty or there is none.
// (The minimums of addresses, cost types, objects and services are in core/NumberProposals.h.)
int GetMinNrKunden();
int GetMinNrArtikel();
int GetMinNrPersonal();
int GetMinNrTour();
// The suppliers' base number (kept in F_MinNrProjekt).
int GetMinNrProjekt();
int GetMinNrNotdienst();
