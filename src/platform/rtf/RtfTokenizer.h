#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Splits RTF bytes into groups, control words, control symbols and text. Never reads past the
// end: a cut-off control word or \'x ends the input, \binN skips at most what is left.
class RtfTokenizer
{
public:
    enum Kind { End, GroupOpen, GroupClose, ControlWord, ControlSymbol, HexByte, Text };

    struct Token {
        Kind kind = End;
        QByteArrayView word; // control word letters, or the text run
        bool hasParam = false;
        int param = 0; // saturated to the int range
        char symbol = 0; // control symbol
        unsigned char byte = 0; // \'xx
    };

    explicit RtfTokenizer(QByteArrayView data)
        : data_(data)
    {
    }

    Token next();
    qsizetype position() const { return pos_; }

private:
    Token controlWord();

    QByteArrayView data_;
    qsizetype pos_ = 0;
};
