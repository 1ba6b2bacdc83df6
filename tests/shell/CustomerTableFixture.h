/*
 * Gives the tests that derive from it six customers in a database of their own, and a grid to hand
 * to the code under test. SetUp creates the table, fills it in one transaction and then lays out
 * the grid; TearDown removes the grid, closes the session's databases and resets the remembered
 * sort. The grid has no data source yet, so a test must connect one itself if it needs it.
 */
#pragma once

#include "core/data/CommonDBGrid.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/ui/grid/DbGrid.h"
#include "support/TempDir.h"
#include "support/TypeKeys.h"

#include <QDate>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// A small customer table in a fresh database folder and a hidden grid laid out for it on a
// window of its own, as a picker's caller keeps one.
class CustomerTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last sort outlives a single test, so it is reset before and after; otherwise the
        // order chosen in one test could carry over into the next.
        ResetLastSort();
        auto db = Session::instance().database(dir.path());
        TTableDef def;
        def.name = "Kunden.DB";
        def.fields = {{"K_ID", ftInteger, 0}, {"K_Nr", ftInteger, 0}, {"K_Match", ftString, 40},
            {"K_Name1", ftString, 40}, {"K_Datum", ftDate, 0}, {"K_Aktiv", ftBoolean, 0},
            {"K_Umsatz", ftCurrency, 0}, {"K_TextTour", ftFmtMemo, 0}, {"K_TextKontroll", ftFmtMemo, 0}};
        // The nameless index is the primary one. K_Nr must be unique, while K_Match may repeat and
        // is compared without regard to case.
        def.indexes = {{"", "K_ID", ixPrimary | ixUnique}, {"K_INr", "K_Nr", ixUnique},
            {"K_IMatch", "K_Match", ixCaseInsensitive}, {"K_IDatum", "K_Datum", 0}};
        db->createTable(def);
        Table t(dir.path(), "Kunden.DB");
        t.open();
        Transaction tx(db);
        struct Row {
            int nr;
            const char* match;
            const char* name;
            QDate date;
            bool aktiv;
            const char* tour;
            const char* kontroll;
        };
        // The rows are not in the order of the match codes, so sorting by K_Match changes the
        // order. Three codes begin with M, one of them with an umlaut, and customer 50 has an
        // empty code and empty memos.
        const Row rows[] = {
            {10, "MEIER", "Meier GmbH", QDate(2024, 1, 5), true, "Tour Meier", "Kontrolle Meier"},
            {20, "MÜLLER", "Müller KG", QDate(2023, 6, 1), false, "Tour Müller", ""},
            {30, "MUTTER", "Mutter & Sohn", QDate(2022, 2, 2), true, "Tour Mutter", "Kontrolle Mutter"},
            {40, "BECKER", "Becker", QDate(2021, 3, 3), true, "Tour Becker", "Kontrolle Becker"},
            {50, "", "Ohne Suchbegriff", QDate(2020, 4, 4), false, "", ""},
            {60, "ZIEGLER", "Ziegler", QDate(2019, 5, 5), false, "Tour Ziegler", "Kontrolle Ziegler"},
        };
        int id = 0;
        // The ids run from 1 to 6, and the turnover follows from the number: customer 10 gets
        // 15.0, customer 60 gets 90.0.
        for (const Row& r : rows)
            t.appendRecord({++id, r.nr, QString::fromUtf8(r.match), QString::fromUtf8(r.name), r.date,
                r.aktiv, r.nr * 1.5, QString::fromUtf8(r.tour), QString::fromUtf8(r.kontroll)});
        tx.commit();

        grid = new DbGrid(&window);
        grid->setObjectName(QStringLiteral("GridSelect"));
        grid->setColumns({{"K_Nr", "Kd-Nr.", 50}, {"K_Match", "Matchcode", 135}, {"K_Name1", "Name 1", 138},
            {"K_Datum", "Datum", 80}, {"K_Aktiv", "Aktiv", 40}, {"K_Umsatz", "Umsatz", 70}});
        grid->setRowSelect(true);
        grid->resize(560, 300);
        grid->hide();
        window.resize(800, 600);
    }

    void TearDown() override
    {
        // The window is a member and outlives this call. Deleting its child here takes the grid
        // off the window, so the window's destructor does not delete it again.
        delete grid;
        Session::instance().closeAll();
        ResetLastSort();
    }

    // Declared first and so destroyed last, after the window and after TearDown has closed the
    // databases in it.
    TempDir dir;
    QWidget window;
    DbGrid* grid = nullptr;
};
