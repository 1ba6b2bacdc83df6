#pragma once

#include <QString>

#include <array>

struct CurrDef {
    QString Code;
    QString Name;
    QString Symbol;
    double Factor = 1.0; // value of one unit in base units
};

// Entry 1 is the base currency of the stored amounts, entry 2 the alternative one; entry 0 is unused
// so that the indexes read as everywhere else in the program.
extern std::array<CurrDef, 3> CurrDefs;

// Puts the table back to its initial state (DEM base, EUR alternative).
void ResetCurrDefs();
void InitCurrency();
void SwapCurrencies();
bool IsWindowsCurrencyDM();
QString CurrencyName(int index);
QString CurrencySymbol(int index);

// Cents, half away from zero, from the value's decimal text (so 0.004999 gives 0.01 as it always has).
double RoundMoney(double value);
double RoundToFraction(int n, double value);
double ConvertToAltW(double amount);
QString MoneyToStr(int currencyIndex, double amount);
QString AmountTextToAltW(const QString& amountText);
double AmountToFloat(const QString& text);
double AmountToFloatDE(const QString& text);
double StrToFloatLoose(const QString& text);
QString FloatToStrWidth(int width, int decimals, double value);
QString FloatToStrLocal(int width, int decimals, double value);
QString FloatToStrGrouped(int width, int decimals, double value);

// Working times in minutes and "h:mm" texts.
QString MinutesToText(int minutes, int width);
QString MinutesToTextZero(int minutes, int width);
double MinutesToHours(int minutes);
int TextToMinutes(const QString& text);
