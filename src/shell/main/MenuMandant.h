#pragma once

class TF_TuloMain;
class QMenu;

// The menu "Mandant": one item per client company, captioned from "Mandanten.txt".
void BuildMandantMenu(TF_TuloMain& w);
// The submenu opens: captions read again, every client but the current one enabled.
void Mandant1Click(QMenu* menu);
void MandantenAuswahlClick(int mandantNr);
