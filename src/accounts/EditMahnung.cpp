/*
 * Shows the dunning letter of the current open item in a modal window, where it can be edited and
 * printed. The constructor only builds the widgets. The first show creates a scratch table, fills
 * its row from the current TabOposten row, loads the letter into it and opens it, so that the
 * bound text field displays it. Printing closes the table and opens it again; the destructor
 * closes and drops it. CreateMahnung and WriteMahnung wrap the whole run and turn the dialog
 * result into an answer.
 */
#include "accounts/EditMahnung.h"

#include "accounts/EditMahnungRules.h"
#include "accounts/Oposten.h"
#include "core/base/Common.h"
#include "core/base/FileError.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/OpenFailureBox.h"
#include "core/data/RowValues.h"
#include "core/data/ScratchTables.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DataSource.h"
#include "printforms/frame/PrinterChoice.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/PrintFormRegistry.h"
#include "printforms/registry/PrintFormTypes.h"
#include "printforms/registry/SelForm.h"
#include "shell/texts/DbRtfDlg.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QPushButton>

TF_EditMahnung::TF_EditMahnung(const QString& templateFile, int level, QWidget* parent)
    : QDialog(parent)
    , table_(std::make_unique<Table>())
    , templateFile_(templateFile)
    , level_(level)
{
    setObjectName(QStringLiteral("F_EditMahnung"));
    setWindowTitle(QStringLiteral("Mahnung erstellen"));
    Table* item = DataModule1->TabOposten;
    // The item is read here for the file name and again at the first show for the table, so
    // TabOposten must stay on the same row in between.
    savedFile_ = SavedMahnungFile(RowValue::Str(item, "R_Nr"), level_);

    auto* root = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    sbtnPrint = NewNamed<QPushButton>("sbtnPrint", QStringLiteral("&Druck"), this);
    sbtnPreview = NewNamed<QPushButton>("sbtnPreview", QStringLiteral("&Vorschau"), this);
    btnClose = NewNamed<QPushButton>("btnClose", QStringLiteral("S&chließen"), this);
    btnClose->setToolTip(QStringLiteral("Bearbeitung beenden"));
    for (QPushButton* b : {sbtnPrint, sbtnPreview, btnClose})
        buttons->addWidget(b);
    buttons->addStretch();
    root->addLayout(buttons);

    Panel1 = NewNamed<QFrame>("Panel1", this);
    auto* panel = new QVBoxLayout(Panel1);
    source_ = new DataSource(table_.get(), this);
    RichEditMahnung = NewNamed<DbRichEdit>("RichEditMahnung", Panel1);
    RichEditMahnung->bind(source_, QStringLiteral("R_Text"));
    // Read in its own colours; it is changed only in the text editor a click opens.
    RichEditMahnung->setDataReadOnly(true);
    RichEditMahnung->setFocusPolicy(Qt::NoFocus);
    // Mouse events over a scrolling text widget go to its viewport, so a filter on the widget
    // itself would not see the clicks.
    RichEditMahnung->viewport()->installEventFilter(this);
    panel->addWidget(RichEditMahnung);
    root->addWidget(Panel1, 1);
    Panel1->installEventFilter(this);

    connect(sbtnPrint, &QPushButton::clicked, this, [this] { PrintClick(false); });
    connect(sbtnPreview, &QPushButton::clicked, this, [this] { PrintClick(true); });
    // Only this button ends exec() with 1, which WriteMahnung reports as confirmed; Esc or the
    // window's close box gives 0.
    connect(btnClose, &QPushButton::clicked, this, [this] { done(1); });
}

TF_EditMahnung::~TF_EditMahnung()
{
    // The member table outlives this body, so without an explicit close it could still have the
    // scratch table open when that is dropped.
    table_->close();
    if (!tableName_.isEmpty())
        try {
            if (auto db = Session::instance().database(kTuloDB))
                db->dropTable(tableName_);
        } catch (const std::exception&) {
            // The database went away with the client; nothing is left to drop.
        }
}

bool TF_EditMahnung::eventFilter(QObject* watched, QEvent* e)
{
    if ((watched == Panel1 || watched == RichEditMahnung->viewport())
        && e->type() == QEvent::MouseButtonRelease) {
        Panel1Click();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TF_EditMahnung::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window can be shown more than once. A second preparation would replace tableName_, and the
    // first scratch table would never be dropped.
    if (!prepared_) {
        prepared_ = true;
        prepareLetter();
    }
}

void TF_EditMahnung::prepareLetter()
{
    try {
        tableName_ = GetTempTableName(QStringLiteral(".db"));
        CreateMahnTable(tableName_);
    } catch (const std::exception&) {
        // The empty name is what the other methods go by: PrintClick does nothing and the
        // destructor drops nothing. The table is never opened, so clicks on the letter are ignored
        // too.
        tableName_.clear(); // the letter stays empty
        return;
    }
    try {
        FillMahnTable(*DataModule1, tableName_, *DataModule1->TabOposten);
    } catch (const std::exception& e) {
        // A refusal of the files is told in its own words, not as the temporary file's.
        ShowErrorBox(IsFileRefusal(e) ? ExceptionText(e) : kMahnTableFailedText);
        // The name stays set, so the destructor still drops the table that was created.
        return;
    }
    try {
        // A letter that fails to load is reported but does not end the preparation: the table is
        // opened below with the item's fields.
        QString error;
        if (!LoadMahnLetterIntoTable(tableName_, savedFile_, templateFile_, &error))
            ShowErrorBox(error);
    } catch (const EFileError& e) {
        ShowErrorBox(e.message());
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
    }
    table_->setDatabaseName(kTuloDB);
    table_->setTableName(tableName_);
    table_->open();
}

void TF_EditMahnung::Panel1Click()
{
    if (!table_->isActive())
        return;
    // The editor lies over the letter; hiding this window would end its exec() under the editor.
    EditDbRichText(this, RichEditMahnung, nullptr);
}

void TF_EditMahnung::PrintClick(bool preview)
{
    if (tableName_.isEmpty())
        return;
    table_->checkBrowseMode();
    // The report gets the table by name, not through this cursor, which stays closed until the
    // printing is over.
    table_->close();
    const int id = SelectPrintForm(50000, 0, x() + 100, y() + 140);
    // An id outside the family of 50000 prints nothing, but the table is reopened either way;
    // otherwise the letter would stay blank and could not be edited.
    if (SameFormFamily(id, 50000))
        PrintAfterPrinterDialog(
            this, preview, [&] { PrintMahnungReport(tableName_, preview, PrintFormPath(id)); });
    table_->open();
}

int CreateMahnung(const QString& templateFile, int level, int left, int height, int width, int top)
{
    TF_EditMahnung form(templateFile, level);
    // The parameters arrive as left, height, width, top, while setGeometry takes left, top, width,
    // height. All are int, so a mix-up would compile.
    form.setGeometry(left, top, width, height);
    return form.exec();
}

bool WriteMahnung(int level)
{
    TF_Oposten* owner = CurrentOposten();
    const QRect r = owner ? owner->geometry() : QRect(0, 0, 800, 600);
    // The level goes in twice: the template is limited to 1 to 3, the saved letter's name is not.
    // Level 5 starts from Mahnung3.rtf but looks for a saved file ending in 5.rtf.
    return CreateMahnung(MahnTemplateFile(level), level, r.left(), r.height(), r.width(), r.top()) == 1;
}
