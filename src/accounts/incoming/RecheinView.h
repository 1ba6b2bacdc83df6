#pragma once

#include "accounts/docframe/DocumentListWindow.h"
#include "core/startup/UserRecord.h"

#include <memory>

class QPushButton;

// The archived incoming invoices are function 47 of the rights.
constexpr TRightFunction kRechEinViewRight = 47;

// "Eingangsrechnungen [Ablage]": the incoming invoices of the archive database, read-only, with
// preview, print and list; the navigator deletes an archived invoice with its lines. Printing
// needs the print right, deleting the delete right.
class TF_RechEinView : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit TF_RechEinView(QWidget* parent = nullptr);
    ~TF_RechEinView() override;

    QPushButton* btnVorschau; // "Vorsc&hau"
    QPushButton* btnDruck; // "Druck"
    QPushButton* btnListe; // "&Liste"

    void openTables();
    void closeTables();
    Table* archiveHeaders() const;
    void Vorschau1Click();
    void btnDruckClick();
    void btnListeClick();

protected:
    void fillPopupMenu(QMenu& menu, bool marking) override;

private:
    struct Tables;
    TF_RechEinView(std::unique_ptr<Tables> tables, QWidget* parent);
    static DocumentListSpec specFor(Tables& tables);
    void applyRights();

    std::unique_ptr<Tables> tables_;
};

// The viewer, modal; the report database is the archive while it is shown.
void ShowRechEinViewForm();
