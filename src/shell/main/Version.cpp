/*
 * Wraps the VERIMO_PROGRAM_VERSION macro, which must be a string literal.
 */
#include "shell/main/Version.h"

QString ProgramVersion()
{
    return QStringLiteral(VERIMO_PROGRAM_VERSION);
}
