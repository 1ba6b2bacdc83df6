#pragma once

#include "shell/dialogs/PickerDialog.h"

#include <QString>
#include <QVariant>

class DataSource;
class DbGrid;
class QTextEdit;

// "Datenbank-Auswahl": the one dialog behind every table picker. The caller lends it a grid laid
// out for its table; the dialog opens a private cursor on the table, searches incrementally in
// the current order, sorts by a click on a column title and hands back the key of the chosen row.
class TF_DbSelect : public TPickerDialog
{
    Q_OBJECT
public:
    explicit TF_DbSelect(QWidget* parent = nullptr);
    ~TF_DbSelect() override;

    QFrame* PanelRE;
    QTextEdit* DBRichEdit1;
    QTextEdit* DBRichEdit2;
    DataSource* DsSelect;

    // True only after OK or a double click on the grid.
    bool Selected = false;
    // The field of the order in force.
    QString SortField;

    void btnOKClick();
    void btnCancelClick();
    void GridTitleClick(int column);
    // Shows the formatted memo fields of the current row in the strip below the grid ("" hides
    // an editor).
    void ShowRichTextFields(const QString& field1, const QString& field2);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class DbSelectRun;
    void FormActivate();
    bool FormKeyDown(QWidget* target, int key, Qt::KeyboardModifiers modifiers);
    void showRichText();

    DbGrid* grid_ = nullptr;
    bool activated_ = false;
    QString richField1_;
    QString richField2_;
};

// The pickers: true when the user confirmed a row, keyValue then holds its key field's value
// (null for an empty field); false on cancel with keyValue unchanged. sortField comes back as the
// field of the order last in force, also on cancel. left/top place the dialog on the screen; the
// dialog is as wide as the grid and as high as the grid plus its panels. filter is in the table
// engine's filter syntax ("" for none). The grid comes back hidden, under its former parent,
// without data source.
bool SelectFromTable(DbGrid* grid, const QString& keyField, QVariant& keyValue, int left, int top,
    const QString& caption, const QString& databaseName, const QString& tableName, QString& sortField,
    const QString& filter);
bool SelectFromTableUnfiltered(DbGrid* grid, const QString& keyField, QVariant& keyValue, int left, int top,
    const QString& caption, const QString& databaseName, const QString& tableName, QString& sortField);
// With the formatted memo fields richText1 and richText2 of the current row in a strip below the
// grid (an empty second field shows only the first). Starts on the primary index; with a locate
// field the start row is the first whose locate field begins with locateValue, ignoring case.
bool SelectFromTableWithRtf(DbGrid* grid, const QString& keyField, QVariant& keyValue,
    const QString& locateField, const QVariant& locateValue, int left, int top, const QString& caption,
    const QString& databaseName, const QString& tableName, QString& sortField, const QString& filter,
    const QString& richText1, const QString& richText2);
bool SelectFromTableWithRtfUnfiltered(DbGrid* grid, const QString& keyField, QVariant& keyValue,
    const QString& locateField, const QVariant& locateValue, int left, int top, const QString& caption,
    const QString& databaseName, const QString& tableName, QString& sortField, const QString& richText1,
    const QString& richText2);
