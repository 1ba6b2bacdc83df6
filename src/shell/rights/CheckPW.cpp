/*
 * Guards a step with a typed check: a digit string is shuffled, shown read-only, and has to be
 * typed back in reverse order. AskSecurityDigits joins the parts: it fills the dialog from
 * MakeSecurityDigits, runs it modally and passes both field texts to IsReversedDigits. It returns
 * true only when the dialog was confirmed and the texts match.
 */
#include "shell/rights/CheckPW.h"

#include "core/base/Common.h"
#include "platform/ui/desktop/NewNamed.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

TF_CheckPW::TF_CheckPW(QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, "F_CheckPW", QStringLiteral("Sicherheitsabfrage"));
    lbPrompt = NewNamed<QLabel>("lbPrompt",
        QStringLiteral(
            "Geben Sie die vorstehende Ziffernfolge bitte\nrückwärts in das untenstehende Feld ein."),
        this);
    EditVorgabe = NewNamed<QLineEdit>("EditVorgabe", this);
    EditVorgabe->setReadOnly(true);
    // Without focus, the shown digits drop out of the tab order and the keyboard stays with
    // EditAntwort.
    EditVorgabe->setFocusPolicy(Qt::NoFocus);
    QFont bold = EditVorgabe->font();
    bold.setBold(true);
    EditVorgabe->setFont(bold);
    EditAntwort = NewNamed<QLineEdit>("EditAntwort", this);
    layout->addWidget(EditVorgabe);
    layout->addWidget(lbPrompt);
    layout->addWidget(EditAntwort);

    AddOkCancelRow(this, layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    EditAntwort->setFocus();
}

QString MakeSecurityDigits()
{
    QString s = QStringLiteral("12345678");
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // The number of moves comes from the clock: 5 March 2024, 10:20:30 gives 24 + 3 + 5 + 10 + 20
    // + 30 = 92.
    const int n = d.year() % 100 + d.month() + d.day() + t.hour() + t.minute() + t.second();
    QRandomGenerator random(quint32(now.toMSecsSinceEpoch()));
    for (int i = 0; i < n; ++i) {
        // Positions 1 to 7 only: the last digit never moves.
        const int p = int(random.bounded(7));
        // Moves one digit to the front, so no digit is lost or doubled: p = 2 turns 12345678 into
        // 31245678.
        const QChar c = s.at(p);
        s.remove(p, 1);
        s.prepend(c);
    }
    return s;
}

bool IsReversedDigits(const QString& shown, const QString& answer)
{
    // 12345678 needs the answer 87654321; an added blank or a missing digit fails.
    QString reversed = answer;
    std::reverse(reversed.begin(), reversed.end());
    return reversed == shown;
}

bool AskSecurityDigits()
{
    auto dlg = std::make_unique<TF_CheckPW>();
    dlg->EditVorgabe->setText(MakeSecurityDigits());
    dlg->EditAntwort->clear();
    if (dlg->exec() != QDialog::Accepted)
        return false;
    if (IsReversedDigits(dlg->EditVorgabe->text(), dlg->EditAntwort->text()))
        return true;
    ShowErrorBox(QStringLiteral("Die Eingabe ist nicht korrekt!"));
    return false;
}
