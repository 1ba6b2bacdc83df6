/*
 * Enters one execution into the head and line tables of the working database. book() first decides
 * whether a stored line can be counted, then finds or makes the head, writes the line and last
 * brings the head's count and period up to date. Rows that already exist are reached through
 * cursors local to the call, while the two member cursors stay open to append new rows. Either
 * kind is then used through the same reference.
 */
#include "planning/reports/BerichtBooking.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "planning/reports/BerichtTables.h"
#include "platform/db/table/Table.h"

#include <utility>

using RowValue::Date;
using RowValue::Int;
using RowValue::Set;
using RowValue::SetDate;

BerichtBooking::BerichtBooking()
    : heads_(std::make_unique<Table>(kTuloDB, kBerKopf))
    , lines_(std::make_unique<Table>(kTuloDB, kBerSatz))
{
    heads_->open();
    lines_->open();
}

BerichtBooking::~BerichtBooking() = default;

Table& BerichtBooking::storedOrNewHead(Table& stored, const BerichtExecution& e)
{
    // When a head is found, the result refers to the caller's own cursor, so it is valid just as
    // long as that cursor lives.
    if (OpenFirstStoredRow(stored, {QStringLiteral("B_ObjektNr"), QStringLiteral("B_DruckDatum")},
            {e.objektNr, e.printDate}))
        return stored;
    Table& h = *heads_;
    h.append();
    SetNextFreeID(h, QStringLiteral("B_ID"));
    Set(h, "B_ObjektNr", e.objektNr);
    SetDate(h, "B_DruckDatum", e.printDate);
    SetDate(h, "B_TourFirst", e.printDate);
    SetDate(h, "B_TourLast", QDate()); // no line yet
    Set(h, "B_Selected", false);
    Set(h, "B_Positionen", 0);
    Set(h, "B_Gedruckt", 0);
    h.post();
    return h;
}

bool BerichtBooking::book(const BerichtExecution& e)
{
    // Head and line are looked up in the rows as stored now: the caller's transaction holds the
    // file, so what another workstation booked before is counted and nothing comes in between.
    Table storedLine(kTuloDB, kBerSatz);
    // Mode 3 skips the lookup, so its executions always append a line.
    const bool counted = e.modus != 3
        && OpenFirstStoredRow(storedLine,
            {QStringLiteral("B_ObjektNr"), QStringLiteral("B_DruckTermin"), QStringLiteral("B_TaetigNr")},
            {e.objektNr, e.printDate, e.taetigNr});
    Table storedHead(kTuloDB, kBerKopf);
    Table& h = storedOrNewHead(storedHead, e);
    Table& l = counted ? storedLine : *lines_;
    if (counted) {
        l.edit();
        Set(l, "B_WieOft", Int(l, "B_WieOft") + 1);
    } else {
        l.append();
        SetNextFreeID(l, QStringLiteral("B_SID"));
        Set(l, "B_ObjektNr", e.objektNr);
        Set(l, "B_TaetigNr", e.taetigNr);
        Set(l, "B_WieOft", 1);
        SetDate(l, "B_DruckTermin", e.printDate);
        Set(l, "B_TextModified", false);
    }
    // A counted line may keep its old day here, yet the head's period below still takes in this
    // execution's tour date.
    if (!counted || e.refillCountedLine) {
        SetDate(l, "B_TourDatum", e.tourDate);
        const std::pair<const char*, QVariant> execution[]
            = {{"B_TourNr", e.tourNr}, {"B_PersNr", e.persNr}, {"B_Kunde", e.kunde}, {"B_State", e.state},
                {"B_Rueckstand", e.rueckstand}, {"B_ZusatzText", e.zusatzText.left(40)},
                {"B_TourText", e.tourText}, {"B_KontrollText", e.kontrollText}};
        for (const auto& [field, value] : execution)
            Set(l, field, value);
    }
    l.post();

    // The count is of lines, not executions: the same service booked twice in mode 1 gives
    // B_WieOft 2 but raises B_Positionen once.
    h.edit();
    if (!counted)
        Set(h, "B_Positionen", Int(h, "B_Positionen") + 1);
    // A new head starts with the print date as first day and no last day. Printed for the 31st, an
    // execution on the 5th sets both to the 5th; one on the 12th then moves just the last day.
    const QDate first = Date(h, "B_TourFirst");
    const QDate last = Date(h, "B_TourLast");
    if (!first.isValid() || first > e.tourDate)
        SetDate(h, "B_TourFirst", e.tourDate);
    if (!last.isValid() || last < e.tourDate)
        SetDate(h, "B_TourLast", e.tourDate);
    h.post();
    return !counted;
}
