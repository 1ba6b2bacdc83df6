/*
 * Builds a plain widget that carries nothing but its page's object name.
 */
#include "masterdata/ObjTaetigPage.h"

ObjTaetigPage::ObjTaetigPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheetTaetigkeit"));
}

void ObjTaetigPage::ObjectChanged() { }

void ObjTaetigPage::ApplyRights(bool, bool, bool) { }
