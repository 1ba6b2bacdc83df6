/*
 * Supplies the program's message boxes and small helpers for text and numbers. The box functions
 * choose kind, caption, buttons and beep and meet in showBox, which hands one request to the
 * current message backend; only ShowErrorBox may take another way. The text helpers return new
 * strings and leave their input alone, except SplitPipeToken, which shortens the caller's string.
 * The integer parsers answer bad input with a default value instead of an error.
 */
#include "core/base/Common.h"

#include "platform/db/locks/SessionRegistry.h"
#include "platform/ui/messages/LostSessionBox.h"
#include "platform/ui/messages/MessageBackend.h"

#include <limits>
#include <optional>

namespace
{

const QString captionQuestion = QStringLiteral("Bestätigung");
const QString captionInfo = QStringLiteral("Information");
const QString captionError = QStringLiteral("Fehler");

MessageAnswer showBox(MessageKind kind, const QString& title, const QString& text, MessageButtons buttons,
    MessageAnswer defaultAnswer, bool beep, std::optional<QPoint> position = {})
{
    MessageRequest request;
    request.position = position;
    request.kind = kind;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    request.defaultAnswer = defaultAnswer;
    request.beep = beep;
    return CurrentMessageBackend().show(request);
}

} // namespace

// Yes is the preset answer, and any answer other than Yes counts as a refusal.
bool AskYesNo(const QString& text)
{
    return showBox(
               MessageKind::Question, captionQuestion, text, MessageButtons::YesNo, MessageAnswer::Yes, true)
        == MessageAnswer::Yes;
}

bool AskYesNoAt(const QString& text, int x, int y)
{
    return showBox(MessageKind::Question, captionQuestion, text, MessageButtons::YesNo, MessageAnswer::Yes,
               true, QPoint(x, y))
        == MessageAnswer::Yes;
}

void ShowNoticeBox(const QString& text)
{
    showBox(MessageKind::Notice, captionInfo, text, MessageButtons::Ok, MessageAnswer::Ok, true);
}

void ShowInfoBox(const QString& text)
{
    showBox(MessageKind::Info, captionInfo, text, MessageButtons::Ok, MessageAnswer::Ok, false);
}

// The text is compared as a whole, so a longer message that merely contains the loss text still
// gets the ordinary error box.
void ShowErrorBox(const QString& text)
{
    // The session's loss is told once, by the window that holds what was not stored.
    if (text == SessionLostText()) {
        TellLostSession(text);
        return;
    }
    showBox(MessageKind::Error, captionError, text, MessageButtons::Ok, MessageAnswer::Ok, true);
}

void ShowErrorBoxAt(const QString& text, int x, int y)
{
    showBox(
        MessageKind::Error, captionError, text, MessageButtons::Ok, MessageAnswer::Ok, true, QPoint(x, y));
}

void ShowNoSearchField()
{
    ShowNoticeBox(QStringLiteral("Dieses Feld ist kein Suchfeld!"));
}

QString RepeatChar(QChar c, int n)
{
    // The count is held between 0 and 255: -3 gives an empty string, 300 gives 255 characters.
    return QString(qBound(0, n, 255), c);
}

// For a positive n the result has exactly n characters: "abcd" is cut to "abc" at 3 and gets two
// blanks at 6.
QString PadRight(const QString& text, int n)
{
    // left() returns the whole string for a negative count, so that case has to end here.
    if (n <= 0)
        return QString();
    return text.left(n).leftJustified(n, QLatin1Char(' '));
}

QString PadLeft(const QString& text, int n)
{
    if (n <= 0)
        return QString();
    return text.left(n).rightJustified(n, QLatin1Char(' '));
}

QString TrimText(const QString& text)
{
    // Blanks and every control character count, as in the old platform's Trim.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString TrimBlanks(const QString& text)
{
    return TrimText(text);
}

QString UpperText(const QString& text)
{
    // Character by character, so the length never changes (ß stays ß, as the old platform did).
    QString result = text;
    for (QChar& c : result)
        c = c.toUpper();
    return result;
}

QString IntToStrWidth(qint64 value, int width)
{
    return QString::number(value).rightJustified(qMax(0, width), QLatin1Char(' '));
}

// The width is a minimum: 7 at width 3 gives "007", while 1234 stays whole.
QString IntToStrZero(qint64 value, int width)
{
    return QString::number(value).rightJustified(qMax(0, width), QLatin1Char('0'));
}

int StrToIntZero(const QString& text)
{
    return StrToIntDefault(text, 0);
}

// After trimming, only one optional sign and plain digits are accepted: " -12 " gives -12, while
// "1.5", "+" and an empty text give the default.
int StrToIntDefault(const QString& text, int defaultValue)
{
    const QString t = TrimText(text);
    if (t.isEmpty())
        return defaultValue;
    qsizetype i = 0;
    bool negative = false;
    if (t.at(0) == QLatin1Char('+') || t.at(0) == QLatin1Char('-')) {
        negative = t.at(0) == QLatin1Char('-');
        ++i;
    }
    if (i >= t.size())
        return defaultValue;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return defaultValue;
        value = value * 10 + (c.unicode() - '0');
        // The limit is one above the largest int because the sign is applied later, and
        // -2147483648 must still be readable. Leaving at once also keeps a long run of digits from
        // overflowing value.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return defaultValue;
    }
    if (negative)
        value = -value;
    // Catches what the loop had to let through: 2147483648 without a minus sign.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return defaultValue;
    return int(value);
}

// Digits are collected wherever they stand and everything else is dropped, signs included:
// "A-12/3" gives 123. No digits, or a number too large for int, give 0.
int DigitsToInt(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return StrToIntZero(digits);
}

QChar BoolToJN(bool value)
{
    return value ? QLatin1Char('J') : QLatin1Char('N');
}

QString BoolToJNText(bool value)
{
    return QString(BoolToJN(value));
}

QString BoolToJaNein(bool value)
{
    return value ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

// CR, LF and CR LF each end one line. Empty lines in between are kept, but a break at the very end
// adds none: "a\n\nb" gives three lines, "a\n" gives one.
QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

// Takes the text before the first bar and removes both from the caller's string: "a|b" returns "a"
// and leaves "b". Without a bar the result is empty and text stays as it was, so a caller must
// fetch a last part without a closing bar itself. An empty result can also mean an empty token, as
// in "|b".
QString SplitPipeToken(QString& text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return QString();
    QString token = text.left(bar);
    text = text.mid(bar + 1);
    return token;
}
