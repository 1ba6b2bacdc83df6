#pragma once

#include "planning/reports/BerichtBrowser.h"

#include <memory>

class FormPlacement;
class QFrame;
class QLabel;
class QPushButton;

// "Kontrollberichte": the objects, the report heads of the current object and the lines of the
// current head. Creates the reports from the day lists, marks, previews and prints heads,
// deletes them or moves them into the archive, and opens the report texts.
class TF_Bericht : public BerichtBrowser
{
    Q_OBJECT
public:
    explicit TF_Bericht(QWidget* parent = nullptr);
    ~TF_Bericht() override;

    QLabel* LabelKontrollText = nullptr; // "Kontrolltext"
    QFrame* PanelState = nullptr;
    QLabel* LabelState = nullptr;
    QLabel* LabelCounter = nullptr;
    QPushButton* btnCreateBer = nullptr; // "Er&zeugen"
    QPushButton* sbtnPrint = nullptr; // "Dr&uck", tag 0
    QPushButton* sbtnDelete = nullptr; // "&Löschen", tag 1
    QPushButton* sbtnPrintDel = nullptr; // "Druck+L.", tag 2
    QPushButton* sbtnAblage = nullptr; // "Abla&ge", tag 3
    QPushButton* sbtnPrintAbl = nullptr; // "Druck+A.", tag 4
    QPushButton* btnEdTexte = nullptr; // "&Zusatztext"
    QPushButton* btnPost = nullptr; // F10 "Überneh&men"
    QPushButton* btnCancel = nullptr; // Alt+Backspace "&Abbrechen"

    Table* TabBerKopf() const { return heads_.get(); }
    Table* TabBerSatz() const { return lines_.get(); }

    void openTables() override;
    // Shows and enables the commands the rights of function 19 allow.
    void applyRights();

    void btnCreateBerClick();
    void sbtnPrintClick(int tag);
    void btnEdTexteClick();
    void EditKontrollText();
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
    void removeMarked(bool toArchive);

    std::unique_ptr<FormPlacement> place_;
    bool canChange_ = false;
};

// Opens the control-report window modally (function 19).
void ShowBerichtForm();
