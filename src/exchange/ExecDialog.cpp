#include "exchange/ExecDialog.h"

#include "core/base/Common.h"
#include "platform/db/locks/LostSessionEdits.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/desktop/NewNamed.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

ExecDialog::ExecDialog(QWidget* parent)
    : QDialog(parent)
{
    setModal(true);
    resize(460, 170);
    auto* layout = new QVBoxLayout(this);
    LabelFile = NewNamed<QLabel>("LabelFile", this);
    LabelStage = NewNamed<QLabel>("LabelStage", this);
    LabelRecord = NewNamed<QLabel>("LabelRecord", this);
    for (QLabel* l : {LabelFile, LabelStage, LabelRecord}) {
        l->setTextFormat(Qt::PlainText);
        l->setMinimumWidth(420);
        layout->addWidget(l);
    }
    ProgressBar1 = NewNamed<QProgressBar>("ProgressBar1", this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnAbbruch = NewNamed<QPushButton>("BtnAbbruch", QStringLiteral("A&bbruch"), this);
    BtnSchliessen = NewNamed<QPushButton>("BtnSchliessen", QStringLiteral("&Schließen"), this);
    BtnSchliessen->hide();
    buttons->addWidget(BtnAbbruch);
    buttons->addWidget(BtnSchliessen);
    layout->addLayout(buttons);
    connect(BtnAbbruch, &QPushButton::clicked, this, [this] {
        if (onCancel)
            onCancel();
    });
    connect(BtnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
}

void ExecDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    QTimer::singleShot(0, this, [this] { perform(); });
}

void ExecDialog::perform()
{
    QApplication::processEvents();
    // Nothing may leave the event loop's call: an error ends the run with its message.
    try {
        if (work)
            work();
    } catch (const EAbort&) {
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
    if (finalStage)
        LabelStage->setText(finalStage());
    finished_ = true;
    BtnAbbruch->hide();
    // A lost session's one box came where the run met it, or comes from the window below: the
    // window goes at once, so no close of the worker's meets the loss again.
    if (SessionLostNow()) {
        done(QDialog::Rejected);
        return;
    }
    BtnSchliessen->show();
    BtnSchliessen->setFocus();
}

void ExecDialog::reject()
{
    // Escape and the title bar's close button end the window only after the run; during it
    // they cancel as "A&bbruch" does.
    if (finished_) {
        QDialog::reject();
        return;
    }
    if (onCancel)
        onCancel();
}
