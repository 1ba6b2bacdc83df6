#pragma once

#include <QRegularExpression>
#include <QString>

// What in a message to the worker is not plain German: a path, a file name, an internal field
// name or placeholder, or an English word of the engine. Empty when there is none.
inline QString UnplainPart(const QString& text)
{
    static const QRegularExpression kinds[] = {
        QRegularExpression(QStringLiteral(R"((?:[A-Za-z]:)?[/\\][^\s/\\]+[/\\])")), // a path
        QRegularExpression(
            QStringLiteral(R"(\S+\.(db|sqlite|dat)\b)"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"(\b[A-Z]{1,3}_[A-Za-z0-9]+\b)")), // a field as the table names it
        QRegularExpression(
            QStringLiteral(R"(\((MEMO|GRAPHIC|BLOB)\))"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(
            QStringLiteral(R"(\b(database|disk|full|file|error|unable|open|locked|readonly|)"
                           R"(attempt|write|read|table|column|constraint|failed|Message|such)\b)")),
    };
    for (const QRegularExpression& kind : kinds) {
        const QRegularExpressionMatch m = kind.match(text);
        if (m.hasMatch())
            return m.captured(0);
    }
    return {};
}
