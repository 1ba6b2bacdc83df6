#pragma once

#include "schema/TableCatalog.h"

#include <QString>

#include <functional>

class Field;
class Table;

// Creates a table from its definition under a database name (alias or folder). Writes the table's
// name to the progress list first. Returns false, changing nothing, when the table exists and
// Force is false; otherwise replaces any table of that name (with its rows) and returns true.
// Engine errors reach the caller.
bool CreateTableByDef(const QString& databaseName, const TableSchema& schema, bool Force);

// Runs work on the table, opened here and closed afterwards. A failure drops a row being
// inserted (rows posted before it stay), closes the table and reaches the caller.
void RunOnOpenTable(Table& table, const std::function<void()>& work);

// Appends the table's default rows in their order. Each row fills the leading fields; the rest
// stay null. Does not look at what the table holds: a second run fails on the primary key, and
// rows appended before a failing one stay.
void FillDefaultsByDef(const QString& databaseName, const TableSchema& schema);

// Field-default callback of the record copy: when the destination field is null, gives it the
// value the table's definition lists for its field number; other fields are left alone.
void SetFieldDefaultsByDef(const TableSchema& schema, Field& field);

using FieldDefaultsCallback = void (*)(Field&);
// The named callback of a table (SetFieldDefaultsObjekte for "Objekte.DB"), or null.
FieldDefaultsCallback FieldDefaultsCallbackFor(const QString& tableName);

// clang-format off
// Every table, named after its file without the extension.
#define VERIMO_SCHEMA_TABLES(X) \
    X(AAnsp) X(Adress) X(AdrJour) X(AdrProto) X(Angkopf) X(AngSatz) X(Apnames) X(Artikel) X(Auftkopf) \
    X(AuftSatz) X(AUmsatz) X(AusfIV) X(Banken) X(BerKopf) X(Bermodus) X(BerSatz) X(BerText) X(BerUnerl) \
    X(Bestkopf) X(Bestmode) X(BestObj) X(BestSatz) X(BVListe) X(BVObjekt) X(CalcIV) X(DVgroups) X(ERKopf) \
    X(ERSatz) X(ERZahl) X(ExpKopf) X(ExpSatz) X(ExpStamm) X(Firmen) X(Fremdlst) X(Functype) X(Gskopf) \
    X(GsSatz) X(IvDef) X(IvDefH) X(Kostart) X(Kosten) X(KostSumD) X(KostSumH) X(Krkassen) X(KUmsatz) \
    X(KundDV) X(Kunden) X(Liefart) X(Liefrnt) X(LSkopf) X(LSsatz) X(LUmsatz) X(MgEinh) X(MwstSatz) \
    X(Notdnst) X(ObjDV) X(Objekte) X(ObjektND) X(ObjTaet) X(OERkopf) X(OERsatz) X(OMieter) X(OpKopf) \
    X(OpSatz) X(OPZahl) X(ORgDef) X(ORgHDef) X(PersDV) X(Personal) X(Posart) X(QrFrmDef) X(RAListe) \
    X(Rechkopf) X(RechMode) X(Rechplan) X(RechSatz) X(Rgvkopf) X(RgvSatz) X(Rubrik) X(Schluess) X(Taetig) \
    X(TermObj) X(TglFterm) X(TglFunc) X(TglObj) X(TgLSrc) X(TgLStat) X(TglTaet) X(TglTour) X(Touren) \
    X(TourObj) X(TourPers) X(Wochtag) X(Zahlart) X(Zahlbed) X(ZahlIV) X(Zeitart) X(Zeiterf) X(Zeitsum) \
    X(ZeitsumO)

// Tables with default rows.
#define VERIMO_SCHEMA_FILLED_TABLES(X) \
    X(Apnames) X(AusfIV) X(Banken) X(Bermodus) X(BerUnerl) X(Bestmode) X(CalcIV) X(DVgroups) X(Firmen) \
    X(Functype) X(IvDef) X(IvDefH) X(Krkassen) X(MgEinh) X(MwstSatz) X(ORgHDef) X(Posart) X(QrFrmDef) \
    X(RechMode) X(Rubrik) X(TgLSrc) X(TgLStat) X(Wochtag) X(Zahlart) X(Zahlbed) X(ZahlIV) X(Zeitart)

// Tables with a field-default callback.
#define VERIMO_SCHEMA_FIELD_DEFAULT_TABLES(X) \
    X(Artikel) X(Objekte) X(ObjTaet) X(ORgDef) X(Taetig) X(Touren)
// clang-format on

// CreateTableObjekte(databaseName, Force), ...
#define VERIMO_DECLARE_CREATE_TABLE(T) bool CreateTable##T(const QString& databaseName, bool Force);
VERIMO_SCHEMA_TABLES(VERIMO_DECLARE_CREATE_TABLE)
#undef VERIMO_DECLARE_CREATE_TABLE

// FillDefaultsMwstSatz(databaseName), ...
#define VERIMO_DECLARE_FILL_DEFAULTS(T) void FillDefaults##T(const QString& databaseName);
VERIMO_SCHEMA_FILLED_TABLES(VERIMO_DECLARE_FILL_DEFAULTS)
#undef VERIMO_DECLARE_FILL_DEFAULTS

// SetFieldDefaultsObjekte(field), ...
#define VERIMO_DECLARE_SET_FIELD_DEFAULTS(T) void SetFieldDefaults##T(Field& field);
VERIMO_SCHEMA_FIELD_DEFAULT_TABLES(VERIMO_DECLARE_SET_FIELD_DEFAULTS)
#undef VERIMO_DECLARE_SET_FIELD_DEFAULTS
