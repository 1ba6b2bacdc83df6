/*
 * Asks for a start and an end date in a modal dialog. EnterDateRange fills VonDatum and BisDatum,
 * lets ShowDates write them into the edits and copies them back after OK. Typing changes only the
 * text, except that a start later than BisDatum pulls the end along; the calendar changes the
 * members directly. On OK, FormCloseQuery reads both edits and stores them as a valid range.
 */
#include "shell/dialogs/DateRangeDlg.h"

#include "core/base/Common.h"
#include "core/base/PackedDate.h"
#include "platform/ui/desktop/NewNamed.h"
#include "shell/dialogs/DialogDateText.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/dialogs/Kalender.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TF_DateRangeDlg::TF_DateRangeDlg(QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, "F_DateRangeDlg", QStringLiteral("Datumsbereich eingeben"));
    Label2 = NewNamed<QLabel>("Label2", QStringLiteral("Rechnungen erstellen für den Zeitraum"), this);
    Label2->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label2);

    auto* line = new QHBoxLayout;
    Label1 = NewNamed<QLabel>("Label1", QStringLiteral("von einschl."), this);
    EditVonDatum = NewNamed<QLineEdit>("EditVonDatum", this);
    Label1->setBuddy(EditVonDatum);
    lbRgBisdatum = NewNamed<QLabel>("lbRgBisdatum", QStringLiteral("bis einschl."), this);
    EditBisDatum = NewNamed<QLineEdit>("EditBisDatum", this);
    lbRgBisdatum->setBuddy(EditBisDatum);
    for (QLineEdit* e : {EditVonDatum, EditBisDatum})
        e->setFixedWidth(81);
    line->addStretch();
    line->addWidget(Label1);
    line->addWidget(EditVonDatum);
    line->addSpacing(12);
    line->addWidget(lbRgBisdatum);
    line->addWidget(EditBisDatum);
    line->addStretch();
    layout->addLayout(line);
    layout->addStretch();

    AddOkCancelRow(this, layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &TF_DateRangeDlg::accept);
    connect(EditVonDatum, &QLineEdit::textChanged, this, &TF_DateRangeDlg::EditVonDatumChange);

    EditVonDatum->installEventFilter(this);
    EditBisDatum->installEventFilter(this);
    setMinimumSize(380, 138);
    // As large as its fields need, never the window system's default size.
    resize(sizeHint().expandedTo(minimumSize()));
    EditVonDatum->setFocus();
}

// Both members must be set first. Writing the start text already runs EditVonDatumChange, so a
// start of 10 May with an end of 1 May raises BisDatum to 10 May before the second line shows it.
void TF_DateRangeDlg::ShowDates()
{
    EditVonDatum->setText(PackedDateToStr(DateToPacked(VonDatum)));
    EditBisDatum->setText(PackedDateToStr(DateToPacked(BisDatum)));
}

// Runs at every change of the start text; text that is not yet a date is ignored. The end is only
// ever raised: with BisDatum at 31 March, a start of 15 April moves it to 15 April, while a start
// of 1 March leaves it. The comparison uses BisDatum, not an end date typed but not yet confirmed.
void TF_DateRangeDlg::EditVonDatumChange()
{
    const std::optional<TDateTime> from = DialogTextToDate(EditVonDatum->text());
    if (from && *from > BisDatum) {
        BisDatum = *from;
        EditBisDatum->setText(PackedDateToStr(DateToPacked(BisDatum)));
    }
}

void TF_DateRangeDlg::accept()
{
    if (FormCloseQuery())
        QDialog::accept();
}

// Checks the start before the end and puts the focus on the first edit refused. The members are
// written only after all checks have passed, so a refused OK leaves them as they were.
bool TF_DateRangeDlg::FormCloseQuery()
{
    std::optional<TDateTime> dates[2];
    QLineEdit* edits[2] = {EditVonDatum, EditBisDatum};
    for (int i = 0; i < 2; ++i) {
        const QString text = edits[i]->text();
        dates[i] = DialogTextToDate(text);
        if (!dates[i]) {
            ShowErrorBox(NoValidDateMessage(text));
            edits[i]->setFocus();
            return false;
        }
    }
    // Equal dates pass and give a range of one day.
    if (*dates[1] < *dates[0]) {
        ShowErrorBox(QStringLiteral("Das Enddatum darf nicht kleiner sein als das Anfangsdatum!"));
        EditBisDatum->setFocus();
        return false;
    }
    VonDatum = *dates[0];
    BisDatum = *dates[1];
    return true;
}

// Starts the calendar from the member, so text typed since then is replaced even when the calendar
// is cancelled.
void TF_DateRangeDlg::pickDate(TDateTime& member, QLineEdit* edit)
{
    if (F_Kalender) {
        F_Kalender->SetPos(x() + 32, y() + 128);
        F_Kalender->SetDate(member);
        if (F_Kalender->ShowModal() == QDialog::Accepted)
            member = F_Kalender->GetDate();
    }
    // For the start date this setText triggers EditVonDatumChange: picking 10 April with the end
    // at 31 March moves the end to 10 April. An end picked before the start moves nothing and is
    // refused on OK.
    edit->setText(PackedDateToStr(DateToPacked(member)));
}

void TF_DateRangeDlg::EditVonDatumDblClick()
{
    pickDate(VonDatum, EditVonDatum);
}

void TF_DateRangeDlg::EditBisDatumDblClick()
{
    pickDate(BisDatum, EditBisDatum);
}

bool TF_DateRangeDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == EditVonDatum) {
            EditVonDatumDblClick();
            // The double-click is consumed, so the edit does not select a word as well.
            return true;
        }
        if (watched == EditBisDatum) {
            EditBisDatumDblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool EnterDateRange(TDateTime& from, TDateTime& to, int left, int top, const QString& label)
{
    auto dlg = std::make_unique<TF_DateRangeDlg>();
    // The dialog opens centred on the screen whatever place the caller names.
    Q_UNUSED(left);
    Q_UNUSED(top);
    dlg->VonDatum = from;
    dlg->BisDatum = to;
    // Needs the two dates assigned above, and fills the edits that FormCloseQuery reads on OK.
    dlg->ShowDates();
    dlg->Label2->setText(label);
    // On cancel from and to keep the caller's values, even if the calendar has changed the
    // dialog's members.
    if (dlg->exec() != QDialog::Accepted)
        return false;
    from = dlg->VonDatum;
    to = dlg->BisDatum;
    return from <= to;
}
