/*
 * Lets the user edit the two extra texts of the control reports, both fields of a single row in
 * TabBerText. ShowBerTextForm opens the table, runs the dialog, then ends any pending edit and
 * puts the table back into its earlier open or closed state. The dialog shows both fields
 * disabled; a mouse press on a label or frame arrives in eventFilter, which passes the matching
 * control to EditText. EditText makes sure the row exists before it opens the pop-up editor.
 */
#include "planning/reports/BerText.h"

#include "core/base/CommonWindow.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/FormPlacement.h"
#include "platform/ui/window/WindowFrame.h"
#include "shell/texts/DbRtfDlg.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>

namespace
{

const QString kBerTextIni = QStringLiteral("VRPlan03.ini");
const QString kBerTextSection = QStringLiteral("Bericht_Zusatz");

} // namespace

void EnsureBerTextRow()
{
    Table* t = RequireDataModule().TabBerText;
    if (!t->isActive())
        t->open();
    // A pending edit is ended before the cursor moves or a row is appended.
    t->checkBrowseMode();
    if (!t->isEmpty()) {
        t->first();
        return;
    }
    t->append();
    // Only an ID still empty after append() is filled, so a value the table assigned itself is
    // kept.
    if (t->fieldByName(QStringLiteral("ID"))->isNull())
        SetNextFreeID(*t, QStringLiteral("ID"));
    t->post();
}

TF_EdBerTxt::TF_EdBerTxt(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_EdBerTxt"));
    setWindowTitle(QStringLiteral("Berichts-Zusatztexte bearbeiten"));
    source_ = new DataSource(RequireDataModule().TabBerText, this);

    auto panel = [this](const char* name, QLabel*& label, const QString& caption, DbRichEdit*& edit,
                     const char* editName, const char* field) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QString::fromLatin1(name));
        frame->setFrameShape(QFrame::StyledPanel);
        label = new QLabel(caption, frame);
        // The label's name comes from the edit's: "EditHead" without its first four characters
        // gives "LabelHead".
        label->setObjectName(QStringLiteral("Label") + QString::fromLatin1(editName).mid(4));
        label->setCursor(Qt::PointingHandCursor);
        edit = new DbRichEdit(frame);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->bind(source_, QString::fromLatin1(field));
        // Disabled, the text cannot be changed in place, and Qt passes a mouse press on it up to
        // the frame, whose filter opens the editor.
        edit->setEnabled(false);
        frame->installEventFilter(this);
        label->installEventFilter(this);
        auto* layout = new QVBoxLayout(frame);
        auto* top = new QHBoxLayout;
        top->addWidget(label);
        top->addStretch(1);
        layout->addLayout(top);
        layout->addWidget(edit, 1);
        return std::pair{frame, top};
    };
    auto [headPanel, headTop]
        = panel("PanelHead", LabelHead, QStringLiteral("Vorspann-Text"), EditHead, "EditHead", "E_Head");
    auto [footPanel, footTop]
        = panel("PanelFoot", LabelFoot, QStringLiteral("Nachspann-Text"), EditFoot, "EditFoot", "E_Foot");
    Q_UNUSED(footTop);
    btnClose = NewNamed<QPushButton>("btnClose", QStringLiteral("S&chließen"), headPanel);
    headTop->addWidget(btnClose);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    Splitter1 = NewNamed<QSplitter>("Splitter1", Qt::Vertical, this);
    Splitter1->addWidget(headPanel);
    Splitter1->addWidget(footPanel);
    Splitter1->setChildrenCollapsible(false);
    headPanel->setMinimumHeight(150);
    footPanel->setMinimumHeight(150);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Splitter1);
    setMinimumSize(800, 400);
    setMaximumSize(1000, 800);
    resize(800, 560);

    FormPlacement place(kBerTextIni, kBerTextSection);
    const QVariant foot = place.readValue(QStringLiteral("PanelFoot.Height"));
    // The head gets what the stored foot height leaves: at the height of 560 set above, a stored
    // 200 gives 360 and 200. Without a stored value the splitter keeps its own division.
    if (foot.isValid())
        Splitter1->setSizes({height() - foot.toInt(), foot.toInt()});
    // At the control-report window's left edge, 24 pixels below its top.
    if (QWidget* owner = parentWidget())
        WindowFrame::placeFrame(*this, WindowFrame::frameTopLeft(*owner->window()) + QPoint(0, 24));
    // QDialog emits finished however the window is closed, while the panels still exist, so the
    // height can be read here.
    connect(this, &QDialog::finished, this, [this, footPanel] {
        FormPlacement(kBerTextIni, kBerTextSection)
            .writeValue(QStringLiteral("PanelFoot.Height"), footPanel->height());
    });
}

TF_EdBerTxt::~TF_EdBerTxt() = default;

bool TF_EdBerTxt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == LabelHead || watched == EditHead->parent()) {
            EditText(EditHead);
            return true;
        }
        if (watched == LabelFoot || watched == EditFoot->parent()) {
            EditText(EditFoot);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The row is made only now, not on opening, so merely looking at the window adds nothing to the
// table. If that step fails, the editor stays shut.
void TF_EdBerTxt::EditText(DbRichEdit* control)
{
    if (!RunDbAction([] { EnsureBerTextRow(); }))
        return;
    RunDbAction([&] { EditDbRichText(this, control, nullptr); });
}

void ShowBerTextForm()
{
    Table* t = RequireDataModule().TabBerText;
    const bool wasOpen = t->isActive();
    if (!RunDbAction([t] {
            t->open();
            t->first();
        }))
        return;
    {
        // The inner block destroys the dialog, and with it the data source on the table, before
        // the table may be closed below.
        TF_EdBerTxt form(QApplication::activeWindow());
        form.exec();
    }
    RunDbAction([t, wasOpen] {
        t->checkBrowseMode();
        if (!wasOpen)
            t->close();
    });
}
