#include "platform/ui/GermanLanguage.h"

#include <QAction>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace
{

QStringList ActionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            texts << a->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

} // namespace

TEST(GermanLanguage, QtTextsAndFormatsAreGerman)
{
    ASSERT_TRUE(QFileInfo::exists(GermanQtTranslationFile())) << GermanQtTranslationFile().toStdString();
    ASSERT_TRUE(InstallGermanLanguage());

    // Qt's own dialogs and the right-click menu of every field.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    QInputDialog input;
    input.setLabelText(QStringLiteral("Gruppe"));
    EXPECT_TRUE(input.cancelButtonText().contains(QStringLiteral("Abbrechen")))
        << input.cancelButtonText().toStdString();
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList items = ActionTexts(*menu);
    for (const char* german : {"&Rückgängig", "&Ausschneiden", "&Kopieren", "Einf&ügen", "Alles auswählen"})
        EXPECT_TRUE(items.contains(QString::fromUtf8(german)))
            << german << ": " << items.join('|').toStdString();

    // Numbers, dates and month names that Qt formats.
    struct Case {
        QString got;
        const char* expected;
    };
    const QLocale locale;
    const Case cases[] = {
        {locale.toString(3.5, 'f', 2), "3,50"},
        {locale.toString(1234567.891, 'f', 2), "1.234.567,89"},
        {locale.standaloneMonthName(12, QLocale::LongFormat), "Dezember"},
        {locale.toString(QDate(2024, 3, 1), QStringLiteral("dddd, d. MMMM yyyy")), "Freitag, 1. März 2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, QString::fromUtf8(c.expected));
}
