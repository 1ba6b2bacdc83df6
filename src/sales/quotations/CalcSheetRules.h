#pragma once

#include <QString>

class TDataModule1;
class Table;

// What the quotation calculation sheet does to the quotation, without widgets: the texts it
// shows and prints, the take-over of articles and services into the current line, the interval
// and unit of a line, and the choice between the two calculation print forms.

// The quotation's id as the sheet shows it: eight digits, zero-padded.
QString CalcIdText(int rId);
// The title of the printed sheet: "Objekt " + object number + ", " + object search name.
QString CalcPrintTitle(const Table& header);

// The form type of a chosen print variant (its number rounded down to a multiple of 100).
int CalcPrintFormType(int variantId);
// Prints (or previews) the quotation with the variant's form: 39000 the calculation sheet,
// 39500 the bill of quantities. False when the variant is none of these (nothing printed).
bool PrintCalcVariant(int variantId, int rId, const QString& title, const QString& numberText, bool preview);

// The current line (a new one in an empty quotation) takes over the article / service; the
// line is posted. False when the row does not exist (the line is left as it was).
bool CalcTakeOverArticle(TDataModule1& dm, Table& lines, int artikelId);
bool CalcTakeOverService(Table& lines, int taetigId);
// The current line gets the execution interval (its rules set the executions and the price).
void CalcSetInterval(Table& lines, int intervalId);
// The current line gets the unit, posted; nothing when it has it already.
void CalcSetUnit(Table& lines, const QString& unit);
