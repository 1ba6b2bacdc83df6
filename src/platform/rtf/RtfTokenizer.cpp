/*
 * Lexer for RTF bytes: each next() call moves pos_ forward through data_ and returns one token,
 * with controlWord() taking over once a backslash is followed by a letter. Meaning is left to the
 * caller, except for bin, whose raw payload has to be jumped over here. At the end pos_ stays at
 * the size, so further calls keep returning End. Token words are views into the caller's bytes,
 * which must outlive them.
 */
#include "platform/rtf/RtfTokenizer.h"

#include <climits>

namespace
{

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

RtfTokenizer::Token RtfTokenizer::next()
{
    const qsizetype size = data_.size();
    while (pos_ < size) {
        const char c = data_[pos_];
        switch (c) {
        case '{':
            ++pos_;
            return {GroupOpen};
        case '}':
            ++pos_;
            return {GroupClose};
        // Raw line ends are only layout in RTF source, so they split text runs but yield no token.
        case '\r':
        case '\n':
        case '\0':
            ++pos_;
            continue;
        case '\\': {
            if (pos_ + 1 >= size) {
                pos_ = size;
                return {End};
            }
            const char s = data_[pos_ + 1];
            if (isLetter(s)) {
                ++pos_;
                return controlWord();
            }
            if (s == '\'') {
                if (pos_ + 3 >= size) {
                    pos_ = size;
                    return {End};
                }
                const int hi = hexValue(data_[pos_ + 2]);
                const int lo = hexValue(data_[pos_ + 3]);
                pos_ += 4;
                if (hi < 0 || lo < 0)
                    continue; // a broken escape is dropped
                Token t{HexByte};
                // \'e4 gives 14 * 16 + 4 = 228.
                t.byte = static_cast<unsigned char>(hi * 16 + lo);
                return t;
            }
            pos_ += 2;
            Token t{ControlSymbol};
            // A backslash before a line end is a paragraph mark.
            t.symbol = s == '\n' || s == '\r' ? '\n' : s;
            return t;
        }
        default: {
            const qsizetype start = pos_;
            while (pos_ < size) {
                const char d = data_[pos_];
                if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n' || d == '\0')
                    break;
                ++pos_;
            }
            Token t{Text};
            t.word = data_.sliced(start, pos_ - start);
            return t;
        }
        }
    }
    return {End};
}

RtfTokenizer::Token RtfTokenizer::controlWord()
{
    const qsizetype size = data_.size();
    const qsizetype start = pos_;
    while (pos_ < size && isLetter(data_[pos_]))
        ++pos_;
    Token t{ControlWord};
    t.word = data_.sliced(start, pos_ - start);
    bool negative = false;
    // The minus belongs to the word only when a digit follows; otherwise it stays in the input and
    // starts the next text run.
    if (pos_ + 1 < size && data_[pos_] == '-' && isDigit(data_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    if (pos_ < size && isDigit(data_[pos_])) {
        long long value = 0;
        while (pos_ < size && isDigit(data_[pos_])) {
            // Digits past INT_MAX are still consumed but no longer added, so value stays far below
            // the long long limit and the clamp below can saturate it.
            if (value <= INT_MAX)
                value = value * 10 + (data_[pos_] - '0');
            ++pos_;
        }
        if (negative)
            value = -value;
        t.hasParam = true;
        t.param = static_cast<int>(
            qBound(static_cast<long long>(INT_MIN), value, static_cast<long long>(INT_MAX)));
    }
    // One space ends the word and is part of it; a second space is text. It must go before the
    // \bin skip, whose count starts after it.
    if (pos_ < size && data_[pos_] == ' ')
        ++pos_;
    if (t.word == "bin" && t.hasParam && t.param > 0) {
        // Binary data is never text: skip it, but never beyond the end.
        pos_ += qMin<qsizetype>(t.param, size - pos_);
    }
    return t;
}
