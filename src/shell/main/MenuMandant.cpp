/*
 * Offers five clients as menu items and switches between them. The position in kClientItems is at
 * once the item's tag, the client number handed to SelectMandant and the index into the loaded
 * captions, so the order of that table must stay. Opening the menu refreshes captions and enabled
 * state; a click locks the main window until the switch is over.
 */
#include "shell/main/MenuMandant.h"

#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/Rights.h"
#include "shell/clients/MandantSwitch.h"
#include "shell/main/Tulomain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QVariant>

#include <optional>

namespace
{

constexpr TRightFunction kMandantFunction = 55;

struct ClientItem {
    const char* object;
    const char* caption;
};

const ClientItem kClientItems[] = {{"Demoinstallation1", "Demoinstallation"},
    {"MandantenAuswahl1", "Mandant 1"}, {"Mandantenauswahl2", "Mandant 2"},
    {"Mandantenauswahl3", "Mandant 3"}, {"Mandantenauswahl4", "Mandant 4"}};

// True while a switch runs; a further call then returns without effect.
bool switching = false;

const char* const kDesignCaption = "verimoDesignCaption";

} // namespace

void BuildMandantMenu(TF_TuloMain& w)
{
    QMenu* menu = w.addMainMenu(QStringLiteral("Mandant1"), QStringLiteral("Mandant"));
    menu->menuAction()->setVisible(CanView(kMandantFunction));
    // The bound has to equal the number of rows in kClientItems.
    for (int tag = 0; tag < 5; ++tag) {
        QAction* item = w.addMenuItem(menu, QString::fromLatin1(kClientItems[tag].object),
            QString::fromUtf8(kClientItems[tag].caption), [tag] { MandantenAuswahlClick(tag); });
        item->setData(tag);
        item->setProperty(kDesignCaption, item->text());
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { Mandant1Click(menu); });
}

void Mandant1Click(QMenu* menu)
{
    const QList<std::optional<QString>> captions = LoadMandantCaptions(ProgramFolder);
    for (QAction* item : menu->actions()) {
        // The separator and "Abbrechen" carry no tag and stay as they are.
        if (!item->data().isValid())
            continue;
        const int tag = item->data().toInt();
        // A line taken out of the file gives the item its own caption back.
        const QString design = item->property(kDesignCaption).toString();
        // With three captions loaded, tags 3 and 4 lie past the end and show "Mandant 3" and
        // "Mandant 4".
        item->setText(tag >= 0 && tag < captions.size() ? captions[tag].value_or(design) : design);
        item->setEnabled(tag != MandantNr);
    }
}

void MandantenAuswahlClick(int mandantNr)
{
    if (switching)
        return;
    switching = true;
    if (F_TuloMain)
        F_TuloMain->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    InstallDone = false;
    // Undoes the lock in its destructor, so that it also happens when SelectMandant throws.
    struct Restore {
        ~Restore()
        {
            if (F_TuloMain)
                F_TuloMain->setEnabled(true);
            QApplication::restoreOverrideCursor();
            switching = false;
            // The address window's tables are open again after every switch.
            if (AppHooks().masterData.OpenAdressTables.isSet())
                AppHooks().masterData.OpenAdressTables();
        }
    } restore;
    SelectMandant(mandantNr, true, false);
}
