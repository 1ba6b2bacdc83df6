#pragma once

#include "accounts/docframe/ArchivViewKinds.h"
#include "accounts/docframe/DocumentListWindow.h"

#include <memory>

class DataSource;
class DbMemo;
class QPushButton;

// The viewer of one kind of archived document ("Angebote [Ablage]", …): its own header and line
// tables on the archive database, preview and print again, list print, address and texts
// through the document-address dialog, deletion with the lines. Amounts and lines stay as they
// were archived.
class TF_ArchivView : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit TF_ArchivView(ArchivKind kind, QWidget* parent = nullptr);
    ~TF_ArchivView() override;

    const ArchivViewKind& kind() const { return kind_; }

    QPushButton* btnDruck; // "Dr&uck"
    QPushButton* btnLoeschen; // "L&öschen"
    QPushButton* btnListe; // "&Liste"
    QPushButton* btnAendern; // "Ändern"
    DbMemo* MemoRemarks = nullptr; // "MemoRemarks": the header's R_Memo ("Bemerkungen"), where shown

    // Opens the tables; engine errors reach the caller. Then the button panel follows the rows.
    void openTables();
    void closeTables();

    void Vorschau1Click();
    void btnDruckClick();
    void btnLoeschenClick();
    void btnAendernClick();
    void btnListeClick();

protected:
    void fillPopupMenu(QMenu& menu, bool marking) override;
    int& storedSortColumn() override;

private:
    struct Tables;
    TF_ArchivView(ArchivKind kind, std::unique_ptr<Tables> tables, QWidget* parent);
    static DocumentListSpec specFor(const ArchivViewKind& kind, Tables& tables);
    void applyRights();
    // "Positionstext" over the line text, "Bemerkungen" with the header's memo under it.
    void addRemarks();
    // The variant of the current document for a preview; 0 when none was chosen.
    int previewVariant();
    // Prints or previews the current document in the kind's form.
    void printDocument(int variant, bool preview);

    const ArchivViewKind& kind_;
    std::unique_ptr<Tables> tables_;
};

// Shows the viewer of the kind modally; the document reports read the archive meanwhile.
void ShowArchivView(ArchivKind kind);
void ShowAngViewForm();
void ShowAuftViewForm();
void ShowLiefViewForm();
void ShowRechViewForm();
