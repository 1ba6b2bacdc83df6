#pragma once

#include <QWidget>

// The object window's services page "T&ätigkeit": the services contracted for the data module's
// current object (TabObjTaetig, linked to TabObjekt).
class ObjTaetigPage : public QWidget
{
    Q_OBJECT
public:
    explicit ObjTaetigPage(QWidget* parent = nullptr);

    // The object window calls this when its current object changes and when it is activated.
    void ObjectChanged();
    // The object window passes on its rights (function 10) at every activation.
    void ApplyRights(bool canChange, bool canCreate, bool canDelete);
};
