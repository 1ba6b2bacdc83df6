/*
 * Turns a filter expression given as text into an SQL condition with positional placeholders and
 * the list of values for them. The Lexer splits the whole text into tokens first; the Parser then
 * descends through OR, AND, NOT and single comparisons and asks the resolver about each field
 * name. A comparison returns its SQL text and leaves its values and gather mark in the leaf
 * members, from which notExpr builds an Sql piece. The lists above merge such pieces and append
 * their values in the order of the text, which has to hold for the placeholders to match. Text
 * that does not fit ends in fail, which throws, so a caller gets a complete condition or an
 * exception.
 */
#include "platform/db/table/FilterParser.h"

#include "platform/db/store/GermanCollation.h"
#include "platform/db/values/DateSerial.h"
#include "platform/db/values/Errors.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QTime>

#include <utility>

namespace
{

// Never returns, which is why functions with a result, such as next and categoryOf, may end on a
// call to it.
[[noreturn]] void fail(const QString& why)
{
    throw EDatabaseError(QStringLiteral("Ungültiger Filter: ") + why, DbErrorCode::BadFilter);
}

enum class Tok {
    End,
    Ident,
    String,
    Number,
    Date,
    Time,
    Op,
    LParen,
    RParen,
    Minus,
    Plus,
    And,
    Or,
    Not,
    Is,
    Null,
    True,
    False,
};

// pos is the zero-based offset in the filter text; the error messages add 1 to it.
struct Token {
    Tok kind = Tok::End;
    QString text;
    int pos = 0;
};

// Keeps only a reference to the text, so the text has to outlive the lexer.
class Lexer
{
public:
    explicit Lexer(const QString& s)
        : s_(s)
    {
    }

    // The list always ends with an End token, even for an empty text. Parser::peek and
    // Parser::take rely on it instead of checking for the end of the list.
    QList<Token> run()
    {
        QList<Token> out;
        for (;;) {
            skipSpace();
            if (i_ >= s_.size()) {
                out.append({Tok::End, QString(), int(i_)});
                return out;
            }
            out.append(next());
        }
    }

private:
    void skipSpace()
    {
        while (i_ < s_.size() && (s_[i_] == u' ' || s_[i_] == u'\t' || s_[i_] == u'\r' || s_[i_] == u'\n'))
            ++i_;
    }

    bool digitAt(qsizetype k) const { return k < s_.size() && s_[k] >= u'0' && s_[k] <= u'9'; }

    qsizetype digitsFrom(qsizetype k) const
    {
        while (digitAt(k))
            ++k;
        return k;
    }

    // Expects i_ on a character that is not white space. Each branch moves i_ behind its token
    // before returning, otherwise run would loop on the same place.
    Token next()
    {
        const int start = int(i_);
        const QChar c = s_[i_];
        if (c == u'(' || c == u')') {
            ++i_;
            return {c == u'(' ? Tok::LParen : Tok::RParen, QString(c), start};
        }
        if (c == u'-' || c == u'+') {
            ++i_;
            return {c == u'-' ? Tok::Minus : Tok::Plus, QString(c), start};
        }
        if (c == u'=') {
            ++i_;
            return {Tok::Op, QStringLiteral("="), start};
        }
        if (c == u'<' || c == u'>') {
            ++i_;
            QString op(c);
            // Gives <=, >= and <>. A > followed by < stays a single >, and the < becomes an
            // operator token of its own, which the parser rejects where a value should stand.
            if (i_ < s_.size() && (s_[i_] == u'=' || (c == u'<' && s_[i_] == u'>')))
                op += s_[i_++];
            return {Tok::Op, op, start};
        }
        if (c == u'\'' || c == u'"')
            return quoted(c, start);
        // A name in brackets may hold spaces and is an Ident without a look at the keywords, so a
        // field called Not is written [Not]. Blanks at the edges of the name are dropped.
        if (c == u'[') {
            const qsizetype close = s_.indexOf(u']', i_ + 1);
            if (close < 0)
                fail(QStringLiteral("fehlende schließende Klammer „]“."));
            const QString name = s_.mid(i_ + 1, close - i_ - 1).trimmed();
            if (name.isEmpty() || name.contains(u'['))
                fail(QStringLiteral("leerer oder ungültiger Feldname in eckigen Klammern."));
            i_ = close + 1;
            return {Tok::Ident, name, start};
        }
        // A number has to begin with a digit: .5 falls through to the error at the end.
        if (digitAt(i_))
            return number(start);
        if (c.isLetter() || c == u'_') {
            qsizetype k = i_ + 1;
            while (k < s_.size() && (s_[k].isLetterOrNumber() || s_[k] == u'_'))
                ++k;
            const QString word = s_.mid(i_, k - i_);
            i_ = k;
            return {keyword(word), word, start};
        }
        fail(QStringLiteral("unerwartetes Zeichen „%1“ an Position %2.").arg(c).arg(start + 1));
    }

    // Case does not matter here, so AND and and are the same token. The caller keeps the word as
    // written for field lookup and messages.
    static Tok keyword(const QString& w)
    {
        static const QList<std::pair<QString, Tok>> words{{QStringLiteral("and"), Tok::And},
            {QStringLiteral("or"), Tok::Or}, {QStringLiteral("not"), Tok::Not},
            {QStringLiteral("is"), Tok::Is}, {QStringLiteral("null"), Tok::Null},
            {QStringLiteral("true"), Tok::True}, {QStringLiteral("false"), Tok::False}};
        for (const auto& [text, kind] : words) {
            if (w.compare(text, Qt::CaseInsensitive) == 0)
                return kind;
        }
        return Tok::Ident;
    }

    // A quote character inside the string is written twice: 'it''s' gives it's. The other kind of
    // quote needs no doubling. i_ moves only once the closing quote has been found.
    Token quoted(QChar q, int start)
    {
        QString value;
        qsizetype k = i_ + 1;
        for (;;) {
            if (k >= s_.size())
                fail(QStringLiteral("Zeichenkette ohne schließendes Anführungszeichen."));
            if (s_[k] == q) {
                if (k + 1 < s_.size() && s_[k + 1] == q) {
                    value += q;
                    k += 2;
                    continue;
                }
                break;
            }
            value += s_[k++];
        }
        i_ = k + 1;
        return {Tok::String, value, start};
    }

    // 12, 12.5, 01.02.2024 (a date) or 8:30[:15[.250]] (a time).
    Token number(int start)
    {
        qsizetype k = digitsFrom(i_);
        Tok kind = Tok::Number;
        // A separator counts only when a digit follows it. In "12." the point is therefore left
        // over and the check after the branches refuses it.
        if (k < s_.size() && s_[k] == u':' && digitAt(k + 1)) {
            kind = Tok::Time;
            k = digitsFrom(k + 1);
            if (k < s_.size() && s_[k] == u':' && digitAt(k + 1)) {
                k = digitsFrom(k + 1);
                if (k < s_.size() && s_[k] == u'.' && digitAt(k + 1))
                    k = digitsFrom(k + 1);
            }
        } else if (k < s_.size() && s_[k] == u'.' && digitAt(k + 1)) {
            k = digitsFrom(k + 1);
            // One point makes a number, a second one a date: 12.5 is a Number, 12.5.2024 a Date.
            // Only the shape is tested here; 99.99.2024 is a Date token too and fails later in
            // parseDate.
            if (k < s_.size() && s_[k] == u'.' && digitAt(k + 1)) {
                kind = Tok::Date;
                k = digitsFrom(k + 1);
            }
        }
        if (k < s_.size() && (s_[k].isLetterOrNumber() || s_[k] == u'_' || s_[k] == u'.' || s_[k] == u':'))
            fail(QStringLiteral("ungültige Zahl an Position %1.").arg(start + 1));
        const QString text = s_.mid(i_, k - i_);
        i_ = k;
        return {kind, text, start};
    }

    const QString& s_;
    qsizetype i_ = 0;
};

// Groups the field types by the constants they accept and by how they are compared; storageValue,
// emptyPasses and compare decide by it.
enum class Cat { Text, Integer, Float, Money, Logical, Date, Time, Timestamp };

// Throws for field types that have no order or value to compare, so a caller that gets a result
// may go on without a further check.
Cat categoryOf(const QString& field, TFieldType type)
{
    switch (type) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
        return Cat::Text;
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
        return Cat::Integer;
    case ftFloat:
        return Cat::Float;
    case ftCurrency:
        return Cat::Money;
    case ftBoolean:
        return Cat::Logical;
    case ftDate:
        return Cat::Date;
    case ftTime:
        return Cat::Time;
    case ftDateTime:
        return Cat::Timestamp;
    case ftGraphic:
    case ftUnknown:
        break;
    }
    fail(QStringLiteral("nach Feld „%1“ kann nicht gefiltert werden.").arg(field));
}

// A constant as written in the filter, before it meets the field's type.
struct Constant {
    Tok kind = Tok::End; // String, Number, Date, Time, True, False, Null
    QString text; // string contents or the token text (a number keeps its sign)
};

// Names cannot be bound as placeholders, so they go into the SQL text quoted, with inner quotes
// doubled: a"b becomes "a""b".
QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// Takes day.month.year or year-month-day, with a year of four digits in both. A date the calendar
// does not have, such as 30.02.2024, gives nullopt just like a wrong shape.
std::optional<QDate> parseDate(const QString& s)
{
    static const QRegularExpression german(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    if (const auto m = german.match(s); m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid())
            return d;
    } else if (const auto mi = iso.match(s); mi.hasMatch()) {
        const QDate d(mi.captured(1).toInt(), mi.captured(2).toInt(), mi.captured(3).toInt());
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

std::optional<QTime> parseTime(const QString& s)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,3}))?)?$"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return std::nullopt;
    int ms = 0;
    // The digits are a fraction of a second, so they are filled up on the right: .25 becomes 250
    // milliseconds, where a plain toInt would give 25.
    if (m.hasCaptured(4))
        ms = m.captured(4).leftJustified(3, u'0').toInt();
    const QTime t(
        m.captured(1).toInt(), m.captured(2).toInt(), m.hasCaptured(3) ? m.captured(3).toInt() : 0, ms);
    // The pattern lets 24:00 or 8:75 through; the range is checked here.
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// Splits at the first blank, or at a T when there is no blank. Without a time part the result is
// midnight, so a filter "= 01.02.2024" on a timestamp field means exactly 00:00 of that day.
std::optional<QDateTime> parseTimestamp(const QString& s)
{
    const QString t = s.trimmed();
    qsizetype split = t.indexOf(u' ');
    if (split < 0)
        split = t.indexOf(u'T');
    const auto date = parseDate(split < 0 ? t : t.left(split));
    if (!date)
        return std::nullopt;
    QTime time(0, 0);
    if (split >= 0) {
        const auto parsed = parseTime(t.mid(split + 1).trimmed());
        if (!parsed)
            return std::nullopt;
        time = *parsed;
    }
    return WallClockDateTime(*date, time);
}

// A number in storage form: qint64 when it is whole and fits, else double.
QVariant parseNumber(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
    const QString t = s.trimmed();
    // An invalid QVariant tells storageValue that the text is no number. That covers a decimal
    // comma (1,5) and an exponent (1e3).
    if (!re.match(t).hasMatch())
        return {};
    // A whole number too large for qint64, such as 9223372036854775808, falls through to double
    // and loses precision there. Text with a point goes to double even when the fraction is zero.
    if (!t.contains(u'.')) {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (ok)
            return v;
    }
    return t.toDouble();
}

// Recursive descent over the token list, meant for one run per object: pos_ only moves forward.
// The resolver is held by reference and has to outlive the parser.
class Parser
{
public:
    Parser(const QString& text, const FilterFieldResolver& resolve)
        : tokens_(Lexer(text).run())
        , resolve_(resolve)
    {
    }

    ParsedFilter run()
    {
        ParsedFilter out;
        // A filter that is empty or only white space yields an untouched ParsedFilter, not an
        // error.
        if (peek().kind == Tok::End)
            return out;
        Sql where = orExpr();
        // orExpr stops at the first token it cannot use. Without this check the rest of "a = 1 b =
        // 2" or a surplus closing bracket would be ignored silently.
        if (peek().kind != Tok::End)
            unexpected();
        out.sqlWhere = std::move(where.text);
        out.params = std::move(where.params);
        return out;
    }

private:
    // A comparison a list of its kind can gather with others of the same field: "field = value"
    // in an OR list, "field <> value" (an empty field passes) in an AND list.
    enum class Gather { None, Equals, NotEquals };

    // A piece of the condition, how deeply it nests brackets and the values of its placeholders.
    struct Sql {
        QString text;
        int depth = 0;
        QVariantList params;
        Gather gather = Gather::None;
        QString column; // quoted, when gather is set
    };

    // Brackets of the filter text around a single term (they add nothing to the SQL).
    static constexpr int MaxDepth = 64;
    // SQLite's parser (a fixed stack of 100 entries before version 3.46) takes about 30 nested
    // brackets of the shapes written here; the engine puts the filter in one more.
    static constexpr int MaxSqlDepth = 24;
    // Terms of one AND or OR list in a row without brackets: SQLite counts each as one level of
    // its expression tree (at most 1000 deep), so a longer list is split into groups, and groups
    // of groups, in brackets.
    static constexpr qsizetype GroupSize = 32;

    [[noreturn]] static void tooDeep() { fail(QStringLiteral("Ausdruck ist zu tief verschachtelt.")); }

    static Sql checked(Sql sql)
    {
        if (sql.depth > MaxSqlDepth)
            tooDeep();
        return sql;
    }

    // Equalities of one field in an OR list become one "field IN (...)", inequalities in an AND
    // list one "field NOT IN (...)": SQLite looks a value up in the list instead of trying every
    // term on every row, and prepares the statement in linear time (thousands of single
    // placeholders take it quadratic time). The order of the terms of a list does not matter.
    static QList<Sql> gathered(QList<Sql> terms, Gather kind)
    {
        QHash<QString, qsizetype> first; // column -> its first gatherable term
        QHash<qsizetype, QVariantList> values;
        // First pass: a later term of the same column hands its value to the first one. For a = 1
        // OR b = 2 OR a = 3, first holds a at 0 and b at 1, and values holds 3 under index 0.
        for (qsizetype i = 0; i < terms.size(); ++i) {
            if (terms[i].gather != kind)
                continue;
            const auto it = first.constFind(terms[i].column);
            if (it == first.constEnd())
                first.insert(terms[i].column, i);
            else
                values[*it] << terms[i].params;
        }
        if (values.isEmpty())
            return terms;
        QList<Sql> out;
        out.reserve(terms.size());
        for (qsizetype i = 0; i < terms.size(); ++i) {
            Sql& term = terms[i];
            // Drops the terms whose value has moved to an earlier one; the example keeps index 0
            // and 1 and drops 2.
            if (term.gather == kind && first.value(term.column) != i)
                continue;
            const auto more = values.constFind(i);
            if (more != values.constEnd()) {
                // The term already has its own value, so the others follow it: a gets the values
                // 1, 3 and two question marks. Their number must equal that of the values.
                term.params << *more;
                QString marks = QStringLiteral("?");
                marks.reserve(3 * term.params.size());
                for (qsizetype k = 1; k < term.params.size(); ++k)
                    marks += QStringLiteral(", ?");
                // As the single terms, never unknown for an empty field (NOT must see false).
                term.text = kind == Gather::Equals ? u'(' + term.column + QStringLiteral(" IN (") + marks
                        + QStringLiteral(") AND ") + term.column + QStringLiteral(" IS NOT NULL)")
                                                   : u'(' + term.column + QStringLiteral(" NOT IN (") + marks
                        + QStringLiteral(") OR ") + term.column + QStringLiteral(" IS NULL)");
                // The outer brackets and those of the value list.
                term.depth = 2;
                // A merged term is no single comparison any more, so an outer list leaves it as it
                // is: (a = 1 OR a = 2) OR a = 3 keeps two terms.
                term.gather = Gather::None;
            }
            out << std::move(term);
        }
        return out;
    }

    // The terms joined by the operator in linear time: flat groups of at most GroupSize terms in
    // brackets, nested as needed.
    static Sql joined(QList<Sql> terms, const QString& op)
    {
        // Equalities are merged only under OR and inequalities only under AND. Under the other
        // operator a list would change the meaning: a = 1 AND a = 2 has to stay impossible.
        terms = gathered(std::move(terms), op == u"OR" ? Gather::Equals : Gather::NotEquals);
        // A lone term passes unchanged, without brackets and with its gather mark, so (a = 1) OR a
        // = 2 can still be merged.
        if (terms.size() == 1)
            return terms.front();
        int depth = 0;
        qsizetype length = 0;
        qsizetype values = 0;
        for (const Sql& t : terms) {
            depth = qMax(depth, t.depth);
            length += t.text.size() + op.size() + 2;
            values += t.params.size();
        }
        qsizetype levels = 0;
        // Counts the bracket levels appendGroup will write, rounding up each time: 1000 terms make
        // 32 groups, and 32 make 1, so two levels. Both have to use the same GroupSize rule, or
        // the depth check would be off.
        for (qsizetype n = terms.size(); n > 1; n = (n + GroupSize - 1) / GroupSize)
            ++levels;
        Sql out;
        out.depth = depth + int(levels);
        out.text.reserve(length + 2 * terms.size());
        appendGroup(out.text, terms, 0, terms.size(), op);
        // The placeholders stand in the text in the order of the terms.
        out.params.reserve(values);
        for (const Sql& t : terms)
            out.params << t.params;
        return checked(std::move(out));
    }

    // Terms [from, to) in brackets: themselves when they fit one group, else up to GroupSize
    // equal groups of them.
    static void appendGroup(
        QString& out, const QList<Sql>& terms, qsizetype from, qsizetype to, const QString& op)
    {
        const qsizetype n = to - from;
        // A single term left over needs no brackets: of 33 terms the first group takes 32 and the
        // last stands alone.
        if (n == 1) {
            out += terms[from].text;
            return;
        }
        out += u'(';
        qsizetype step = 1;
        // Finds the smallest power of GroupSize that covers the range in at most GroupSize steps.
        // For 1000 terms that is 32, giving 31 full groups and one of 8; up to 32 terms it stays 1
        // and the terms are written directly.
        while (step * GroupSize < n)
            step *= GroupSize;
        for (qsizetype i = from; i < to; i += step) {
            if (i > from) {
                out += u' ';
                out += op;
                out += u' ';
            }
            appendGroup(out, terms, i, qMin(to, i + step), op);
        }
        out += u')';
    }

    const Token& peek() const { return tokens_[pos_]; }
    // Stays on the End token instead of going past it, so peek is valid at any time. The reference
    // returned remains usable because tokens_ does not change after construction.
    const Token& take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }

    [[noreturn]] void unexpected() const
    {
        const Token& t = peek();
        if (t.kind == Tok::End)
            fail(QStringLiteral("unvollständiger Ausdruck."));
        fail(QStringLiteral("unerwartetes „%1“ an Position %2.").arg(t.text).arg(t.pos + 1));
    }

    // The lowest level of precedence: a OR b AND c is read as a OR (b AND c), since each term is a
    // whole AND list.
    Sql orExpr()
    {
        QList<Sql> terms{andExpr()};
        while (peek().kind == Tok::Or) {
            take();
            terms.append(andExpr());
        }
        return joined(terms, QStringLiteral("OR"));
    }

    Sql andExpr()
    {
        QList<Sql> terms{notExpr()};
        while (peek().kind == Tok::And) {
            take();
            terms.append(notExpr());
        }
        return joined(terms, QStringLiteral("AND"));
    }

    Sql notExpr()
    {
        // Counts nested NOTs and brackets of the text and stops the recursion before it can
        // exhaust the stack. The count is taken back only on a normal return; after an exception
        // the parser is gone anyway.
        if (++depth_ > MaxDepth)
            tooDeep();
        Sql result;
        if (peek().kind == Tok::Not) {
            take();
            // NOT applies to the next term only: NOT a = 1 AND b = 2 negates the first comparison.
            // The result carries no gather mark, because its column and value no longer describe
            // it.
            Sql inner = notExpr();
            result = checked({QStringLiteral("(NOT ") + inner.text + u')', inner.depth + 1,
                std::move(inner.params), Gather::None, QString()});
        } else if (peek().kind == Tok::LParen) {
            take();
            // The user's brackets are not copied to the SQL. A list of several terms comes back
            // from joined with brackets of its own, so the grouping is kept.
            result = orExpr();
            if (peek().kind != Tok::RParen) {
                if (peek().kind == Tok::End)
                    fail(QStringLiteral("fehlende schließende Klammer."));
                unexpected();
            }
            take();
        } else {
            result.text = comparison();
            // Measured on the text because the comparisons differ in shape. Values appear there as
            // question marks, so a bracket inside a string constant does not count.
            result.depth = bracketDepth(result.text);
            // Moves the leaf members out and empties them, so that the next comparison does not
            // inherit values or a mark from this one.
            result.params = std::exchange(leafParams_, {});
            result.gather = std::exchange(leafGather_, Gather::None);
            result.column = std::exchange(leafColumn_, {});
        }
        --depth_;
        return result;
    }

    static int bracketDepth(const QString& sql)
    {
        int depth = 0;
        int deepest = 0;
        for (const QChar c : sql) {
            if (c == u'(')
                deepest = qMax(deepest, ++depth);
            else if (c == u')')
                --depth;
        }
        return deepest;
    }

    bool isFieldToken() const { return peek().kind == Tok::Ident; }

    // The name in the filter and the column name in the SQL may differ: the resolver supplies the
    // second. No resolver, no answer or an empty column name all count as an unknown field.
    FilterColumn field()
    {
        const Token t = take();
        std::optional<FilterColumn> col = resolve_ ? resolve_(t.text) : std::nullopt;
        if (!col || col->sqlName.isEmpty())
            fail(QStringLiteral("Feld „%1“ ist unbekannt.").arg(t.text));
        return *col;
    }

    Constant constant()
    {
        const Token& t = peek();
        switch (t.kind) {
        case Tok::String:
        case Tok::Number:
        case Tok::Time:
        case Tok::True:
        case Tok::False:
        case Tok::Null:
            take();
            return {t.kind, t.text};
        case Tok::Date: {
            Constant c{Tok::Date, take().text};
            // The lexer delivers date and time as two tokens; they are joined by the blank at
            // which parseTimestamp splits. For a plain date field the joined text no longer
            // parses, and the filter is refused.
            if (peek().kind == Tok::Time) // 01.02.2024 08:30 for a timestamp
                c.text += u' ' + take().text;
            return c;
        }
        case Tok::Minus:
        case Tok::Plus: {
            const QString sign = take().text;
            if (peek().kind != Tok::Number)
                unexpected();
            // A plus sign is dropped and a minus kept, so the text is ready for parseNumber: + 5
            // gives 5 and - 5 gives -5, with or without a blank.
            return {Tok::Number, (sign == u"-" ? sign : QString()) + take().text};
        }
        default:
            unexpected();
        }
    }

    // Mirrors the operator for a comparison with the value on the left: 5 < a becomes a > 5.
    // Equality and inequality read the same both ways.
    static QString flip(const QString& op)
    {
        if (op == u"<")
            return QStringLiteral(">");
        if (op == u">")
            return QStringLiteral("<");
        if (op == u"<=")
            return QStringLiteral(">=");
        if (op == u">=")
            return QStringLiteral("<=");
        return op;
    }

    // Accepts field IS [NOT] NULL, field op value and value op field; exactly one side has to be a
    // field. Values and mark go to the leaf members, so notExpr must collect them before the next
    // call.
    QString comparison()
    {
        if (isFieldToken()) {
            const QString name = peek().text;
            const FilterColumn col = field();
            if (peek().kind == Tok::Is) {
                take();
                bool negate = false;
                if (peek().kind == Tok::Not) {
                    take();
                    negate = true;
                }
                if (peek().kind != Tok::Null)
                    unexpected();
                take();
                // Called only for its exception: a field that cannot be filtered is refused for IS
                // NULL as well.
                categoryOf(name, col.type);
                return quoteIdent(col.sqlName)
                    + (negate ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
            }
            if (peek().kind != Tok::Op)
                unexpected();
            const QString op = take().text;
            if (isFieldToken())
                fail(QStringLiteral("Vergleiche zwischen zwei Feldern sind nicht möglich."));
            return compare(name, col, op, constant());
        }
        const Constant c = constant();
        if (peek().kind != Tok::Op)
            unexpected();
        const QString op = take().text;
        if (!isFieldToken())
            fail(QStringLiteral("ein Vergleich braucht ein Feld."));
        const QString name = peek().text;
        const FilterColumn col = field();
        return compare(name, col, flip(op), c);
    }

    // To be called only for a comparison that has bound exactly one value, since gathered turns
    // each value into one entry of the list.
    void gatherable(Gather kind, const QString& column)
    {
        leafGather_ = kind;
        leafColumn_ = column;
    }

    // Each call has to come in the order in which its question mark appears in the finished text.
    QString bind(const QVariant& v)
    {
        leafParams_.append(v);
        return QStringLiteral("?");
    }

    [[noreturn]] static void mismatch(const QString& field, const Constant& c)
    {
        fail(QStringLiteral("der Wert „%1“ passt nicht zum Feld „%2“.").arg(c.text, field));
    }

    // NULL and '' mean the same for every kind of field: the empty field.
    static bool isEmptyConstant(const Constant& c)
    {
        return c.kind == Tok::Null || (c.kind == Tok::String && c.text.isEmpty());
    }

    // The storage form of a constant for a field of the category; throws when it does not fit.
    static QVariant storageValue(const QString& field, Cat cat, const Constant& c)
    {
        switch (cat) {
        case Cat::Text:
            if (c.kind == Tok::True || c.kind == Tok::False)
                mismatch(field, c);
            // Unquoted constants are compared as they were written: 12 becomes the text "12", and
            // 01.02.2024 stays in that form.
            return c.text;
        case Cat::Integer:
        case Cat::Float:
        case Cat::Money: {
            if (c.kind != Tok::Number && c.kind != Tok::String)
                mismatch(field, c);
            QVariant v = parseNumber(c.text);
            if (!v.isValid())
                mismatch(field, c);
            // An integer field keeps a fraction as a double, so a > 2.5 is a valid filter and is
            // not rounded. Float and money values become doubles even when whole.
            if (cat != Cat::Integer)
                v = v.toDouble();
            return v;
        }
        case Cat::Logical:
            if (c.kind == Tok::True || c.kind == Tok::False)
                return qint64(c.kind == Tok::True ? 1 : 0);
            if (c.kind == Tok::String || c.kind == Tok::Number) {
                const QString t = c.text.trimmed();
                if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1")
                    return qint64(1);
                if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t == u"0")
                    return qint64(0);
            }
            mismatch(field, c);
        case Cat::Date:
            if (c.kind == Tok::String || c.kind == Tok::Date) {
                // Written with fixed width and the largest unit first, so comparing the texts
                // gives the order in time: 1.2.2024 becomes 2024-02-01. The time and timestamp
                // forms below work the same way.
                if (const auto d = parseDate(c.text.trimmed()))
                    return d->toString(QStringLiteral("yyyy-MM-dd"));
            }
            mismatch(field, c);
        case Cat::Time:
            if (c.kind == Tok::String || c.kind == Tok::Time) {
                if (const auto t = parseTime(c.text.trimmed()))
                    return t->toString(QStringLiteral("HH:mm:ss.zzz"));
            }
            mismatch(field, c);
        case Cat::Timestamp:
            if (c.kind == Tok::String || c.kind == Tok::Date) {
                if (const auto ts = parseTimestamp(c.text))
                    return ts->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            }
            mismatch(field, c);
        }
        mismatch(field, c);
    }

    // Whether an empty field passes "empty op value": empty is less than every value, except
    // that an empty logical field is false.
    static bool emptyPasses(Cat cat, const QString& op, const QVariant& value)
    {
        int order = -1; // empty compared with the value
        // An empty logical field equals false and lies below true: "= false" lets it pass (order
        // 0), "= true" does not (order -1). For the other categories the order stays -1, so "< 5"
        // passes and "> 5" does not.
        if (cat == Cat::Logical)
            order = value.toLongLong() == 0 ? 0 : -1;
        if (op == u"=")
            return order == 0;
        if (op == u"<>")
            return order != 0;
        if (op == u"<")
            return order < 0;
        if (op == u"<=")
            return order <= 0;
        if (op == u">")
            return order > 0;
        return order >= 0;
    }

    // Smallest string above every string that starts with prefix in code point order, or empty.
    static QString prefixUpperBound(QString prefix)
    {
        while (!prefix.isEmpty()) {
            char32_t last = prefix.back().unicode();
            qsizetype cut = 1;
            // A character beyond U+FFFF takes two QChars; both are read and cut together, so that
            // the code point is raised and not half of it.
            if (prefix.size() >= 2 && QChar::isLowSurrogate(last)
                && prefix[prefix.size() - 2].isHighSurrogate()) {
                last = QChar::surrogateToUcs4(prefix[prefix.size() - 2], prefix.back());
                cut = 2;
            }
            prefix.chop(cut);
            // The highest code point has no successor; it is dropped and the character before it
            // is raised instead. If nothing is left, the empty result says that there is no upper
            // bound.
            if (last >= 0x10FFFF)
                continue;
            char32_t next = last + 1;
            // Surrogates are not characters of their own, so the step from U+D7FF goes to U+E000.
            if (next >= 0xD800 && next <= 0xDFFF)
                next = 0xE000;
            return prefix + QString::fromUcs4(&next, 1);
        }
        return {};
    }

    QString compare(const QString& name, const FilterColumn& col, const QString& op, const Constant& c)
    {
        const Cat cat = categoryOf(name, col.type);
        const QString q = quoteIdent(col.sqlName);

        // Has to come before storageValue, which would refuse an empty text for a number or a
        // date. Empty is the lowest value: <= means empty, > means not empty, >= holds for every
        // row and < for none.
        if (isEmptyConstant(c)) {
            if (op == u"=" || op == u"<=")
                return q + QStringLiteral(" IS NULL");
            if (op == u"<>" || op == u">")
                return q + QStringLiteral(" IS NOT NULL");
            return op == u">=" ? QStringLiteral("(1 = 1)") : QStringLiteral("(1 = 0)");
        }

        // Only a quoted string with = or <> is a pattern. With the other operators a star at the
        // end is an ordinary character.
        if (cat == Cat::Text && c.kind == Tok::String && c.text.endsWith(u'*') && (op == u"=" || op == u"<>"))
            return prefixMatch(q, c.text.chopped(1), op == u"<>");

        const QVariant value = storageValue(name, cat, c);
        QString core;
        if (cat == Cat::Money) {
            // Stored amounts are rounded to the cent; compare to the half cent.
            const double v = value.toDouble();
            // For 12.50 the limits are 12.495 and 12.505: = asks for the range between them, < for
            // less than 12.495 and <= for less than 12.505. This way binary rounding of the stored
            // double does not decide the result.
            const double lo = v - 0.005;
            const double hi = v + 0.005;
            if (op == u"=" || op == u"<>") {
                const QString low = bind(lo); // bind in order: the placeholders are positional
                core = u'(' + q + QStringLiteral(" > ") + low + QStringLiteral(" AND ") + q
                    + QStringLiteral(" < ") + bind(hi) + u')';
            } else if (op == u"<")
                core = q + QStringLiteral(" < ") + bind(lo);
            else if (op == u"<=")
                core = q + QStringLiteral(" < ") + bind(hi);
            else if (op == u">")
                core = q + QStringLiteral(" > ") + bind(hi);
            else
                core = q + QStringLiteral(" > ") + bind(lo);
            // core is already in brackets here, so NOT covers both limits.
            if (op == u"<>")
                core = QStringLiteral("NOT ") + core;
        } else if (cat == Cat::Text && op != u"=" && op != u"<>") {
            // Ordering comparisons of text name the German collation; = and <> go to the branch
            // below without it.
            core = q + QStringLiteral(" COLLATE \"") + QLatin1String(GermanCollationName)
                + QStringLiteral("\" ") + op + u' ' + bind(value);
        } else {
            core = q + u' ' + op + u' ' + bind(value);
        }
        // Money equality binds two limits and so cannot become one entry of an IN list.
        const bool single = cat != Cat::Money && (op == u"=" || op == u"<>");
        // SQL yields NULL for a comparison with an empty field, and NOT NULL is NULL again. The
        // added IS NULL or IS NOT NULL makes the result true or false: for an empty a, a = 5 is
        // false and NOT a = 5 is true.
        if (emptyPasses(cat, op, value)) {
            // The mark is set only where the handling of empty fields matches the merged text. "=
            // false" on a logical field lets empty ones pass, which IN with IS NOT NULL would not,
            // so it stays a single term.
            if (single && op == u"<>")
                gatherable(Gather::NotEquals, q);
            return u'(' + core + QStringLiteral(" OR ") + q + QStringLiteral(" IS NULL)");
        }
        if (single && op == u"=")
            gatherable(Gather::Equals, q);
        return u'(' + core + QStringLiteral(" AND ") + q + QStringLiteral(" IS NOT NULL)");
    }

    // Name = 'Mü*': case-sensitive prefix as a code point range, so an index can serve it.
    QString prefixMatch(const QString& q, const QString& prefix, bool negate)
    {
        // A star alone matches every row, those with an empty field included, and its negation
        // matches none.
        if (prefix.isEmpty())
            return negate ? QStringLiteral("(1 = 0)") : QStringLiteral("(1 = 1)");
        const QString bin = q + QStringLiteral(" COLLATE BINARY");
        // Bound in a statement of its own, ahead of the upper limit, to keep the values in the
        // order of the placeholders.
        QString core = bin + QStringLiteral(" >= ") + bind(prefix);
        const QString upper = prefixUpperBound(prefix);
        // For Mü* the range runs from Mü up to, but not including, Mý. Without an upper limit the
        // lower one alone is enough.
        if (!upper.isEmpty())
            core = u'(' + core + QStringLiteral(" AND ") + bin + QStringLiteral(" < ") + bind(upper) + u')';
        // An empty field does not start with the prefix, so it passes the negated form.
        if (negate)
            return QStringLiteral("(NOT ") + core + QStringLiteral(" OR ") + q + QStringLiteral(" IS NULL)");
        return u'(' + core + QStringLiteral(" AND ") + q + QStringLiteral(" IS NOT NULL)");
    }

    QList<Token> tokens_;
    // A reference, not a copy: it is called during run for each field name.
    const FilterFieldResolver& resolve_;
    QVariantList leafParams_; // of the comparison being read
    Gather leafGather_ = Gather::None;
    QString leafColumn_;
    qsizetype pos_ = 0;
    int depth_ = 0;
};

} // namespace

// The parser lives only for this call, so text and resolver need to exist no longer than that.
// Errors in the tokens surface while it is constructed, before the resolver is asked for the first
// field.
ParsedFilter ParseFilter(const QString& text, const FilterFieldResolver& resolve)
{
    return Parser(text, resolve).run();
}
