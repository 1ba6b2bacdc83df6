#pragma once

#include "accounts/docframe/DocumentListWindow.h"

#include <QColor>
#include <QList>

class DbRichEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

// The invoice list "Rechnungen": every invoice of the client between its creation and its
// transfer to the open items, with booking and printing of the marked ones.
class TF_Rechnung : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit TF_Rechnung(QWidget* parent = nullptr);
    ~TF_Rechnung() override;

    // Side panel (objectNames as the members).
    QPushButton* btnDrucken; // "Druc&ken": book and print
    QPushButton* btnPrint; // "Testdr&uck"
    QPushButton* btnDelete; // "&Löschen"
    QPushButton* btnRgDatum; // "Rg-&Datum"
    QPushButton* btnZeitraum; // "Zei&traum"
    QPushButton* btnEditor; // "&Editor"
    QPushButton* btnNeu; // "Neuanla&ge"
    QPushButton* btnErzeugen; // "Er&zeugen"
    QPushButton* btnRg2OP; // "&OP-Überg."
    QPushButton* sBtnRAListe; // "&RA-Liste"
    QPushButton* btnListe; // "&Liste"
    QPushButton* btnRGV; // "RGV"
    QToolButton* ImageRGV; // the picture "Click: Rechnungsvorlagen einblenden"
    QCheckBox* cbKopieVermerk; // "Zweitdruck mit Kopievermerk"
    // Print panel "Rechnungsdruck" with its lines and the wait panel "Druckpause".
    QWidget* PanelPrint;
    QLabel* LabelPrinted; // "%d von %d Rechnungen gedruckt"
    QLabel* LabelCopy; // "Kopie %d von %d wird gedruckt"
    QWidget* PanelWait;
    QLabel* LabelWait; // seconds left
    QPushButton* btnCancelPrint; // "Druck abbrechen"

    // Invoice background by its booking flags.
    static QColor HeaderRowColor(int buchung);

    // Booking and printing.
    bool BookMarkedRechnungen();
    void PrintMarkedRechnungen();
    void btnDruckenClick();
    void btnPrintClick(); // test print with the number masked
    void Vorschau1Click();
    // Bulk commands.
    void btnDeleteClick();
    void btnRgDatumClick();
    void btnZeitraumClick();
    void btnEditorClick();
    void btnNeuClick();
    void btnErzeugenClick();
    void RechnungsvorschauClick();
    void btnListeClick(int tag);
    // The six statements of the marking menu (value, 0 all, 1 manual, 2 recurring).
    void markAllBy(int scope, bool value);
    bool cancelRequested() const { return cancel_; }
    void requestCancel() { cancel_ = true; }

protected:
    void fillPopupMenu(QMenu& menu, bool marking) override;

    void resizeEvent(QResizeEvent* event) override;

private:
    void applyRights();
    void placePrintPanel(); // after the panel is shown or its content changes
    void printPause(bool shown);
    // Sort of a booking or print run: object numbers stay, anything else by customer number.
    QString sortForRun();
    void restoreSort(const QString& field);
    int printVariant();

    QTimer* waitTimer_;
    int pauseLeft_ = 0;
    bool cancel_ = false;
};

// The invoice list, modal, with the background refresh off and the invoice tables opened.
void ShowRechnungForm();
// The menu handler of the main window.
void RegisterRechnungMenuActions();
