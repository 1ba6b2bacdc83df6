#pragma once

#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <set>
#include <utility>
#include <vector>

// The steps every sweep over the windows of the main menu takes.

// Rows of the client's tables, each a table name with its field values.
inline void AddRows(const std::vector<std::pair<const char*, QVariantMap>>& rows)
{
    for (const auto& [table, values] : rows) {
        Table t(QStringLiteral("TuloDB"), QString::fromLatin1(table));
        t.open();
        t.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.fieldByName(it.key())->setValue(it.value());
        t.post();
    }
}

// Data the windows refuse to open without: a customer, an open receivable and an open payable.
inline void AddFirstRows()
{
    AddRows({
        {"Kunden.DB", {{"K_ID", 1}, {"K_Nr", 1001}, {"K_Match", "ANTON"}}},
        {"OpKopf.DB", {{"R_ID", 1}, {"R_Nr", "2024-0001"}, {"R_KundenNr", 1001}, {"R_Brutto", 119.0}}},
        {"OERkopf.DB", {{"R_ID", 1}, {"R_Nr", 1}, {"R_KundenNr", 1}, {"R_Brutto", 238.0}}},
    });
}

inline void Login(QWidget* dialog)
{
    dialog->findChild<QLineEdit*>("edUserName")->setText("Chef");
    dialog->findChild<QLineEdit*>("edPassword")->setText("geheim");
    dialog->findChild<QAbstractButton*>("btnOk")->click();
}

// The windows shown now, menus and tool tips aside.
inline std::set<QWidget*> ShownWindows()
{
    std::set<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
            shown.insert(w);
    }
    return shown;
}
