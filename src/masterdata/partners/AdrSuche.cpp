/*
 * Keeps the filter history in step between a combo box and its text file. AddAdrSucheEntry copies
 * the box's items, lets AddAdrSucheItem decide, and refills and saves only when the list changed.
 */
#include "masterdata/partners/AdrSuche.h"

#include "core/base/Common.h"
#include "core/startup/Globals.h"
#include "masterdata/partners/AdressTextFile.h"

#include <QComboBox>
#include <QDir>

QString AdrSucheFileName()
{
    return QDir(SelectPath).filePath(QStringLiteral("AdrSuche.txt"));
}

bool AddAdrSucheItem(QStringList& items, const QString& text)
{
    // A repeated expression keeps its old place; it does not move to the front.
    if (items.contains(text))
        return false;
    // Makes room first: 32 items shrink to 31, then the new one makes 32. A longer list is cut
    // down too.
    while (items.size() >= kAdrSucheMax)
        items.removeLast();
    items.prepend(text);
    return true;
}

void LoadAdrSuche(QComboBox& box)
{
    box.clear();
    box.setEditText(QString());
    QStringList lines;
    QString error;
    if (ReadAdressTextFile(AdrSucheFileName(), lines, &error) == AdressFileRead::Unreadable) {
        ShowErrorBox(error);
        return;
    }
    box.addItems(lines);
    // Filling an empty box selects its first item, so the text is blanked again.
    box.setEditText(QString());
}

bool SaveAdrSuche(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    QString error;
    if (WriteAdressTextFile(AdrSucheFileName(), items, &error))
        return true;
    ShowErrorBox(error);
    return false;
}

void AddAdrSucheEntry(QComboBox& box)
{
    const QString text = box.currentText();
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    if (!AddAdrSucheItem(items, text))
        return;
    // The box keeps the text the user typed while its list changes under it.
    box.clear();
    box.addItems(items);
    box.setEditText(text);
    SaveAdrSuche(box);
}
