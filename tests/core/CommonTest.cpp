/*
 * Checks the common message boxes, the scripted backend behind them, and the text and integer
 * helpers against literal expectations. A box test first puts a ScopedMessageScript in place, so
 * that a call such as ShowNoticeBox becomes a recorded MessageRequest, which the test then reads
 * back. The current backend is shared state that a scope swaps in and its end restores; the
 * failure handler is shared too and has to be put back by hand. The text tests run tables of
 * result and expectation through one loop.
 */
#include "core/base/Common.h"

#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/MessageFailures.h"

#include <gtest/gtest.h>

namespace
{

// One row per box function: the call to make and the request it must leave in the script. Title
// alone does not tell the boxes apart: notice and info are both "Information", but differ in kind
// and beep.
struct BoxCase {
    const char* name;
    std::function<void()> call;
    MessageKind kind;
    const char* title;
    MessageButtons buttons;
    bool beep;
};

TEST(CommonMessageBoxes, CaptionsButtonsAndBeep)
{
    const std::vector<BoxCase> cases = {
        {"notice", [] { ShowNoticeBox("n"); }, MessageKind::Notice, "Information", MessageButtons::Ok, true},
        {"info", [] { ShowInfoBox("n"); }, MessageKind::Info, "Information", MessageButtons::Ok, false},
        {"error", [] { ShowErrorBox("n"); }, MessageKind::Error, "Fehler", MessageButtons::Ok, true},
        {"errorAt", [] { ShowErrorBoxAt("n", 10, 20); }, MessageKind::Error, "Fehler", MessageButtons::Ok,
            true},
        {"ask", [] { AskYesNo("n"); }, MessageKind::Question, "Bestätigung", MessageButtons::YesNo, true},
        {"askAt", [] { AskYesNoAt("n", 1, 2); }, MessageKind::Question, "Bestätigung", MessageButtons::YesNo,
            true},
    };
    for (const BoxCase& c : cases) {
        // A fresh script per row makes the count of 1 refer to this row's call and keeps last()
        // from returning an earlier row's request.
        ScopedMessageScript script;
        c.call();
        ASSERT_EQ(script->count(), 1) << c.name;
        const MessageRequest& r = script->last();
        EXPECT_EQ(r.kind, c.kind) << c.name;
        // The table holds UTF-8 bytes, so a title with an umlaut has to be decoded before it can
        // equal the QString.
        EXPECT_EQ(r.title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(r.text, QStringLiteral("n")) << c.name;
        EXPECT_EQ(r.buttons, c.buttons) << c.name;
        EXPECT_EQ(r.beep, c.beep) << c.name;
    }
}

TEST(CommonMessageBoxes, AskYesNoFollowsTheAnswer)
{
    // Answers are used up in order: the first question takes Yes, the second No. Both counters at
    // 0 show that no answer was left over and no question fell back on a default.
    ScopedMessageScript script({MessageAnswer::Yes, MessageAnswer::No});
    EXPECT_TRUE(AskYesNo("Löschen?"));
    EXPECT_FALSE(AskYesNo("Löschen?"));
    EXPECT_EQ(script->pendingAnswers(), 0);
    EXPECT_EQ(script->unscriptedCount(), 0);
}

TEST(CommonMessageBoxes, NoSearchFieldNotice)
{
    ScopedMessageScript script;
    ShowNoSearchField();
    EXPECT_EQ(script->last().text, QStringLiteral("Dieses Feld ist kein Suchfeld!"));
    EXPECT_EQ(script->last().kind, MessageKind::Notice);
    EXPECT_TRUE(script->last().beep);
}

TEST(ScriptedMessageBackend, EmptyQueueAnswersDefaultOrFailsInStrictMode)
{
    // Without a handler, a strict script answers an unscripted message by throwing, which the
    // second block relies on.
    ScriptedMessageBackend::setFailureHandler(nullptr);
    {
        ScopedMessageScript script;
        MessageRequest r;
        r.buttons = MessageButtons::YesNo;
        r.defaultAnswer = MessageAnswer::No;
        // The request goes straight to the backend with an empty queue: its own defaultAnswer
        // comes back and the miss is counted.
        EXPECT_EQ(CurrentMessageBackend().show(r), MessageAnswer::No);
        EXPECT_EQ(script->unscriptedCount(), 1);
    }
    {
        ScopedMessageScript script({}, ScriptedMessageBackend::Mode::Strict);
        EXPECT_THROW(ShowErrorBox("unerwartet"), UnscriptedMessageError);
        // The text is recorded before the exception leaves the call, so it can still be read here.
        EXPECT_EQ(script->texts(), QStringList{"unerwartet"});
    }
    {
        QString reported;
        ScriptedMessageBackend::setFailureHandler([&](const QString& m) { reported = m; });
        ScopedMessageScript script({}, ScriptedMessageBackend::Mode::Strict);
        // With a handler set, the same call returns normally and the text arrives through the
        // handler.
        ShowErrorBox("unerwartet");
        EXPECT_TRUE(reported.contains("unerwartet"));
    }
    // The last handler refers to reported, whose life has ended, so it must be replaced before
    // another strict script can call it.
    InstallTestFailureHandler();
}

TEST(ScriptedMessageBackend, ScopeRestoresThePreviousBackend)
{
    ScopedMessageScript outer;
    {
        // The inner script takes the question and then hands back to outer, which therefore lists
        // "außen" but not "innen".
        ScopedMessageScript inner({MessageAnswer::Yes});
        EXPECT_TRUE(AskYesNo("innen"));
    }
    ShowInfoBox("außen");
    EXPECT_EQ(outer->texts(), QStringList{"außen"});
}

// RepeatChar gives nothing for zero or negative counts and stops at 255. Padding cuts longer text
// and keeps its left end, even in PadLeft, while the number formats let a longer number stand.
// IntToStrZero fills in front of the sign, so -5 in width 4 becomes "00-5".
TEST(CommonText, PaddingAndRepeat)
{
    struct Case {
        QString got, want;
    } cases[] = {
        {RepeatChar('-', 3), "---"},
        {RepeatChar('-', 0), ""},
        {RepeatChar('-', -2), ""},
        {RepeatChar('x', 300), QString(255, 'x')},
        {PadRight("abc", 5), "abc  "},
        {PadRight("abcdef", 3), "abc"},
        {PadLeft("abc", 5), "  abc"},
        {PadLeft("abcdefghijklmnopqrstuvwxy", 20), "abcdefghijklmnopqrst"},
        {TrimText(" \t a b \r\n"), "a b"},
        {TrimBlanks("   "), ""},
        {UpperText("straße äöü"), "STRAßE ÄÖÜ"},
        {IntToStrWidth(12345, 3), "12345"},
        {IntToStrWidth(12345, 7), "  12345"},
        {IntToStrWidth(-4, 0), "-4"},
        {IntToStrZero(7, 3), "007"},
        {IntToStrZero(-5, 4), "00-5"},
        {IntToStrZero(12345, 2), "12345"},
        {BoolToJNText(true), "J"},
        {BoolToJNText(false), "N"},
        {BoolToJaNein(true), "Ja"},
        {BoolToJaNein(false), "Nein"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(CommonText, IntegerReading)
{
    struct Case {
        const char* text;
        int zero;
    } cases[] = {
        {" 42 ", 42},
        {"-17", -17},
        {"+8", 8},
        {"4 2", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", 2147483647},
        {"-2147483648", int(-2147483648LL)},
        {"2147483648", 0},
        {"99999999999999999999", 0},
        {"12a", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrToIntZero(c.text), c.zero) << c.text;
        // Zero marks unreadable text here, as no row holds a genuine 0. Such text must then give
        // the caller's default; a new row with the text "0" would break this check.
        if (c.zero == 0) {
            EXPECT_EQ(StrToIntDefault(c.text, -1), -1) << c.text;
        }
    }
    // Digits are joined across whatever stands between them, the minus included, so "Nr. 12-34"
    // gives 1234. A number too large for int gives 0.
    EXPECT_EQ(DigitsToInt("Nr. 12-34"), 1234);
    EXPECT_EQ(DigitsToInt("keine"), 0);
    EXPECT_EQ(DigitsToInt("99999999999"), 0);
}

TEST(CommonText, SplitPipeToken)
{
    QString text = "A|B|C";
    EXPECT_EQ(SplitPipeToken(text), "A");
    EXPECT_EQ(text, "B|C");
    EXPECT_EQ(SplitPipeToken(text), "B");
    EXPECT_EQ(text, "C");
    // Without a | the result is empty and text stays as it is, so the last field has to be taken
    // from text itself. "|x" below also returns an empty string, but there text does get shorter.
    EXPECT_EQ(SplitPipeToken(text), "");
    EXPECT_EQ(text, "C");
    text = "|x";
    EXPECT_EQ(SplitPipeToken(text), "");
    EXPECT_EQ(text, "x");
}

} // namespace
