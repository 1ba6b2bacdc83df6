#pragma once

#include "platform/db/values/FieldTypes.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class Table;

// Small data operations shared by the windows: the next planned date of a recurring-invoice
// template, tour matching, the appointment link to a day list, interval patterns, the turnover-list
// result table and article and service look-ups. They work on the working database through table
// objects of their own.

// Writes R_PlanDatum of the current template from its billing calendar (R_Intervall); the header
// stays in edit state for the caller to post. No calendar number clears the date; a calendar that
// does not exist changes nothing.
void CalcNextPlanDatum(Table& header);
// The creation days of a billing calendar in id order, read once for many templates; no value
// when the calendar does not exist.
std::optional<std::vector<QDate>> PlanCalendarDays(int calendar);
// CalcNextPlanDatum with the calendar's days read before (by PlanCalendarDays).
void CalcNextPlanDatum(Table& header, const std::optional<std::vector<QDate>>& calendarDays);

// 0 when the tour fits the service, -1 when the weekday does not fit, -2 when the weekday fits but
// the service code does not. An empty weekday set or "*" means every day.
int MatchTourTaetig(
    int tourWeekday, const QString& tourPattern, const QString& serviceWeekdays, const QString& serviceCode);
// True when either text is "*" (or empty) or the code occurs in the tour pattern.
bool MatchServiceCode(const QString& tourPattern, const QString& serviceCode);

// Links an appointment to a day-list entry; entry or tour 0 also clears T_Taglist.
void SetTerminTagliste(int terminId, int tagListId, int tourNr, const QDate& date);
// ZI_Pattern of ZahlIV.DB; "" when the interval does not exist.
QString GetZahlIntervPattern(int intervalId);
// Creates (or replaces) the result table of the turnover lists in the database.
void CreateUmsatzListTable(const QString& databaseName, const QString& tableName);
// The start of a scratch table of documents: R_ID (its primary key), R_Nr and R_KundenNr.
TTableDef DocumentScratchTableDef(const QString& tableName);
// An article with exactly that A_ArtNo in the list of the object (0 = the main store).
bool ArtikelExists(const QString& artNo, int objId);
// TS_ID of the object service; 0 when there is none.
int GetObjTaetigID(int objektNr, int taetigNr);
// The special price A_Preis1 of an object's article; general articles are left alone.
void SetObjektArtikelPreis(int artikelId, double price);
