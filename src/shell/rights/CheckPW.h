#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// "Sicherheitsabfrage": the user types a shown digit string backwards before an assigned document
// number may be changed.
class TF_CheckPW : public QDialog
{
    Q_OBJECT
public:
    explicit TF_CheckPW(QWidget* parent = nullptr);

    QLabel* lbPrompt;
    QLineEdit* EditVorgabe;
    QLineEdit* EditAntwort;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

// A permutation of "12345678" that always ends with "8".
QString MakeSecurityDigits();
// True when the answer is the shown string typed backwards, character for character.
bool IsReversedDigits(const QString& shown, const QString& answer);
// Runs the prompt modally; a wrong answer confirmed with OK is reported, cancel is silent.
bool AskSecurityDigits();
