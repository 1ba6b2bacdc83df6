#pragma once

#include "planning/reports/OpenlistRules.h"

#include <QDate>
#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class RichTextEdit;

// "Soforterledigung offener Tätigkeiten": every open activity of a past day list; the selected
// ones become done lines of their objects' control reports and leave the day lists.
class TF_Openlist : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Openlist(QWidget* parent = nullptr);
    ~TF_Openlist() override;

    QTableWidget* GridSelect = nullptr;
    RichTextEdit* DBRichEdit1 = nullptr; // tour text of the current row
    QCheckBox* cbDate = nullptr; // "Erledigungsdatum setzen auf den "
    QLineEdit* EditDate = nullptr;
    QToolButton* UpDownUp = nullptr;
    QToolButton* UpDownDown = nullptr;
    QPlainTextEdit* Memo1 = nullptr; // the run's log
    QPushButton* btnErledigen = nullptr; // "Erledigen"
    QPushButton* btnClose = nullptr;

    QDate completionDate() const { return date_; }
    void setCompletionDate(const QDate& date);
    const QList<OpenTaetigkeit>& rows() const { return rows_; }

    // Reads the list anew (the selection goes).
    void openList();
    void btnErledigenClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTourText();
    QList<OpenTaetigkeit> rows_;
    QDate date_;
};

// Opens the window modally (the day-list window's "Offenliste alle Touren").
void ShowOpenlistForm();
