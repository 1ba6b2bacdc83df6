#pragma once

#include <QAnyStringView>

#include <utility>

// A new object of type T, made from args, under the objectName the window's code and its tests
// know it by.
template <typename T, typename... Args> T* NewNamed(QAnyStringView name, Args&&... args)
{
    auto* object = new T(std::forward<Args>(args)...);
    object->setObjectName(name);
    return object;
}
