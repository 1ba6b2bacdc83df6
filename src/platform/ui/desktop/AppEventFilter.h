#pragma once

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>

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

// An application filter that sets up every widget of the class once, the first time it is shown;
// setUp returns false when the widget cannot be set up yet (tried again at its next showing).
template <class Widget> class FirstShowFilter : public QObject
{
public:
    FirstShowFilter(QObject* parent, const char* mark)
        : QObject(parent)
        , mark_(mark)
    {
    }

protected:
    virtual bool setUp(Widget* widget) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* widget = qobject_cast<Widget*>(watched);
        if (widget && !widget->property(mark_).toBool() && setUp(widget))
            widget->setProperty(mark_, true);
        return false;
    }

private:
    const char* mark_; // the property that marks a widget set up
};
