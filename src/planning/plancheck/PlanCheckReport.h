#pragma once

#include <QString>
#include <QStringList>

// The test of one tour against a service is MatchTourTaetig (core/documents/DataTool.h).

// One report line: object and service number right-aligned in 6, a blank, the reason.
QString PlanCheckLine(int objektNr, int taetigNr, const QString& reason);

// The plan check: the header lines and one line per object service that no tour of its object
// can plan, objects in number order.
QStringList BuildPlanCheckReport();
