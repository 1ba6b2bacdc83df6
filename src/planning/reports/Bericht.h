#pragma once

#include <QDialog>

#include <memory>

class BerichtMarkPanel;
class DataSource;
class DbGrid;
class DbNavigator;
class DbRichEdit;
class FormPlacement;
class GridSearch;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Table;

// "Kontrollberichte": the objects, the report heads of the current object and the lines of the
// current head. Creates the reports from the day lists, marks, previews and prints heads,
// deletes them or moves them into the archive, and opens the report texts.
class TF_Bericht : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Bericht(QWidget* parent = nullptr);
    ~TF_Bericht() override;

    DbGrid* GridObjekt = nullptr;
    DbGrid* GridBerkopf = nullptr;
    DbGrid* GridBerSatz = nullptr;
    DbRichEdit* DBREKontrollText = nullptr;
    QLabel* LabelKontrollText = nullptr; // "Kontrolltext"
    BerichtMarkPanel* PanelMark = nullptr;
    QFrame* PanelState = nullptr;
    QLabel* LabelState = nullptr;
    QLabel* LabelCounter = nullptr;
    QLineEdit* EditSearch = nullptr; // "&Suchen"
    DbNavigator* Navigator = nullptr;
    QPushButton* btnCreateBer = nullptr; // "Er&zeugen"
    QPushButton* btnSelect = nullptr; // "W&ählen"
    QPushButton* sbtnPrint = nullptr; // "Dr&uck", tag 0
    QPushButton* sbtnDelete = nullptr; // "&Löschen", tag 1
    QPushButton* sbtnPrintDel = nullptr; // "Druck+L.", tag 2
    QPushButton* sbtnAblage = nullptr; // "Abla&ge", tag 3
    QPushButton* sbtnPrintAbl = nullptr; // "Druck+A.", tag 4
    QPushButton* btnEdTexte = nullptr; // "&Zusatztext"
    QPushButton* btnInfo = nullptr; // "&?Info?"
    QPushButton* btnPost = nullptr; // F10 "Überneh&men"
    QPushButton* btnCancel = nullptr; // Alt+Backspace "&Abbrechen"
    QPushButton* btnClose = nullptr; // "S&chließen"
    QAction* Vorschau = nullptr; // pop-up of the heads

    Table* TabBerKopf() const { return heads_.get(); }
    Table* TabBerSatz() const { return lines_.get(); }

    void openTables();
    void closeTables();
    // Shows and enables the commands the rights of function 19 allow.
    void applyRights();

    void btnCreateBerClick();
    void btnSelectClick();
    void sbtnPrintClick(int tag);
    void btnEdTexteClick();
    void PreviewCurrent();
    void EditKontrollText();
    bool markMode() const { return markMode_; }
    void setMarkMode(bool on);
    // The pop-up of the mark grid: every head unmarked or marked, by mode, by print-date range.
    void markAll(bool marked);
    void markByModus(int modus);
    void markRange();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState(const QString& text, int counter);
    void hideState();
    void refreshAll();
    void removeMarked(bool toArchive);

    std::unique_ptr<Table> heads_;
    std::unique_ptr<Table> lines_;
    DataSource* headSource_ = nullptr;
    DataSource* lineSource_ = nullptr;
    DataSource* objectSource_ = nullptr;
    GridSearch* search_ = nullptr;
    std::unique_ptr<FormPlacement> place_;
    QWidget* mainArea_ = nullptr;
    bool markMode_ = false;
    bool canChange_ = false;
};

// Opens the control-report window modally (function 19).
void ShowBerichtForm();
