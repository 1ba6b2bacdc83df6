#pragma once

#include <QDialog>
#include <QString>

class DbEdit;
class DbGrid;
class DbNavigator;
class DbRichEdit;
class FormPlacement;
class QLabel;
class QLineEdit;
class QPushButton;
class Table;

// "Angebots-Kalkulationsblatt": the lines of the quotation being edited with base sales price,
// cost price, minutes and interval, the quotation's markup and instalments, and the figures per
// instalment and per year. Works on the data module's quotation tables; the arithmetic is the
// tables' own rules.
class TF_Calc : public QDialog
{
    Q_OBJECT
public:
    TF_Calc(int rId, const QString& angebotNr, QWidget* parent = nullptr);
    ~TF_Calc() override;

    DbGrid* GridCalc = nullptr;
    DbNavigator* DBNavigator = nullptr;
    DbRichEdit* MemoText = nullptr;
    QLabel* PanelText = nullptr;
    QLineEdit* EditKalkulation = nullptr;
    QLineEdit* EditAngebot = nullptr;
    DbEdit* EditAufschlag = nullptr;
    DbEdit* EditRaten = nullptr;
    QPushButton* btnArtikel = nullptr;
    QPushButton* btnLeistung = nullptr;
    QPushButton* btnRechnen = nullptr;
    QPushButton* btnDrucken = nullptr;
    QPushButton* btnVorschau = nullptr;
    QPushButton* btnSchliessen = nullptr;
    QPushButton* btnUebernehmen = nullptr;
    QPushButton* btnAbbrechen = nullptr;

    int rId() const { return rId_; }
    QString angebotNr() const { return angebotNr_; }

    // Selects the grid column of the field component (table name + field name).
    void selectGridField(const QString& componentName);

    // The commands, as the buttons and keys run them.
    void articleTakeOver();
    void serviceTakeOver();
    void recalc();
    void print(bool preview);
    void postLine();
    void cancelLine();
    void editLineText();
    void gridDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int result) override;

private:
    Table& lines() const;
    Table& header() const;
    void pickInterval();
    void pickUnit();
    void gridKey(int& key, Qt::KeyboardModifiers modifiers);

    int rId_;
    QString angebotNr_;
    QString artikelSort_;
    QString taetigSort_;
    QString intervalSort_;
    DbGrid* GridSelInterv = nullptr;
    FormPlacement* placement_ = nullptr;
    bool textEditing_ = false;
    bool colouring_ = true;
};

// The open sheet, or nullptr.
extern TF_Calc* F_Calc;

// Opens the sheet modally for the quotation (the data module's current quotation) below the main
// window, recalculates it first, and posts pending line and header edits when it closes; the
// dialog's result.
int ShowCalcForm(int rId, const QString& angebotNr);
// Selects the grid column of the field component when the sheet is open.
void FocusCalcField(const QString& componentName);
