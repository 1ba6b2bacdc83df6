#pragma once

#include "platform/ui/window/FormPlacement.h"

#include <QDialog>
#include <QString>

class DataSource;
class DbEdit;
class DbGrid;
class DbNavigator;
class DbRichEdit;
class QLabel;
class QMenu;
class QPushButton;
class Table;

// Whose outside documents a register lists.
enum class DocRegisterKind { Kunde, Objekt, Personal };

// "Dokumenten-Verwaltung": the outside documents (files, folders, mail, web and FTP addresses) of
// the current customer, object or staff member. A double click opens a row's target.
class TF_DocRegister : public QDialog
{
    Q_OBJECT
public:
    explicit TF_DocRegister(DocRegisterKind kind, QWidget* parent = nullptr);

    DbNavigator* DBNavigator1;
    QPushButton* sbtnInfo;
    QPushButton* btnClose;
    QLabel* Label5;
    DbGrid* DBGrid1;
    DbEdit* DBEdit1; // OD_Mask
    DbEdit* DBEdit2; // OD_Prefix
    DbEdit* DBEdit3; // OD_Suffix
    DbEdit* DBEdit4; // OD_Path
    DbRichEdit* Panel4; // OD_Comment
    QMenu* PopupMenu1; // null for the staff register

    DocRegisterKind kind() const { return kind_; }
    Table* table() const;

    void FormActivate();
    // Position, size and grid columns as the register was last closed.
    void restorePlacement();
    void DBGrid1TitleClick(const QString& fieldName);
    void DBGrid1DblClick();
    // Opens the current row's target; shows it in Label5.
    void OpenTarget();
    // Applies document group groupId to the current row.
    void ApplyGroup(int groupId);
    // Copies the current row into the register of the customer's object objektNr ("Satz an Objekt
    // übergeben") or of the object's customer ("Satz an Kunden übergeben"). False when nothing was
    // written.
    bool HandOverToObjekt(int objektNr);
    bool HandOverToKunde();
    // The folder of the current row becomes chosen; on Ja every row with the old folder (with or
    // without trailing backslash) follows. The folder is OD_Path for files, OD_Filename for folders.
    void CorrectPathTo(const QString& chosen);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void editComment();
    void chooseFileName();
    void correctPath();
    bool copyRowInto(Table* target, const QString& ownerField, int ownerId, const QString& duplicateQuestion);

    DocRegisterKind kind_;
    DataSource* ds_;
    FormPlacement placement_;
};

// The caption: "Dokumenten-Verwaltung  [Kunde 1001]".
QString DocRegisterCaption(DocRegisterKind kind, int ownerNr);

// Shows the register of the current owner modally, placed below the main window; the register
// and the group table are open meanwhile and the background refresh is off.
void ShowKdDokuForm();
void ShowObjDokuForm();
void ShowPersDokuForm();
// The open register window (tests and the hand-over); null when none is shown.
TF_DocRegister* CurrentDocRegister();
