/*
 * Asks for one cut-off date in a modal dialog. AskGrenzdatum sets the position, labels and dates,
 * runs the dialog and hands the entered date back after OK. The typed text and BisDatum are
 * separate: the calendar reads and writes BisDatum and then rewrites the text, while typed text is
 * turned into a date only when OK is checked and again after the dialog has closed.
 */
#include "shell/dialogs/DateRange.h"

#include "core/base/Common.h"
#include "core/base/PackedDate.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/window/WindowFrame.h"
#include "shell/dialogs/DialogDateText.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/dialogs/Kalender.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TF_DateRange::TF_DateRange(QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, "F_DateRange", QStringLiteral("Grenzdatum eingeben"));
    auto* grid = new QGridLayout;
    lbDoneDatum
        = NewNamed<QLabel>("lbDoneDatum", QStringLiteral("Rechnungen sind übergeben bis einschl."), this);
    lbDoneDatum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit1 = NewNamed<QLineEdit>("Edit1", this);
    Edit1->setReadOnly(true);
    Edit1->setFixedWidth(81);
    lbRgBisdatum
        = NewNamed<QLabel>("lbRgBisdatum", QStringLiteral("An &OP-Verwaltung übergeben bis einschl."), this);
    lbRgBisdatum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditBisDatum = NewNamed<QLineEdit>("EditBisDatum", this);
    EditBisDatum->setFixedWidth(81);
    lbRgBisdatum->setBuddy(EditBisDatum);
    grid->addWidget(lbDoneDatum, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(lbRgBisdatum, 1, 0);
    grid->addWidget(EditBisDatum, 1, 1);
    layout->addLayout(grid);
    layout->addStretch();

    // Sets OKBtn and CancelBtn, so it comes before the connect.
    AddOkCancelRow(this, layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &TF_DateRange::accept);

    Edit1->installEventFilter(this);
    EditBisDatum->installEventFilter(this);
    setMinimumSize(319, 138);
    EditBisDatum->setFocus();
}

// A refused date skips QDialog::accept, so exec() goes on running and the user can correct the
// text.
void TF_DateRange::accept()
{
    if (FormCloseQuery())
        QDialog::accept();
}

bool TF_DateRange::FormCloseQuery()
{
    const QString text = EditBisDatum->text();
    if (!DialogTextToDate(text)) {
        ShowErrorBox(NoValidDateMessage(text));
        // The refused text is selected to be typed over.
        EditBisDatum->setFocus();
        EditBisDatum->selectAll();
        return false;
    }
    return true;
}

// The calendar starts from BisDatum, not from the typed text. With BisDatum at 1 March and 15
// March typed, cancelling the calendar puts 1 March back into the edit. Without F_Kalender only
// this rewriting takes place.
void TF_DateRange::EditBisDatumDblClick()
{
    if (F_Kalender) {
        F_Kalender->SetPos(x() + 32, y() + 128);
        F_Kalender->SetDate(BisDatum);
        if (F_Kalender->ShowModal() == QDialog::Accepted)
            BisDatum = F_Kalender->GetDate();
    }
    EditBisDatum->setText(DateToText(BisDatum));
}

void TF_DateRange::FormActivate()
{
    WindowFrame::placeFrame(*this, QPoint(FormLeft, FormTop));
}

// Each time the window becomes active it is placed at FormLeft and FormTop again, so both must be
// set before exec().
void TF_DateRange::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

bool TF_DateRange::eventFilter(QObject* watched, QEvent* event)
{
    // The read-only Edit1 opens the calendar too, but the date picked there goes to BisDatum.
    // Returning true keeps the edit from selecting a word.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == Edit1 || watched == EditBisDatum)) {
        EditBisDatumDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool AskGrenzdatum(
    TDateTime& date, int left, int top, TDateTime doneDate, const QString& bisLabel, const QString& doneLabel)
{
    auto dlg = std::make_unique<TF_DateRange>();
    dlg->FormLeft = left;
    dlg->FormTop = top;
    WindowFrame::placeFrame(*dlg, QPoint(left, top));
    // Without a done date doneLabel is not used either.
    if (doneDate != NoDate) {
        dlg->Edit1->setText(DateToText(doneDate));
        dlg->lbDoneDatum->setText(doneLabel);
    } else {
        dlg->Edit1->hide();
        dlg->lbDoneDatum->hide();
    }
    dlg->BisDatum = date;
    dlg->EditBisDatum->setText(DateToText(date));
    dlg->lbRgBisdatum->setText(bisLabel);
    // Cancelling returns before date is written, so the caller's value survives.
    if (dlg->exec() != QDialog::Accepted)
        return false;
    // OK got through FormCloseQuery with this same text, so the optional holds a value here.
    dlg->BisDatum = *DialogTextToDate(dlg->EditBisDatum->text());
    date = dlg->BisDatum;
    return true;
}
