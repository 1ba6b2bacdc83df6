/*
 * Adds the text of the current line below the positions and a page with four texts of the document
 * header, and lets the user change them with the mouse. The memos are bound to the line and header
 * sources and are read-only in place. An event filter passes a press on a memo to editText, and a
 * double click on the caption of a general text to chooseKopfFussText. Both need an open table
 * with a row and the change right; the chooser writes the definition's id together with its two
 * texts into the header.
 */
#include "accounts/docframe/DocumentListWindow.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/startup/Rights.h"
#include "masterdata/RechHead.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/DbRichEdit.h"
#include "shell/DbRtfDlg.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace
{

// A click on a text opens its editor; a double click on a chooser control picks the definition.
class DocListTextClicks : public QObject
{
public:
    // A caption passes a null memo and so reacts just to the double click; a text passes its memo,
    // which a press hands to editText.
    DocListTextClicks(DocumentListWindow* window, DbRichEdit* memo, bool chooser, QObject* parent)
        : QObject(parent)
        , window_(window)
        , memo_(memo)
        , chooser_(chooser)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (chooser_ && e->type() == QEvent::MouseButtonDblClick) {
            window_->chooseKopfFussText();
            return true;
        }
        if (memo_ && e->type() == QEvent::MouseButtonPress) {
            window_->editText(memo_);
            return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    DocumentListWindow* window_;
    DbRichEdit* memo_;
    bool chooser_;
};

} // namespace

void DocumentListWindow::addTextPages()
{
    MemoLineText = new DbRichEdit(PagePositionen);
    MemoLineText->setObjectName(QStringLiteral("MemoLineText"));
    MemoLineText->setDataSource(spec_.lineSource);
    MemoLineText->setDataField(QStringLiteral("S_Text"));
    MemoLineText->setDataReadOnly(true);
    MemoLineText->setMaximumHeight(70);
    PagePositionen->layout()->addWidget(MemoLineText);
    // The filter sits on the viewport because a scroll area receives its mouse events there, not
    // on the outer widget.
    MemoLineText->viewport()->installEventFilter(new DocListTextClicks(this, MemoLineText, false, this));

    QWidget* page = addPage(QStringLiteral("TabZusatztexte"), QStringLiteral("Zusatztexte"));
    auto* layout = new QVBoxLayout(page);
    const struct {
        const char* name;
        const char* field;
        const char* label;
        bool chooser;
    } memos[] = {{"MemoKopfText", "R_KopfText", "Vorspanntext allgemein (Auswahl: Doppelclick/AltW)", true},
        {"MemoFussText", "R_FussText", "Nachspanntext allgemein", true},
        {"MemoVorspann", "R_VorspannText", "Vorspanntext individuell", false},
        {"MemoNachspann", "R_NachspannText", "Nachspanntext individuell", false}};
    // The memos go into TextMemos in table order: 0 head, 1 foot, 2 and 3 the individual texts.
    int i = 0;
    for (const auto& m : memos) {
        auto* label = new QLabel(QString::fromUtf8(m.label), page);
        label->setObjectName(QStringLiteral("Label") + QString::fromLatin1(m.name));
        if (m.chooser)
            label->installEventFilter(new DocListTextClicks(this, nullptr, true, label));
        layout->addWidget(label);
        auto* edit = new DbRichEdit(page);
        edit->setObjectName(QString::fromLatin1(m.name));
        edit->setDataSource(spec_.headerSource);
        edit->setDataField(QString::fromLatin1(m.field));
        edit->setDataReadOnly(true);
        // The foot text also takes the double click of its caption.
        edit->viewport()->installEventFilter(
            new DocListTextClicks(this, edit, qstrcmp(m.field, "R_FussText") == 0, edit));
        layout->addWidget(edit);
        TextMemos[i++] = edit;
    }
}

// Takes the table from the memo's own source, so it serves the line text and the header texts
// alike.
void DocumentListWindow::editText(DbRichEdit* memo)
{
    Table* t = memo->dataSource() ? memo->dataSource()->dataSet() : nullptr;
    if (!t || !t->isActive() || t->isEmpty() || !CanChange(spec_.function))
        return;
    // A QPointer, because the widget that had the focus may be destroyed while the editor is open;
    // it is then null and the focus is left alone.
    QPointer<QWidget> before = QApplication::focusWidget();
    RunDbAction([&] { EditDbRichText(this, memo, nullptr); });
    if (before)
        before->setFocus();
}

void DocumentListWindow::chooseKopfFussText()
{
    Table* h = headers();
    if (!h || !h->isActive() || h->isEmpty() || !CanChange(spec_.function))
        return;
    const int current = RowValue::Int(*h, "R_KFID");
    const int chosen = SelectKopfFussText(current, 0);
    // 0 or less means nothing was chosen. Picking the current definition again changes nothing, so
    // texts edited by hand are kept.
    if (chosen <= 0 || chosen == current)
        return;
    RunDbAction([&] {
        QString kopf;
        QString fuss;
        // Both texts are fetched before the row goes into edit state, so an exception in the
        // lookup leaves the header untouched. Id and texts are then posted together and stay in
        // step.
        GetKopfFussText(chosen, kopf, fuss);
        h->edit();
        h->fieldByName(QStringLiteral("R_KFID"))->setAsInteger(chosen);
        h->fieldByName(QStringLiteral("R_KopfText"))->setAsString(kopf);
        h->fieldByName(QStringLiteral("R_FussText"))->setAsString(fuss);
        h->post();
    });
}
