// The page "Zusatztexte" of the document lists and the pop-up editor over their texts.
#include "accounts/docframe/DocumentListWindow.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/startup/Rights.h"
#include "masterdata/partners/RechHead.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/controls/DeferredClick.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "shell/texts/DbRtfDlg.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QVBoxLayout>

// Each memo takes two grid rows, its caption above its text, and the list's order fills the page
// from left to right, then down.
QWidget* DocumentListWindow::addTextsPage(std::initializer_list<TextMemo> memos)
{
    QWidget* texts = addPage(QStringLiteral("TabZusatztexte"), QStringLiteral("Zusatztexte"));
    // Two texts side by side in each row: four below each other take the list's room on a low
    // screen.
    auto* layout = new QGridLayout(texts);
    int at = 0;
    for (const TextMemo& m : memos) {
        // The integer division gives 0, 0, 2, 2 for the first four memos, and the remainder gives
        // columns 0, 1, 0, 1. The fourth caption thus sits in row 2, column 1, with its text in
        // row 3.
        const int row = at / 2 * 2;
        const int column = at % 2;
        ++at;
        auto* label = new QLabel(QString::fromUtf8(m.label), texts);
        label->setObjectName(QStringLiteral("Label") + QString::fromLatin1(m.name));
        if (m.general)
            addKopfFussChooser(label);
        layout->addWidget(label, row, column);
        auto* edit = new DbRichEdit(texts);
        edit->setObjectName(QString::fromLatin1(m.name));
        edit->bind(spec_.headerSource, QString::fromLatin1(m.field));
        edit->setDataReadOnly(true);
        addPopupTextMemo(edit);
        layout->addWidget(edit, row + 1, column);
    }
    return texts;
}

// Both steps are needed: the filter brings the viewport's events to the window, and textMemos_
// lets textEvent find the memo they belong to.
void DocumentListWindow::addPopupTextMemo(DbRichEdit* memo)
{
    memo->viewport()->installEventFilter(this);
    textMemos_ << memo;
}

// The property marks the control for textEvent. A caption can be passed, or the viewport of a
// registered memo, which then reacts to single and double clicks.
void DocumentListWindow::addKopfFussChooser(QWidget* control)
{
    control->setProperty("kopfFussChooser", true);
    control->installEventFilter(this);
}

// The memo is not registered for the pop-up editor; a list that wants a click to open it must also
// pass it to addPopupTextMemo.
DbRichEdit* DocumentListWindow::addLineTextMemo()
{
    MemoLineText = NewNamed<DbRichEdit>("MemoLineText", PagePositionen);
    MemoLineText->bind(spec_.lineSource, QStringLiteral("S_Text"));
    MemoLineText->setMaximumHeight(70);
    PagePositionen->layout()->addWidget(MemoLineText);
    return MemoLineText;
}

// Returns true when the event is used up. Choosers are handled before plain memos, because a plain
// memo opens its editor on the first press and a double click could then never complete.
bool DocumentListWindow::textEvent(QObject* watched, QEvent* e)
{
    DbRichEdit* memo = nullptr;
    for (DbRichEdit* m : textMemos_) {
        if (watched == m->viewport())
            memo = m;
    }
    if (watched->property("kopfFussChooser").toBool()) {
        // A text that opens the chooser on a double click opens its editor once no second press
        // follows the click.
        const auto edit = [this, memo = QPointer<DbRichEdit>(memo)] {
            if (memo && CanChange(spec_.function))
                editPopupText(memo);
        };
        return textClick_->feed(
            e, memo ? edit : std::function<void()>(), [this] { SelectKopfFussTextClick(); });
    }
    if (memo && e->type() == QEvent::MouseButtonPress && CanChange(spec_.function)) {
        editPopupText(memo);
        return true;
    }
    return false;
}

// Does not check the change right itself; callers must do so first, as textEvent does.
void DocumentListWindow::editPopupText(DbRichEdit* memo)
{
    // Nothing to edit without a current row; the focus returns to where it was.
    Table* t = memo->dataSource() ? memo->dataSource()->dataSet() : nullptr;
    if (!t || !t->isActive() || t->isEmpty())
        return;
    QPointer<QWidget> before = QApplication::focusWidget();
    EditDbRichText(this, memo, nullptr);
    if (before)
        before->setFocus();
}

void DocumentListWindow::SelectKopfFussTextClick()
{
    Table* h = headers();
    if (!h || !h->isActive() || h->isEmpty() || !CanChange(spec_.function))
        return;
    const int current = RowValue::Int(*h, "R_KFID");
    const int chosen = ChooseKopfFussText(current).value_or(0);
    // Leaving the chooser without a result counts as 0 and ends here. Picking the current
    // definition again is normally ignored, but with kopfFussAgainWhenSame it copies the texts
    // anew and overwrites changes made to them in this document.
    if (chosen <= 0 || (chosen == current && !spec_.kopfFussAgainWhenSame))
        return;
    RunDbAction([&] {
        QString kopf;
        QString fuss;
        // Looked up before edit, so an exception here does not leave the header in edit state.
        GetKopfFussText(chosen, kopf, fuss);
        h->edit();
        h->fieldByName(QStringLiteral("R_KFID"))->setAsInteger(chosen);
        h->fieldByName(QStringLiteral("R_KopfText"))->setAsString(kopf);
        h->fieldByName(QStringLiteral("R_FussText"))->setAsString(fuss);
        h->post();
    });
}
