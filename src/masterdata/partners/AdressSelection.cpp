/*
 * Saves the marked addresses as a list of numbers in a text file and sets the marks again from
 * such a file. Saving collects the numbers through a filtered cursor, formats them into lines and
 * writes them; loading parses the lines into a set and walks the whole address table once,
 * adjusting each row's mark. Both use a cursor of their own, so the row shown in the address
 * window does not move during the walk. The dialog functions only choose the path and hand it on.
 */
#include "masterdata/partners/AdressSelection.h"

#include "core/base/Common.h"
#include "core/base/SmallFiles.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "masterdata/partners/AdressTextFile.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QFileDialog>
#include <QSet>

namespace
{

constexpr TRightFunction kAdressSelFunction = 62;
constexpr int kSelLineLimit = 80;

const QString kSelNoMarkedText = QStringLiteral("Es sind keine Sätze markiert!");

Table& SelAdressTable()
{
    if (!DataModule1 || !DataModule1->TabAdress)
        throw EDatabaseError(QStringLiteral("Die Adressen sind nicht geöffnet."));
    return *DataModule1->TabAdress;
}

// A cursor of its own on the data module's address table, primary-index order.
std::unique_ptr<Table> OpenSelCursor()
{
    const Table& adress = SelAdressTable();
    auto cursor = std::make_unique<Table>(adress.databaseName(), adress.tableName());
    cursor->open();
    return cursor;
}

// Sets the mark of the cursor's current row when it differs.
void WriteSelMark(Table& cursor, bool marked)
{
    Field* f = cursor.fieldByName(QStringLiteral("A_Selected"));
    // A mark that is still null counts as different, so even marked = false writes an explicit
    // value there. Rows that already hold the wanted mark are neither edited nor posted, which
    // keeps the walk over the table from touching them.
    if (!f->isNull() && f->asBoolean() == marked)
        return;
    cursor.edit();
    f->setAsBoolean(marked);
    cursor.post();
}

} // namespace

QStringList FormatAdressSelectionLines(const QList<int>& numbers)
{
    QStringList lines;
    QString line;
    for (const int nr : numbers) {
        line += QString::number(nr) + QLatin1Char(';');
        // The length is tested after the number is added, so a number is never split. Four-digit
        // numbers take five characters each: sixteen give 80, which is not yet over the limit, and
        // the seventeenth ends the line at 85.
        if (line.size() > kSelLineLimit) {
            lines << line;
            line.clear();
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

int TakeNextSelNr(QString& line)
{
    const int pos = line.indexOf(QLatin1Char(';'));
    // Emptying the line matters to ParseAdressSelectionLines, whose loop runs until nothing is
    // left. "12;x;7" gives 12, then 0 for the x, and then 0 again for the 7, as no ";" follows it.
    if (pos < 0) {
        line.clear();
        return 0;
    }
    const QString piece = line.left(pos);
    line.remove(0, pos + 1);
    bool ok = false;
    const int nr = piece.toInt(&ok);
    return ok ? nr : 0;
}

QList<int> ParseAdressSelectionLines(const QStringList& lines)
{
    QList<int> numbers;
    // The loop variable is a copy on purpose, because TakeNextSelNr eats the line it is given.
    for (QString line : lines) {
        while (!line.isEmpty())
            numbers << TakeNextSelNr(line);
    }
    return numbers;
}

QList<int> MarkedAdressNumbers()
{
    auto cursor = OpenSelCursor();
    cursor->setFilter(QStringLiteral("A_Selected='True'"));
    cursor->setFiltered(true);
    QList<int> numbers;
    for (cursor->first(); !cursor->eof(); cursor->next())
        numbers << FieldAsIntDef(cursor.get(), QStringLiteral("A_Nr"), 0);
    return numbers;
}

bool SaveAdressSelectionFile(const QString& path)
{
    const QList<int> numbers = MarkedAdressNumbers();
    if (numbers.isEmpty()) {
        ShowErrorBox(kSelNoMarkedText);
        return false;
    }
    QString error;
    if (!WriteAdressTextFile(path, FormatAdressSelectionLines(numbers), &error)) {
        ShowErrorBox(error);
        return false;
    }
    return true;
}

bool LoadAdressSelectionFile(const QString& path, bool keepExisting)
{
    if (!CanChange(kAdressSelFunction)) {
        ShowNoticeBox(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        return false;
    }
    QStringList lines;
    QString error;
    const AdressFileRead read = ReadAdressTextFile(path, lines, &error);
    if (read != AdressFileRead::Ok) {
        ShowErrorBox(read == AdressFileRead::Missing ? FileNotReadableText(path) : error);
        return false;
    }
    QSet<int> wanted;
    for (const int nr : ParseAdressSelectionLines(lines)) {
        // 0 stands for a piece that is no number, never for an address.
        if (nr != 0)
            wanted.insert(nr);
    }
    try {
        auto cursor = OpenSelCursor();
        // Declared after the cursor and therefore destroyed before it. An exception in the loop
        // skips the commit, so the marks written up to then are not kept.
        Transaction transaction(cursor->database());
        for (cursor->first(); !cursor->eof(); cursor->next()) {
            // A row without a number reads as 0, which the set never holds, so it counts as not
            // listed.
            const bool listed = wanted.contains(FieldAsIntDef(cursor.get(), QStringLiteral("A_Nr"), 0));
            if (listed)
                WriteSelMark(*cursor, true);
            else if (!keepExisting)
                WriteSelMark(*cursor, false);
        }
        transaction.commit();
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
        return false;
    }
    RefreshIfBrowsing(&SelAdressTable());
    return true;
}

std::unique_ptr<QFileDialog> MakeAdressSelectionDialog(bool save, QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setObjectName(save ? QStringLiteral("SaveDialogSel") : QStringLiteral("OpenDialogSel"));
    dialog->setDirectory(SelectPath);
    dialog->setNameFilter(QStringLiteral("Auswahldateien(*.sel)"));
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(QStringLiteral("sel"));
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    return dialog;
}

void SaveAdressSelection(QWidget* parent)
{
    // Asked before the dialog opens, so that nobody picks a file name for nothing.
    // SaveAdressSelectionFile collects the numbers afresh afterwards.
    if (MarkedAdressNumbers().isEmpty()) {
        ShowErrorBox(kSelNoMarkedText);
        return;
    }
    auto dialog = MakeAdressSelectionDialog(true, parent);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    SaveAdressSelectionFile(dialog->selectedFiles().first());
}

void LoadAdressSelection(QWidget* parent)
{
    auto dialog = MakeAdressSelectionDialog(false, parent);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    LoadAdressSelectionFile(dialog->selectedFiles().first());
}
