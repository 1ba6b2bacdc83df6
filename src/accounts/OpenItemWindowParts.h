#pragma once

#include "core/startup/Rights.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

class DataSource;
class DbGrid;
class DbNavigator;
class QCheckBox;
class QComboBox;
class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Parts the open receivables and open payables windows share.

// A push button with its objectName.
QPushButton* OpenItemButton(const QString& text, const char* name, QWidget* parent);

// "&Filter" with its choices ("cbSelectRgState") and "&Suchen" with its field ("EditSearch"),
// appended to the layout.
void AddOpenItemFilterBar(
    QWidget* owner, QBoxLayout* layout, const QStringList& choices, QComboBox*& filter, QLineEdit*& search);

// A field of the current item shown read-only: its caption in column 2 * column of the row, the value
// (a "DbText" named name, bound to field of the source) beside it; the value.
QLabel* AddOpenItemShownField(QWidget* owner, QGridLayout* layout, const QString& caption, const char* name,
    DataSource* source, const char* field, int row, int column = 0);

// A balance amount as the balance labels show it: money text right-justified to 17 places.
QString OpenItemSaldoText(double amount);

// A balance row (caption, then the value label named name) appended to the layout; the value label.
QLabel* AddOpenItemSaldo(QWidget* owner, QBoxLayout* layout, const QString& caption, const char* name);

// The print groups "OP-Liste", "Zahlung", "Kto-Ausz." and "Rechnung", each with "Druck" and a
// preview button ("sbtnOPListPrint", "sbtnOPListPreview" ...), appended to the layout; the
// buttons and the group "Kto-Ausz." are written into the window's members.
struct OpenItemPrintButtons {
    QPushButton*& opListPrint;
    QPushButton*& opListPreview;
    QPushButton*& zahlPrint;
    QPushButton*& zahlPreview;
    QPushButton*& ktoPrint;
    QPushButton*& ktoPreview;
    QPushButton*& rechPrint;
    QPushButton*& rechPreview;
    QGroupBox*& ktoGroup;
};
void AddOpenItemPrintGroups(QWidget* owner, QBoxLayout* layout, const OpenItemPrintButtons& b);

// The rights of an open-item window: the print buttons shown with the print right; payment entry,
// the settled box and recalculation with the change right; moving out stays off. Whether the
// change right is held.
bool ApplyOpenItemRights(TRightFunction right, std::initializer_list<QPushButton*> prints, DbGrid* payments,
    QCheckBox* settled, QPushButton* recalc, QPushButton* moveOut);

// The payments of the current item: their grid "GridZahlung" (date, amount, remark) and navigator
// "NavZahlung" over the source, appended to the layout.
void AddOpenItemPayments(
    QWidget* owner, QBoxLayout* layout, DataSource* payments, DbGrid*& grid, DbNavigator*& navigator);
