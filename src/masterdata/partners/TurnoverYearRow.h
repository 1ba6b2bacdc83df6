#pragma once

#include <QString>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QSpinBox;

// The year line above a turnover grid: label, a four-digit year edit ("EditAktJahr") and its
// up-down arrows ("UpDown1"), preset to this year and kept in step; onChange runs on every change
// of the edit's text.
QHBoxLayout* BuildTurnoverYearRow(
    const QString& label, QLineEdit*& edit, QSpinBox*& upDown, const std::function<void()>& onChange);
