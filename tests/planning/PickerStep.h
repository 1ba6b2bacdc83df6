#pragma once

#include "support/ModalScript.h"
#include "support/WidgetFind.h"

#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

// The step a user takes in a list picker: types into its search field and takes the row found
// with Return.
inline ModalScript::Step PickBySearch(const QString& typed)
{
    return [typed](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), "F_DbSelect");
        auto* search = FindChildNamed<QLineEdit>(modal, "EditSearch");
        ASSERT_TRUE(search);
        search->setFocus();
        QTest::keyClicks(search, typed);
        QTest::keyClick(search, Qt::Key_Return);
    };
}
