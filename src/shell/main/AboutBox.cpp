/*
 * Shows program and database version, memory figures, the network directory and the logged-in
 * users in a modal window. Directory and users come from callbacks that SetAboutBoxSources stores,
 * and the constructor already calls them through FormCreate. They therefore have to be set before
 * ShowAboutBox creates its window. The version lines are filled later, when the window is shown.
 */
#include "shell/main/AboutBox.h"

#include "platform/ui/desktop/NewNamed.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/main/MemoryStatus.h"
#include "shell/main/Version.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

// Set by ShowAboutBox while its window runs, and null again afterwards.
TAboutBox* AboutBox = nullptr;

namespace
{

// The local static is created on first use, so it does not depend on the order in which other
// globals are initialised.
AboutBoxSources& sources()
{
    static AboutBoxSources s;
    return s;
}

// The database version the about box names: the upgrade's target 240 as 2.4.
constexpr double aboutDbVersion = 2.4;

} // namespace

// Replaces the whole set: a callback left empty in s also removes the earlier one.
void SetAboutBoxSources(AboutBoxSources s)
{
    sources() = std::move(s);
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent)
{
    QVBoxLayout* layout = SetUpDialog(this, "AboutBox", QStringLiteral("Über Verimo"));
    auto* product = new QLabel(QStringLiteral("Verimo"), this);
    QFont big = product->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    product->setFont(big);
    layout->addWidget(product);
    layout->addWidget(new QLabel(QStringLiteral("Verwaltungsprogramm für den Gebäudeservice"), this));

    lbVersion = NewNamed<QLabel>("lbVersion", this);
    layout->addWidget(lbVersion);
    lbDbVersion = NewNamed<QLabel>("lbDbVersion", this);
    layout->addWidget(lbDbVersion);

    auto* memory = new QGridLayout;
    PhysMem = NewNamed<QLabel>("PhysMem", this);
    PhysMem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FreeRes = NewNamed<QLabel>("FreeRes", this);
    FreeRes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    memory->addWidget(new QLabel(QStringLiteral("Verfügbarer Speicherplatz :"), this), 0, 0);
    memory->addWidget(PhysMem, 0, 1);
    memory->addWidget(new QLabel(QStringLiteral("Belegter Speicherplatz:"), this), 1, 0);
    memory->addWidget(FreeRes, 1, 1);
    layout->addLayout(memory);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* users
        = new QLabel(QStringLiteral("Angemeldete Benutzer:\nBenutzername                 Session"), this);
    users->setFont(fixed);
    layout->addWidget(users);
    ListBox1 = NewNamed<QListWidget>("ListBox1", this);
    ListBox1->setFont(fixed);
    ListBox1->setMinimumHeight(90);
    layout->addWidget(ListBox1);

    Label5 = NewNamed<QLabel>("Label5", this);
    layout->addWidget(Label5);

    OKButton = NewNamed<QPushButton>("OKButton", QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);

    // Writes into the labels and the list, so it has to follow their creation.
    FormCreate();
}

// One blank, the name in exactly 22 characters and the number right-aligned in 7 make 30 columns.
// Longer names are cut off, which keeps the numbers in line in the fixed font.
QString TAboutBox::userLine(const DatabaseUserEntry& user)
{
    return QLatin1Char(' ') + user.userName.leftJustified(22, QLatin1Char(' '), true)
        + QString::number(user.sessionNumber).rightJustified(7);
}

void TAboutBox::FormCreate()
{
    const MemoryStatus memory = ReadMemoryStatus();
    // The German locale groups digits with dots, so 8388608 appears as 8.388.608 KB.
    PhysMem->setText(QLocale(QLocale::German).toString(memory.totalBytes / 1024) + QStringLiteral(" KB"));
    FreeRes->setText(QStringLiteral("%1 %").arg(memory.loadPercent()));
    const AboutBoxSources& s = sources();
    // Either callback may be empty: the path then stays blank, and the user list below has no
    // entries.
    Label5->setText(QStringLiteral("Netfiledir: ") + (s.netdirPath ? s.netdirPath() : QString()));
    ListBox1->clear();
    if (s.databaseUsers)
        for (const DatabaseUserEntry& user : s.databaseUsers())
            ListBox1->addItem(userLine(user));
}

void TAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    lbVersion->setText(QStringLiteral("Programm-Version ") + ProgramVersion());
    // The format pads to five characters, so 2.4 becomes " 2.40", and the leading blank separates
    // it from the label text.
    lbDbVersion->setText(QStringLiteral("Datenbank-Version") + QString::asprintf("%5.2f", aboutDbVersion));
}

void ShowAboutBox()
{
    // Freed on every way out, also when filling or showing it throws.
    auto box = std::make_unique<TAboutBox>();
    AboutBox = box.get();
    // Declared after box and so destroyed before it: AboutBox is null again by the time the window
    // is deleted, also when exec() throws.
    struct Reset {
        ~Reset() { AboutBox = nullptr; }
    } reset;
    box->exec();
}
