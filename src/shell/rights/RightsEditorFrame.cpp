/*
 * Builds the dialog skeleton of the rights editors and keeps the modified flag in step with the
 * save button. A derived window adds its buttons with addButton(), puts its grids into gridRow()
 * and then calls orderTabs(), which links what has been added by that time. The frame knows
 * nothing of the record itself: it reaches it through the virtual saveQuestion() and saveEdited().
 */
#include "shell/rights/RightsEditorFrame.h"

#include "core/base/Common.h"
#include "core/documents/DsTools.h"
#include "platform/ui/desktop/NewNamed.h"
#include "shell/dialogs/DialogFrame.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

RightsEditorFrame::RightsEditorFrame(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, objectName, caption);
    buttons_ = new QHBoxLayout;
    btnSpeichern = NewNamed<QPushButton>("btnSpeichern", QStringLiteral("Speichern"), this);
    btnLoeschen = NewNamed<QPushButton>("btnLoeschen", QStringLiteral("Löschen"), this);
    btnInfo = NewNamed<QPushButton>("btnInfo", QStringLiteral("&?Info?"), this);
    // QDialog lets Enter press an auto-default button; switched off, Enter in a grid does not set
    // off one of these.
    for (QPushButton* b : {btnSpeichern, btnLoeschen, btnInfo})
        b->setAutoDefault(false);
    buttons_->addWidget(btnSpeichern);
    buttons_->addWidget(btnLoeschen);
    buttons_->addStretch();
    buttons_->addWidget(btnInfo);
    layout->addLayout(buttons_);
    grids_ = new QHBoxLayout;
    layout->addLayout(grids_, 1);

    connect(btnSpeichern, &QPushButton::clicked, this, &RightsEditorFrame::SaveClick);
    connect(
        btnInfo, &QPushButton::clicked, this, [] { ShowHelpPage(QStringLiteral("benutzerrechte.html")); });
    setModified(false);
}

QPushButton* RightsEditorFrame::addButton(const QString& caption, const QString& objectName)
{
    auto* button = NewNamed<QPushButton>(objectName, caption, this);
    button->setAutoDefault(false);
    // The number of buttons added so far is the next free place: the first goes to 0, the second
    // to 1, so they stand in call order before "Speichern".
    buttons_->insertWidget(int(leading_.size()), button);
    leading_ << button;
    return button;
}

void RightsEditorFrame::orderTabs(const QList<QWidget*>& grids)
{
    QList<QWidget*> chain = leading_;
    chain << btnSpeichern << btnLoeschen << btnInfo << grids;
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// Changes go through here rather than to Modified directly, or the button would no longer match
// the flag.
void RightsEditorFrame::setModified(bool modified)
{
    Modified = modified;
    btnSpeichern->setEnabled(modified);
}

void RightsEditorFrame::askSave()
{
    if (Modified && AskYesNo(saveQuestion()))
        saveEdited();
}

void RightsEditorFrame::SaveClick()
{
    saveEdited();
    setModified(false);
}

// QDialog ends accepting, rejecting and closing in done(), so the question is asked on each of
// these ways out.
void RightsEditorFrame::done(int result)
{
    askSave();
    setModified(false);
    QDialog::done(result);
}
