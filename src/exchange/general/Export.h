#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class DataSource;
class Database;
class DbGrid;
class DbNavigator;
class FormPlacement;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QSplitter;
class QTableWidget;
class Table;

// "Datenbanken exportieren": definitions of the general export (ExpKopf.DB, with their lines in
// ExpSatz.DB), the tables and fields to pick from, and the run.
class TF_Export : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Export(QWidget* parent = nullptr);
    ~TF_Export() override;

    QRadioButton* RbBeweg;
    QRadioButton* RbAblage;
    QTableWidget* TableList;
    QTableWidget* FieldList;
    DbGrid* GridKopf;
    DbNavigator* NavKopf;
    DbGrid* GridSatz;
    DbNavigator* NavSatz;
    QPushButton* BtnUp;
    QPushButton* BtnDown;
    QPushButton* BtnAusfuehren;
    QPushButton* BtnInfo;
    QPlainTextEdit* MemoOutput;
    QSplitter* SplitRight;
    QSplitter* SplitMain;

    Table* TabExpKopf;
    Table* TabExpSatz;

    void openTables();
    void closeTables();

    QString listedDatabase() const; // "TuloDB" or "AblageDB"
    QString listedTable() const; // of the field list
    void fillTableList();
    void showFields(const QString& tableName);
    void fitLists(const Database& db, const QStringList& tables);
    void fieldDoubleClicked(int row);
    void definitionChanged();
    void lineClicked();
    void kopfDoubleClicked();
    void ausfuehrenClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitDefinitionColumns();

    DataSource* dsKopf_;
    DataSource* dsSatz_;
    QString fieldTable_;
    bool definitionsFitted_ = false;
    std::unique_ptr<FormPlacement> placement_;
};

// Opens the window modally on the working database's tables.
void ShowGeneralExport();
