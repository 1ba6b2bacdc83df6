/*
 * Defines the shared report settings, initially working database and document tables.
 */
#include "core/documents/ReportSource.h"

QString ReportDatabaseName = QStringLiteral("TuloDB");
unsigned char ReportSourceKind = ReportSourceDocuments;
