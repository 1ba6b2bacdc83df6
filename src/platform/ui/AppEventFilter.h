#pragma once

#include <QApplication>
#include <QPointer>

// The one filter of its kind over every event of the widget application: made on first use, ended
// with the application; none in a program without widgets.
template <class Filter> Filter* AppEventFilter()
{
    static QPointer<Filter> filter;
    if (!filter && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        filter = new Filter(qApp);
        qApp->installEventFilter(filter);
    }
    return filter;
}
