#pragma once

#include <QDate>

#include <functional>

class QWidget;

// Asks the period (from and to proposed; false on cancel).
using TaglistRangePicker = std::function<bool(QDate& from, QDate& to)>;

// The day-list window's "Erzeugen": the period, the questions, an offered backup named after the
// date the window shows, then the generation with its progress panel, and the closing notice or
// the error. The picker defaults to the period chart; today is the first day that can be generated.
void StartTaglistGeneration(QWidget* parent, const QDate& shown, const TaglistRangePicker& picker = {},
    const QDate& today = QDate::currentDate());
