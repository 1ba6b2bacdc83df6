/*
 * Checks the modal choice of a month and a year from two combo boxes. Each test queues a script
 * before SelectMonthYear blocks; the script reads the preselection, then confirms or cancels, and
 * the test compares the month and year variables afterwards.
 */
#include "shell/dialogs/SelectMonat.h"

#include "support/ModalScript.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(SelectMonthYear, PreselectsAndHandsBackTheChoice)
{
    int month = 3;
    int year = 2024;
    ModalScript script{[](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Monat bestimmen"));
        EXPECT_EQ(
            modal->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Lohndaten für:"));
        auto* cbMonth = modal->findChild<QComboBox*>(QStringLiteral("CbMonth"));
        auto* cbYear = modal->findChild<QComboBox*>(QStringLiteral("CbYear"));
        EXPECT_EQ(cbMonth->count(), 12);
        EXPECT_EQ(cbMonth->itemText(0), QStringLiteral("Januar"));
        EXPECT_EQ(cbMonth->currentText(), QStringLiteral("März"));
        // 2022 to 2026 with both ends included.
        EXPECT_EQ(cbYear->count(), 5);
        EXPECT_EQ(cbYear->currentText(), QStringLiteral("2024"));
        // List positions count from 0 but the month handed back counts from 1, so index 11 comes
        // back as 12. Year index 0 is the lower bound 2022.
        cbMonth->setCurrentIndex(11);
        cbYear->setCurrentIndex(0);
        modal->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    }};
    EXPECT_TRUE(SelectMonthYear(month, year, 2022, 2026, QStringLiteral("Lohndaten für:")));
    EXPECT_EQ(month, 12);
    EXPECT_EQ(year, 2022);
}

TEST(SelectMonthYear, YearOutsideTheListStartsOnTheThirdAndCancelKeepsBoth)
{
    int month = 7;
    int year = 2010;
    QString shownYear;
    ModalScript script{[&](QWidget* modal) {
        shownYear = modal->findChild<QComboBox*>(QStringLiteral("CbYear"))->currentText();
        modal->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    }};
    EXPECT_FALSE(SelectMonthYear(month, year, 2022, 2026, QString()));
    // 2010 is not in 2022 to 2026, so the third entry, 2024, is preselected.
    EXPECT_EQ(shownYear, QStringLiteral("2024"));
    EXPECT_EQ(month, 7);
    EXPECT_EQ(year, 2010);
}
