#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

// A row chosen from a drop-down as a user does: a click on the box opens its list, the arrow keys
// walk to the row and Enter takes it. (The list ignores a click that comes within a double-click
// time of the click that opened it, so a test takes the row with the keys.)
inline void ChooseFromDropDown(QComboBox* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible()) << "the list did not open";
    const int wanted = box->findText(text);
    ASSERT_GE(wanted, 0) << text.toStdString() << " not offered";
    for (int step = 0; step < box->count() && list->currentIndex().row() != wanted; ++step)
        QTest::keyClick(list, list->currentIndex().row() < wanted ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(list->currentIndex().row(), wanted);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible()) << "the list stayed open";
}
