#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class DataSource;
class DbRichEdit;
class QPushButton;
class QWidget;
class Table;

// "Mahnung erstellen": the dunning letter of the current open item in a one-row print table,
// edited through the shared text editor and printed with the dunning form (50000).
class TF_EditMahnung : public QDialog
{
    Q_OBJECT
public:
    TF_EditMahnung(const QString& templateFile, int level, QWidget* parent = nullptr);
    ~TF_EditMahnung() override;

    QPushButton* sbtnPrint; // "&Druck"
    QPushButton* sbtnPreview; // "&Vorschau", Tag 1
    QPushButton* btnClose; // "S&chließen"
    QWidget* Panel1; // a click edits the letter
    DbRichEdit* RichEditMahnung; // the letter, read-only here

    QString tableName() const { return tableName_; }
    QString savedLetterFile() const { return savedFile_; }
    QString templateFile() const { return templateFile_; }
    Table* TabMahnung() const { return table_.get(); }

    void Panel1Click();
    void PrintClick(bool preview);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void prepareLetter();

    std::unique_ptr<Table> table_;
    DataSource* source_ = nullptr;
    QString tableName_;
    QString templateFile_;
    QString savedFile_;
    int level_ = 0;
    bool prepared_ = false;
};

// Shows the letter window with the given bounds; 1 when it was left with "S&chließen". The print
// table is deleted on the way out.
int CreateMahnung(const QString& templateFile, int level, int left, int height, int width, int top);
// The letter of the open-items window's current item for the level; true when it was confirmed.
bool WriteMahnung(int level);
