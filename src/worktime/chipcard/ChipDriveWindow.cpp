/*
 * Lets the user choose the chip-card folder, assign tariffs to kinds of working time and import
 * one month. settings_ is the state shared by all steps: loadSettings fills it, fillRows shows it,
 * the combo boxes write back into it, and runImport passes it to ChipdriveImport. ShowChipDrive
 * has to load the settings before the dialog runs. A new folder is saved at once, whereas changed
 * assignments are saved when the dialog is accepted.
 */
#include "worktime/chipcard/ChipDriveWindow.h"

#include "core/base/Common.h"
#include "core/base/PackedDate.h"
#include "core/base/SmallFiles.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/WholeFields.h"
#include "platform/ui/window/WindowFrame.h"
#include "worktime/WorkTimeRights.h"
#include "worktime/chipcard/ChipdriveImport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

// Number of tariff rows in the window. Entries beyond the fifth have no row but remain in
// settings_.tarife and are saved and imported with the others.
constexpr int kRows = 5;

// Gives "C:/Chip/" for "C:/Chip". An empty folder stays empty, because a lone separator would mean
// the root directory.
QString WithSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace

// Uses one of two sources: the stored mapping, or with forced or without a stored file the outside
// system's tariff list. settings.folder must be set beforehand, since it is the fallback for the
// first source and the search path for the second. The mapping is cleared first, so a false result
// leaves it empty, while the stored file is not touched.
bool LoadChipdriveSettings(ChipdriveSettings& settings, bool forced, const QString& imexFolder)
{
    settings.tarife.clear();
    const QString own = QDir(imexFolder).filePath(CdTarifFileName());
    if (!forced && QFileInfo::exists(own)) {
        QStringList lines;
        ReadChipdriveLines(own, lines);
        QString folder;
        ParseCdTarif(lines, folder, settings.tarife);
        // A stored folder that no longer exists, such as one on a disconnected drive, is ignored
        // and the caller's folder stays in force.
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            settings.folder = WithSeparator(folder);
        return true;
    }
    QStringList lines;
    if (!ReadChipdriveLines(QDir(settings.folder).filePath(ChipdriveRateDefFile()), lines)) {
        ShowErrorBox(QStringLiteral("Der Pfad für zur Chipdrive-Installation ist nicht korrekt\rLegen Sie "
                                    "bitte zuerst den Importpfad fest."));
        return false;
    }
    settings.tarife = ParseRateDef(lines);
    // Stores the fresh list at once, so the next unforced load finds the file and no longer reads
    // the outside system's list. An earlier mapping is overwritten.
    SaveChipdriveSettings(settings, imexFolder);
    return true;
}

// Shows the error itself, so callers need no message of their own. The text goes out as Latin-1.
bool SaveChipdriveSettings(const ChipdriveSettings& settings, const QString& imexFolder)
{
    QString error;
    if (!WriteFileReplacing(QDir(imexFolder).filePath(CdTarifFileName()),
            CdTarifText(settings.folder, settings.tarife).toLatin1(), &error)) {
        ShowErrorBox(error);
        return false;
    }
    return true;
}

TF_ChipDrive::TF_ChipDrive(QWidget* parent)
    : QDialog(parent)
    , year_(QDate::currentDate().year())
    , month_(QDate::currentDate().month())
{
    setObjectName(QStringLiteral("F_ChipDrive"));
    setWindowTitle(QStringLiteral("Chipdrive-Anbindung"));
    auto* root = new QVBoxLayout(this);
    auto* pathRow = new QHBoxLayout;
    auto* pathLabel = new QLabel(QStringLiteral("Import-Pfad"), this);
    DirectoryEdit1 = NewNamed<QLineEdit>("DirectoryEdit1", this);
    DirectoryEdit1->setReadOnly(true);
    pathLabel->setBuddy(DirectoryEdit1);
    btnChooseFolder = NewNamed<QPushButton>("btnChooseFolder", QStringLiteral("..."), this);
    btnChooseFolder->setAutoDefault(false);
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(DirectoryEdit1, 1);
    pathRow->addWidget(btnChooseFolder);
    root->addLayout(pathRow);
    lbPathWarning = NewNamed<QLabel>("lbPathWarning", QStringLiteral("Import-Pfad ist ungültig"), this);
    lbPathWarning->setStyleSheet(QStringLiteral("color: red"));
    root->addWidget(lbPathWarning);
    connect(btnChooseFolder, &QPushButton::clicked, this, [this] {
        const QString folder
            = QFileDialog::getExistingDirectory(this, QStringLiteral("Import-Pfad"), DirectoryEdit1->text());
        // The dialog returns an empty string when the user cancels; the present folder then stays.
        if (!folder.isEmpty())
            chooseFolder(folder);
    });

    auto* rows = new QGridLayout;
    rows->addWidget(new QLabel(QStringLiteral("Tarif"), this), 0, 0);
    rows->addWidget(new QLabel(QStringLiteral("Zeitart"), this), 0, 1);
    QStringList kindTexts;
    {
        Table kinds(kTuloDB, QStringLiteral("Zeitart.DB"));
        kinds.setReadOnly(true);
        // The order matters: the combo boxes store position + 1 as the kind, so the types have to
        // run 1, 2, 3 without gaps for text and number to agree.
        kinds.setIndexFieldNames(QStringLiteral("ZA_Type"));
        RunDbAction([&] {
            kinds.open();
            for (kinds.first(); !kinds.eof(); kinds.next())
                kindTexts << RowValue::Str(kinds, "ZA_Kurztext");
        });
    }
    for (int i = 0; i < kRows; ++i) {
        auto* name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("EditTarif%1").arg(i + 1));
        name->setReadOnly(true);
        auto* kind = new QComboBox(this);
        kind->setObjectName(QStringLiteral("cbZeitart%1").arg(i + 1));
        kind->addItems(kindTexts);
        // activated is sent for a choice by the user, not for setCurrentIndex, so fillRows does
        // not mark the mapping as changed. Choosing the third text (index 2) stores kind 3.
        connect(kind, &QComboBox::activated, this, [this, i](int index) {
            if (i < settings_.tarife.size() && index >= 0) {
                settings_.tarife[i].zeitart = index + 1;
                changed_ = true;
            }
        });
        rows->addWidget(name, i + 1, 0);
        rows->addWidget(kind, i + 1, 1);
        EditTarif << name;
        cbZeitart << kind;
    }
    root->addLayout(rows);

    auto* commands = new QHBoxLayout;
    const auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // Keeps Enter from pressing one of these buttons by default.
        b->setAutoDefault(false);
        return b;
    };
    btnExtDaten = button("btnExtDaten", "Ext. Daten einlesen");
    btnPrevMonth = button("btnPrevMonth", "<");
    lbMonat = NewNamed<QLabel>("lbMonat", this);
    lbMonat->setAlignment(Qt::AlignCenter);
    lbMonat->setMinimumWidth(120);
    btnNextMonth = button("btnNextMonth", ">");
    btnImport = button("btnImport", "Import");
    commands->addWidget(btnExtDaten);
    commands->addStretch(1);
    commands->addWidget(btnPrevMonth);
    commands->addWidget(lbMonat);
    commands->addWidget(btnNextMonth);
    commands->addWidget(btnImport);
    root->addLayout(commands);
    connect(btnExtDaten, &QPushButton::clicked, this, [this] {
        // A forced load overwrites the stored mapping immediately and Cancel does not bring it
        // back, hence the question beforehand.
        if (!AskYesNo(QStringLiteral("Möchten Sie die Voreinstellungen aus Chipdrive übernehmen?\r"
                                     "Aktuelle Zeitart-Zuordnungen werden dadurch ungültig!")))
            return;
        loadSettings(true);
    });
    connect(btnPrevMonth, &QPushButton::clicked, this, [this] { stepMonth(-1); });
    connect(btnNextMonth, &QPushButton::clicked, this, [this] { stepMonth(1); });
    connect(btnImport, &QPushButton::clicked, this, &TF_ChipDrive::runImport);

    MemoLog = NewNamed<QPlainTextEdit>("MemoLog", this);
    MemoLog->setReadOnly(true);
    MemoLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    root->addWidget(MemoLog, 1);
    auto* bottom = new QHBoxLayout;
    OKBtn = button("OKBtn", "OK");
    CancelBtn = button("CancelBtn", "Abbrechen");
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    root->addLayout(bottom);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Rereading the tariffs needs the right to change the chip-card settings, the import the right
    // to create time records; without it the button is hidden.
    btnExtDaten->setVisible(CanChange(kChipdriveRight));
    btnImport->setVisible(CanCreate(kZeiterfRight));
    // Start value for the first load, which keeps it when no usable folder is stored.
    settings_.folder = WithSeparator(GetProgramFolder());
    showMonth();
    resize(640, 560);
    // The data folder's path is as long as the program folder's.
    WidenWindowForCutFieldsAlways(*this);
}

// The result of the load needs no check here: the error has been shown, and the refresh then
// displays the emptied mapping.
void TF_ChipDrive::loadSettings(bool forced)
{
    LoadChipdriveSettings(settings_, forced, MandantImexPath);
    DirectoryEdit1->setText(QDir::toNativeSeparators(settings_.folder));
    fillRows();
    updateWarning();
}

void TF_ChipDrive::fillRows()
{
    for (int i = 0; i < kRows; ++i) {
        const bool entry = i < settings_.tarife.size();
        EditTarif[i]->setText(entry ? settings_.tarife[i].name : QString());
        cbZeitart[i]->setEnabled(entry);
        // Reverses the + 1 of the combo handler: kind 3 selects index 2. Rows without a tariff get
        // -1, which shows no selection.
        cbZeitart[i]->setCurrentIndex(entry ? settings_.tarife[i].zeitart - 1 : -1);
    }
}

void TF_ChipDrive::updateWarning()
{
    lbPathWarning->setVisible(!QFileInfo(settings_.folder).isDir());
}

void TF_ChipDrive::chooseFolder(const QString& folder)
{
    settings_.folder = WithSeparator(folder);
    // The load may replace settings_.folder with the stored one, so the user's choice is kept
    // aside and put back afterwards.
    const QString chosen = settings_.folder;
    LoadChipdriveSettings(settings_, false, MandantImexPath);
    settings_.folder = chosen;
    DirectoryEdit1->setText(QDir::toNativeSeparators(chosen));
    fillRows();
    SaveChipdriveSettings(settings_, MandantImexPath);
    updateWarning();
}

// Carries over one year boundary at most, so delta is meant to be 1 or -1: December 2008 plus 1
// gives January 2009.
void TF_ChipDrive::stepMonth(int delta)
{
    month_ += delta;
    if (month_ < 1) {
        month_ = 12;
        --year_;
    } else if (month_ > 12) {
        month_ = 1;
        ++year_;
    }
    showMonth();
}

void TF_ChipDrive::showMonth()
{
    lbMonat->setText(MonthName(month_) + QLatin1Char(' ') + QString::number(year_));
}

// runImport processes events while it works; without this lock a second click on Import would
// start another run inside the first.
void TF_ChipDrive::setBusy(bool busy)
{
    for (QPushButton* b : {OKBtn, CancelBtn, btnExtDaten, btnImport, btnPrevMonth, btnNextMonth})
        b->setEnabled(!busy);
}

void TF_ChipDrive::runImport()
{
    MemoLog->clear();
    // Has to precede the import, because ChipdriveBookingFile puts the month name into the file
    // name.
    LoadChipdriveMonthNames(GetProgramFolder());
    setBusy(true);
    RunDbAction([this] {
        ChipdriveImport import(*DataModule1, settings_.folder, settings_.tarife, [this](const QString& line) {
            MemoLog->appendPlainText(line);
            // Lets the window repaint, so the log grows line by line during the import.
            QApplication::processEvents();
        });
        import.run(year_, month_);
    });
    setBusy(false);
}

void ShowChipDrive()
{
    TF_ChipDrive form;
    if (const QWidget* active = QApplication::activeWindow()) {
        // Places the dialog 130 to the right of the active window and 100 below its lower edge: a
        // frame at (0, 0) with height 80 gives (130, 180).
        const QRect frame = WindowFrame::frame(*active);
        WindowFrame::placeFrame(form, QPoint(frame.x() + 130, frame.y() + frame.height() + 100));
    }
    form.loadSettings(false);
    // Cancel drops assignments made in the combo boxes; a folder chosen meanwhile has already been
    // saved by chooseFolder.
    if (form.exec() == QDialog::Accepted && form.mappingChanged())
        SaveChipdriveSettings(form.settings(), MandantImexPath);
}
