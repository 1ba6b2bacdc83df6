#pragma once

#include <QDialog>

#include <memory>

class BerichtMarkPanel;
class DataSource;
class DbGrid;
class DbNavigator;
class DbRichEdit;
class GridSearch;
class QAction;
class QLineEdit;
class QPushButton;
class Table;

// "Kontrollberichte [Ablage]": the archived control reports per object; prints marked ones again
// and deletes archived reports up to a date.
class TF_BerAblage : public QDialog
{
    Q_OBJECT
public:
    explicit TF_BerAblage(QWidget* parent = nullptr);
    ~TF_BerAblage() override;

    DbGrid* GridObjekt = nullptr;
    DbGrid* GridBerkopf = nullptr;
    DbGrid* GridBerSatz = nullptr;
    DbRichEdit* DBREKontrollText = nullptr;
    BerichtMarkPanel* PanelMark = nullptr;
    QLineEdit* EditSearch = nullptr;
    DbNavigator* Navigator = nullptr;
    QPushButton* btnSelect = nullptr; // "W&ählen"
    QPushButton* btnPrint = nullptr; // "Dr&uck"
    QPushButton* btnDelete = nullptr; // "&Löschen"
    QPushButton* btnInfo = nullptr; // "&?Info?"
    QPushButton* btnClose = nullptr; // "S&chließen"
    QAction* Vorschau = nullptr;

    Table* TabAblKopf() const { return heads_.get(); }
    Table* TabAblage() const { return lines_.get(); }

    void openTables();
    void closeTables();
    void setMarkMode(bool on);
    bool markMode() const { return markMode_; }
    void btnPrintClick();
    void btnDeleteClick();
    void PreviewCurrent();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshAll();

    std::unique_ptr<Table> heads_;
    std::unique_ptr<Table> lines_;
    DataSource* objectSource_ = nullptr;
    DataSource* headSource_ = nullptr;
    DataSource* lineSource_ = nullptr;
    GridSearch* search_ = nullptr;
    QWidget* main_ = nullptr;
    bool markMode_ = false;
    bool printing_ = false;
};

// Opens the archive window modally (function 46); the report forms read the archive meanwhile.
void ShowBerAblageForm();
