#pragma once

#include <QString>

#include <string>

// QString as std::string, so assertion failures print readable text.
inline std::string Str(const QString& text)
{
    return text.toStdString();
}
