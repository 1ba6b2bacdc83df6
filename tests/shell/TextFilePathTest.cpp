/*
 * Checks that TextFilePath places a file name in a folder and returns an empty string for names
 * that lead elsewhere, subfolders included.
 */
#include "shell/clients/TextFilePath.h"

#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(TextFilePath, NamesStayInsideTheirFolder)
{
    TempDir home;
    const QString folder = home.file("Form0001");
    QDir().mkpath(folder);
    QDir().mkpath(home.file("Anderes"));
    struct Case {
        QString name;
        QString expected;
    };
    // No file is created here, so an accepted path need not exist. A full path inside the folder
    // is accepted and loses its ./ part; the names with a backslash or a drive prefix are refused.
    const Case cases[] = {
        {"Tagesliste.rtf", folder + "/Tagesliste.rtf"},
        {folder + "/Tagesliste.rtf", folder + "/Tagesliste.rtf"},
        {folder + "/./Tagesliste.rtf", folder + "/Tagesliste.rtf"},
        {"../Anderes/x.rtf", ""},
        {home.file("Anderes/x.rtf"), ""},
        {folder + "/../Anderes/x.rtf", ""},
        {"Sub/x.rtf", ""},
        {"..\\x.rtf", ""},
        {"..", ""},
        {"C:x.rtf", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFilePath(folder, c.name).toStdString(), c.expected.toStdString())
            << c.name.toStdString();
}
