/*
 * Checks that Qt's own texts, dates and numbers come out in German once the language is installed,
 * while the environment and the C library stay as they were. Installing acts on the whole process:
 * the second test makes no install call of its own and reads what is already in effect.
 */
#include "platform/ui/desktop/GermanLanguage.h"

#include "support/LoopIdle.h"
#include "support/TempDir.h"

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{

// Qt may put the shortcut after a tab in an action's text, so "&Kopieren\tStrg+C" is cut to
// "&Kopieren". The ampersand stays.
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
    // Tested first, so that a missing translation file shows up with its path and not as a row of
    // wrong texts.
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
    // The caller owns this menu and has to delete it.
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
    // A default-constructed QLocale takes the program's default locale, so these cases test what
    // ordinary formatting code gets.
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

// Qt's file dialog dates its files in German whatever the system's language is (the tests run
// with an English one); the environment and the C library's reading of numbers stay the user's.
TEST(GermanLanguage, QtDialogsDateInGermanAndNumbersReadAsBefore)
{
    // The system locale is separate from the default one and has to answer in German as well.
    const QLocale system = QLocale::system();
    EXPECT_EQ(system.monthName(12), QStringLiteral("Dezember"));
    EXPECT_EQ(system.toString(QDate(2026, 12, 13), QLocale::ShortFormat), QStringLiteral("13.12.26"));

    TempDir dir;
    QFile file(dir.file("Rechnung.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QFileSystemModel model;
    const QModelIndex folder = model.setRootPath(dir.path());
    // The model reads the folder in the background, so its row appears only after the event loop
    // has run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount(folder) == 1; }, kLoopHangMs));
    // Column 3 holds the modification date.
    const QModelIndex date = model.index(0, 3, folder);
    const QDateTime modified = QFileInfo(file.fileName()).lastModified();
    EXPECT_EQ(model.data(date).toString(), QLocale(QLocale::German).toString(modified, QLocale::ShortFormat));

    EXPECT_FALSE(qgetenv("LC_ALL").startsWith("de_DE"));
    EXPECT_NE(qgetenv("LANGUAGE"), "de_DE:de");
    // strtod follows the C locale: with a decimal comma it would stop at the point and give 1.
    EXPECT_DOUBLE_EQ(std::strtod("1.5", nullptr), 1.5);
}
