/*
 * Translates a field's edit mask into Qt's input-mask language and reads the edit's text back by
 * it. The constructor fills two results in step: the Qt mask, and one place per shown character
 * that says whether it is a literal or must be filled. The three queries then walk the shown text
 * and these places by the same index.
 */
#include "platform/ui/controls/EditMask.h"

#include <QStringList>

namespace
{

// The parts of a mask text, split at the ';' that are not escaped.
QStringList maskParts(const QString& mask)
{
    // Starts with one empty part, so parts[0] exists even for an empty mask.
    QStringList parts{QString()};
    for (int i = 0; i < mask.size(); ++i) {
        if (mask[i] == QLatin1Char('\\') && i + 1 < mask.size()) {
            // Keeps the backslash with its character, so the constructor still sees the escape:
            // "0\;0;0" splits into "0\;0" and "0".
            parts.last() += mask.mid(i, 2);
            ++i;
        } else if (mask[i] == QLatin1Char(';')) {
            parts << QString();
        } else {
            parts.last() += mask[i];
        }
    }
    return parts;
}

// A literal in Qt's mask language.
QString qtLiteral(QChar c)
{
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\");
    return special.contains(c) ? QString(QLatin1Char('\\')) + c : QString(c);
}

} // namespace

EditMask::EditMask(const QString& mask)
{
    const QStringList parts = maskParts(mask);
    if (parts.size() > 1)
        saveLiterals_ = parts[1].trimmed() != QLatin1String("0");
    if (parts.size() > 2 && !parts[2].isEmpty())
        blank_ = parts[2].at(0);
    const QString m = parts[0];
    // "!90/90;1;_" becomes "09.09;_" with five places. Qt's digits are the other way round: its 9
    // demands a digit, its 0 leaves it optional.
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        QString qt;
        Place place;
        switch (c.unicode()) {
        case '!':
            continue;
        case '>':
        case '<':
            // Case switches take up no character in the edit, so they continue past the append to
            // places_; a place here would shift the index of those after it. Qt's own ! ends case
            // conversion.
            if (c == QLatin1Char('<') && i + 1 < m.size() && m[i + 1] == QLatin1Char('>')) {
                inputMask_ += QLatin1Char('!');
                ++i;
            } else {
                inputMask_ += c;
            }
            continue;
        case '0':
            qt = QStringLiteral("9");
            place.required = true;
            break;
        case '9':
            qt = QStringLiteral("0");
            break;
        case '#':
            qt = QStringLiteral("#");
            break;
        case 'L':
            qt = QStringLiteral("A");
            place.required = true;
            break;
        case 'l':
            qt = QStringLiteral("a");
            break;
        case 'A':
            qt = QStringLiteral("N");
            place.required = true;
            break;
        case 'a':
            qt = QStringLiteral("n");
            break;
        case 'C':
            qt = QStringLiteral("X");
            place.required = true;
            break;
        case 'c':
            qt = QStringLiteral("x");
            break;
        case '/':
            qt = qtLiteral(QLatin1Char('.')); // the German date separator
            place.literal = true;
            break;
        case '_':
            qt = qtLiteral(QLatin1Char(' '));
            place.literal = true;
            break;
        case '\\':
            // A backslash ending the mask has nothing to escape and stands for itself.
            if (i + 1 < m.size())
                ++i;
            qt = qtLiteral(m[i]);
            place.literal = true;
            break;
        default:
            qt = qtLiteral(c);
            place.literal = true;
            break;
        }
        inputMask_ += qt;
        places_ << place;
    }
    // A mask of switches alone, such as ">", counts as no mask.
    if (places_.isEmpty())
        inputMask_.clear();
    else
        inputMask_ += QLatin1Char(';') + QString(blank_);
}

bool EditMask::isBlank(const QString& shown) const
{
    for (int i = 0; i < places_.size() && i < shown.size(); ++i) {
        if (!places_[i].literal && shown[i] != blank_ && shown[i] != QLatin1Char(' '))
            return false;
    }
    return true;
}

bool EditMask::isComplete(const QString& shown) const
{
    for (int i = 0; i < places_.size(); ++i) {
        // A text shorter than the mask leaves its missing places unfilled.
        if (places_[i].required && (i >= shown.size() || shown[i] == blank_ || shown[i] == QLatin1Char(' ')))
            return false;
    }
    return true;
}

QString EditMask::fieldText(const QString& shown) const
{
    if (isBlank(shown))
        return {};
    QString text;
    // With the mask "90/90", "_5.12" gives "5.12", or "512" when literals are not saved.
    for (int i = 0; i < places_.size() && i < shown.size(); ++i) {
        if (places_[i].literal) {
            if (saveLiterals_)
                text += shown[i];
        } else if (shown[i] != blank_) {
            text += shown[i];
        }
    }
    return text.trimmed();
}
