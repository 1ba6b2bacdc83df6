#pragma once

#include <QChar>
#include <QString>
#include <QVector>

// An edit mask in the notation the field settings use: "mask;save literals;blank", e.g.
// "!90/90;1;_". Mask characters: 0 digit, 9 optional digit, # optional digit or sign, L letter,
// l optional letter, A letter or digit, a optional one, C any character, c optional one; '/' and
// ':' stand for the date and time separators, \ makes the next character a literal, > and <
// switch to upper and lower case (<> off), ! (optional places as leading blanks) changes nothing
// here; every other character is a literal. Without the second part the literals are saved,
// without the third the blank is '_'.
class EditMask
{
public:
    explicit EditMask(const QString& mask = {});

    bool isEmpty() const { return places_.isEmpty(); }
    QString inputMask() const { return inputMask_; } // for QLineEdit::setInputMask
    bool savesLiterals() const { return saveLiterals_; }
    QChar blank() const { return blank_; }

    // On the shown text of the edit (one character per place, blanks where nothing was typed):
    // true when nothing was typed at all,
    bool isBlank(const QString& shown) const;
    // true when every place that must be filled is,
    bool isComplete(const QString& shown) const;
    // and the text the field gets: blanks dropped, the literals only when they are saved; empty
    // when nothing was typed.
    QString fieldText(const QString& shown) const;

private:
    struct Place {
        bool literal = false;
        bool required = false;
    };
    QVector<Place> places_;
    QString inputMask_;
    bool saveLiterals_ = true;
    QChar blank_ = QLatin1Char('_');
};
