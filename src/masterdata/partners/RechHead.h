#pragma once

#include "platform/ui/window/FormPlacement.h"

#include <QDialog>

#include <memory>
#include <optional>

class DataSource;
class DbGrid;
class DbNavigator;
class DbRichEdit;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class Table;

// "Definition Kopf/-Fußtexte": the head/foot text definitions of ORgHDef.DB on a table of its
// own; it also serves the document editors as the chooser of a definition.
class TF_RechHead : public QDialog
{
    Q_OBJECT
public:
    // The window starts with resultId as its result and positions itself on that row.
    explicit TF_RechHead(int resultId, QWidget* parent = nullptr);
    ~TF_RechHead() override;

    Table* TabRgHDef;
    DataSource* DsRgHDef;
    DbNavigator* DBNavigator1;
    DbGrid* GridRg;
    QMenu* PopupMenu1;
    QAction* AddTextline; // "Textzeile &hinzufügen"
    QLabel* Panel9; // "Kopftext "
    QLabel* Panel3; // "Fußtext "
    DbRichEdit* DBReKopf;
    DbRichEdit* DBReFuss;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* sbtnInfo;
    QAction* ActionPost; // "Überneh&men" (F10)
    QAction* ActionCancel; // "&Abbrechen" (Alt+Backspace)

    // Opens the table on its last row.
    void openTable();
    int resultId() const { return result_; }
    bool confirmed() const { return confirmed_; }

    void FormActivate();
    void btnOKClick();
    void AddTextlineClick();
    // The pop-up editor over the head (Panel9) or foot text (Panel3).
    void Panel9Click();
    void Panel3Click();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    void TabRgHDefNewRecord(Table& table);
    void editText(DbRichEdit* control);

    std::unique_ptr<Table> table_;
    FormPlacement placement_;
    int result_;
    bool confirmed_ = false;
};

// The chooser: the id of the definition confirmed with OK; nothing when the window was cancelled
// or closed (edits of definitions that were posted stay).
std::optional<int> ChooseKopfFussText(int currentId);
// The same with the caller's convention: the confirmed id, otherwise currentId.
int SelectKopfFussText(int currentId, int unused);
// The open window (tests); null when none is shown.
TF_RechHead* CurrentRechHead();
