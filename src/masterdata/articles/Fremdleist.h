#pragma once

#include "masterdata/MasterDataWindow.h"

#include <QPointer>

class DbEdit;
class DbRichEdit;
class QLabel;

// "Fremdleistungen": the services bought in for objects (TabFremdLeist), each from a line of an
// incoming invoice, waiting to be billed to the customer. A viewer: the user searches, sorts,
// reads the text, deletes rows and prints the list; rows are never started here, since a row
// without its invoice line and object would be billed to nobody.
class TF_Fremdleist : public MasterDataWindow
{
    Q_OBJECT
public:
    explicit TF_Fremdleist(QWidget* parent = nullptr);

    QWidget* TsGrunddaten;
    DbRichEdit* DBRichEditText;
    QLabel* lbRecordCount; // right-aligned in at least 5 characters
    QLabel* lbRecordNo;

    // Record count and current record number of TabFremdLeist into the two labels.
    void ShowRecordPosition();

protected:
    void openAuxTables() override;
    void printList(bool preview, const QString& layoutFile) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildGrunddaten();
};

// The open window while ShowFremdleistForm runs; null otherwise.
extern QPointer<TF_Fremdleist> F_Fremdleist;
// Opens TabFremdLeist, shows the window modally, then closes the table (also after an error).
void ShowFremdleistForm();
