#pragma once

#include "accounts/docframe/DocumentListWindow.h"

#include <QColor>

class DbRichEdit;
class QCheckBox;
class QPushButton;

// The credit-note list "Gutschriften": every credit note of the client until it is moved to the
// archive, with booking and printing, test print, deletion, editor, archive move and list print
// of the marked ones.
class TF_Gutschrift : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit TF_Gutschrift(QWidget* parent = nullptr);
    ~TF_Gutschrift() override;

    QPushButton* btnDrucken; // "Druc&ken": book and print
    QPushButton* btnPrint; // "Testdr&uck"
    QPushButton* btnDelete; // "&Löschen"
    QPushButton* btnEditor; // "&Editor"
    QPushButton* btnNeu; // "Neuanla&ge"
    QPushButton* btnAblage; // "&Ablage"
    QPushButton* btnListe; // "&Liste"
    QPushButton* btnRGV; // "RGV"
    QCheckBox* cbKopieVermerk; // "Zweitdruck mit Kopievermerk"

    // Background of a credit note by its booking flags; invalid for the grid's colour.
    static QColor HeaderRowColor(int buchung);

    void btnDruckenClick();
    void btnPrintClick();
    void btnDeleteClick();
    void btnEditorClick();
    void btnNeuClick();
    void btnAblageClick();
    void btnListeClick();
    void Vorschau1Click();

protected:
    void fillPopupMenu(QMenu& menu, bool marking) override;

private:
    // The note's own variant when it is a credit-note form, else the default one.
    int printVariant();
    // Books the marked unbooked notes; a note whose booking fails is named and unmarked.
    void bookMarked();
    // Prints the marked notes, counting the prints; false after a print error.
    void printMarked();
    void unmarkAll();
};

// The credit-note list, modal, with the background refresh off and the credit-note tables opened.
void ShowGutschriftForm();
