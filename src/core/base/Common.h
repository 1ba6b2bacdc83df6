#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Message boxes: the program's only way of talking to the user outside its windows.
// Each goes through the installed message backend (see platform/ui/messages/MessageBackend.h).
bool AskYesNo(const QString& text);
bool AskYesNoAt(const QString& text, int x, int y);
void ShowNoticeBox(const QString& text);
void ShowInfoBox(const QString& text);
void ShowErrorBox(const QString& text);
void ShowErrorBoxAt(const QString& text, int x, int y);
void ShowNoSearchField();

// Text and integer helpers.
QString RepeatChar(QChar c, int n);
QString PadRight(const QString& text, int n);
QString PadLeft(const QString& text, int n);
QString TrimText(const QString& text);
QString TrimBlanks(const QString& text);
QString UpperText(const QString& text);
QString IntToStrWidth(qint64 value, int width);
QString IntToStrZero(qint64 value, int width);
int StrToIntZero(const QString& text);
int StrToIntDefault(const QString& text, int defaultValue);
int DigitsToInt(const QString& text);
QChar BoolToJN(bool value);
QString BoolToJNText(bool value);
QString BoolToJaNein(bool value);
// Token before the first "|"; the text keeps the rest. Without "|" the token is empty.
QString SplitPipeToken(QString& text);
// The lines of a text split at CR LF, CR or LF; no empty line after a final break.
QStringList SplitTextLines(const QString& text);
