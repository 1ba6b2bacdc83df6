#pragma once

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// A child widget by objectName; a missing one fails the test and yields null.
template <class T> T* FindChildNamed(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}
