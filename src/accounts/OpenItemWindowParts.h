#pragma once

#include <QString>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// Parts the open receivables and open payables windows share.

// A push button with its objectName.
QPushButton* OpenItemButton(const QString& text, const char* name, QWidget* parent);

// A balance amount as the balance labels show it: money text right-justified to 17 places.
QString OpenItemSaldoText(double amount);

// A balance row (caption, then the value label named name) appended to the layout; the value label.
QLabel* AddOpenItemSaldo(QWidget* owner, QBoxLayout* layout, const QString& caption, const char* name);

// The print groups "OP-Liste", "Zahlung", "Kto-Ausz." and "Rechnung", each with "Druck" and a
// preview button ("sbtnOPListPrint", "sbtnOPListPreview" ...), appended to the layout.
struct OpenItemPrintButtons {
    QPushButton* opListPrint = nullptr;
    QPushButton* opListPreview = nullptr;
    QPushButton* zahlPrint = nullptr;
    QPushButton* zahlPreview = nullptr;
    QPushButton* ktoPrint = nullptr;
    QPushButton* ktoPreview = nullptr;
    QPushButton* rechPrint = nullptr;
    QPushButton* rechPreview = nullptr;
    QGroupBox* ktoGroup = nullptr;
};
OpenItemPrintButtons AddOpenItemPrintGroups(QWidget* owner, QBoxLayout* layout);
