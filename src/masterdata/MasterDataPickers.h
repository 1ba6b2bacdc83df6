#pragma once

#include <QString>

#include <optional>

class Table;

// The record pickers of the master data: each lends a grid of its own columns to the shell's
// record picker and hands back the chosen key. left/top place the dialog; gridHeight sets the
// height of its list. A sort field names the order the list starts in (empty: the key); passed
// by reference it comes back as the order the user chose last.

// Each picker of a key hands back the chosen key, nothing on cancel: a cancel is never told as
// the start row chosen again (the start row may be no choice of the caller's, only where the list
// opens).
std::optional<int> SelectAdresse(int startNr, int gridHeight, int left, int top, QString& sortField);
std::optional<int> SelectKostart(int startNr, int gridHeight, int left, int top, const QString& sortField);
std::optional<int> SelectPersonal(int startNr, int gridHeight, int left, int top, const QString& sortField);
// Picks an employee into the field of the table's current row (put into edit); false when the
// pick changed nothing: the same employee, or none where none is refused.
bool PickPersonalInto(Table& table, const char* field, int gridHeight, int left, int top, bool noneAllowed);
std::optional<int> SelectDvGroup(int startId, int gridHeight, int left, int top, const QString& sortField);
// Only active objects while the data module's object list shows only active ones.
std::optional<int> SelectObjekt(int startNr, int gridHeight, int left, int top, QString& sortField);
// The objects of one customer.
std::optional<int> SelectKundenObjekt(
    int startNr, int kundenNr, int gridHeight, int left, int top, const QString& sortField);
std::optional<int> SelectKunde(int startNr, int gridHeight, int left, int top, const QString& sortField);
std::optional<int> SelectLieferant(int startNr, int gridHeight, int left, int top, const QString& sortField);
// Services; with start 0 the list opens on the first service whose T_Match begins with
// matchText (ignoring case).
std::optional<int> SelectTaetigNr(
    int startNr, int gridHeight, int left, int top, const QString& matchText, const QString& sortField);
std::optional<int> SelectTaetigID(
    int startId, int gridHeight, int left, int top, const QString& matchText, QString& sortField);
// The articles of one stock (object id; 0 the central stock).
std::optional<int> SelectArtikelID(
    int startId, int objektId, int gridHeight, int left, int top, QString& sortField);
// artNo := startArtNo, on OK the chosen A_ArtNo.
void SelectArtikelNo(int objektId, const QString& startArtNo, int gridHeight, int left, int top,
    QString& sortField, QString& artNo);
// unitText := startText, on OK the chosen VE_Lang (empty when that row has none).
void SelectMengEinh(
    const QString& startText, int gridHeight, int left, int top, const QString& sortField, QString& unitText);
// The bought-in services of one object not yet billed.
std::optional<int> SelectFremdleist(
    int startId, int objektId, int gridHeight, int left, int top, const QString& sortField);
// currentText is "postcode|town"; result := "" and on OK the chosen "PLZ|ORT". A client without a
// postcode table (none is shipped; it is copied from the template client, never made) gets
// NoPostcodeDirectoryText in a notice instead of the picker.
QString NoPostcodeDirectoryText();
void SelectPlzOrt(
    const QString& currentText, const QString& sortField, int gridHeight, int left, int top, QString& result);
// True with the chosen Z_ID; false with the id unchanged.
bool SelectZahlbed(int& zahlbedId, int left, int top);
// The documents of a kind except docNr (of one object unless objektNr is 0); true with the chosen
// R_Nr in docNr. A left position above 80 opens at 80. indexName is not used.
bool SelectVorlage(int docKind, int gridHeight, int left, int top, const QString& indexName,
    const QString& caption, int objektNr, QString& docNr);
// The VAT rows valid today; true with the chosen key and its rate and texts of today, false with
// all four untouched.
bool SelectMwst(int& mwstKz, double& satz, QString& kurz, QString& lang, int left, int top);
