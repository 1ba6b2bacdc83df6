/*
 * Shows the cover letter of the current quotation read-only and passes it on to the rich-text
 * editor or to printing. A mouse press on the letter hides the window, runs the editor and shows
 * the window again. Both buttons lead to printLetter, which needs an active, non-empty header
 * table and a chosen form variant. EditAnschreiben creates the window on the stack and waits in
 * its own event loop until the dialog finishes.
 */
#include "sales/quotations/EditAnschreib.h"

#include "core/base/CommonWindow.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/WindowFrame.h"
#include "printforms/frame/PrinterChoice.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"
#include "shell/texts/DbRtfDlg.h"

#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

constexpr int kAnschreibenFormType = 11000;

} // namespace

TF_EditAngNotes::TF_EditAngNotes(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_EditAngNotes"));
    setWindowTitle(QStringLiteral("Anschreiben bearbeiten"));
    auto* outer = new QVBoxLayout(this);
    PanelLetter = NewNamed<QWidget>("PanelAnschreiben", this);
    auto* panel = new QVBoxLayout(PanelLetter);
    MemoAnschreiben = NewNamed<DbRichEdit>("MemoAnschreiben", PanelLetter);
    // Without a data module the memo is bound to no source, and the window can still be built.
    MemoAnschreiben->bind(DataModule1 ? DataModule1->DsAngKopf : nullptr, QStringLiteral("R_Anschreiben"));
    MemoAnschreiben->setDataReadOnly(true);
    MemoAnschreiben->setMinimumSize(700, 320);
    MemoAnschreiben->setMaximumSize(1000, 800);
    MemoAnschreiben->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    panel->addWidget(MemoAnschreiben);
    outer->addWidget(PanelLetter, 1);
    // The filters go in after both pointers are set, because eventFilter reads PanelLetter and
    // MemoAnschreiben and neither has an initial value in the class.
    PanelLetter->installEventFilter(this);
    // A scroll area receives mouse events on its viewport, so a filter on the memo itself would
    // not see the clicks.
    MemoAnschreiben->viewport()->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    btnDruck = NewNamed<QPushButton>("btnDruck", QStringLiteral("&Druck"), this);
    btnVorschau = NewNamed<QPushButton>("btnVorschau", QStringLiteral("&Vorschau"), this);
    btnVorschau->setProperty("tag", 1);
    btnSchliessen = NewNamed<QPushButton>("btnSchliessen", QStringLiteral("S&chließen"), this);
    btnSchliessen->setToolTip(QStringLiteral("Bearbeitung beenden"));
    buttons->addWidget(btnDruck);
    buttons->addWidget(btnVorschau);
    buttons->addStretch(1);
    buttons->addWidget(btnSchliessen);
    outer->addLayout(buttons);
    connect(btnDruck, &QPushButton::clicked, this, [this] { printLetter(false); });
    connect(btnVorschau, &QPushButton::clicked, this, [this] { printLetter(true); });
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
}

TF_EditAngNotes::~TF_EditAngNotes() = default;

bool TF_EditAngNotes::eventFilter(QObject* watched, QEvent* e)
{
    if ((watched == PanelLetter || watched == MemoAnschreiben->viewport())
        && e->type() == QEvent::MouseButtonPress) {
        editLetter();
        // Swallowing the press keeps the read-only memo from handling it as well, for instance by
        // starting a text selection.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TF_EditAngNotes::editLetter()
{
    hide();
    RunDbAction([this] { EditDbRichText(this, MemoAnschreiben, nullptr); });
    // Shown again whatever happened in the editor.
    show();
}

void TF_EditAngNotes::printLetter(bool preview)
{
    RunDbAction([this, preview] {
        Table* h = DataModule1 ? DataModule1->TabAngKopf : nullptr;
        if (!h || !h->isActive() || h->isEmpty())
            return;
        const int variant = SelectPrintForm(kAnschreibenFormType, 0, x() + 100, y() + 140);
        // A result of 0 or less means no variant was chosen, and a variant outside the 11000
        // family is refused; either way nothing is printed.
        if (variant <= 0 || !SameFormFamily(variant, kAnschreibenFormType))
            return;
        // The id is read before the printer dialog opens. The print callback holds it by
        // reference, so it has to run before this action returns.
        const int id = RowValue::Int(*h, "R_ID");
        PrintAfterPrinterDialog(
            this, preview, [&] { ReportEntries().PrintAngebot2Report(id, preview, PrintFormPath(variant)); });
    });
}

void EditAnschreiben(int left, int top, int width, int height)
{
    TF_EditAngNotes w(FindMainForm());
    w.resize(width, height);
    WindowFrame::placeFrame(w, QPoint(left, top));
    // A loop of its own: the window hides while the letter is edited, which would end exec().
    w.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // finished comes from closing or rejecting the dialog but not from a plain hide(), so the loop
    // survives the editing.
    QObject::connect(&w, &QDialog::finished, &loop, &QEventLoop::quit);
    w.show();
    loop.exec();
}
