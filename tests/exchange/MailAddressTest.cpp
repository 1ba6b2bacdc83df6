#include "exchange/mail/MailAddress.h"

#include <gtest/gtest.h>

TEST(MailAddressTest, ValidAddresses)
{
    struct Case {
        const char* address;
        bool valid;
    };
    const Case cases[] = {
        {"info@firma.de", true},
        {"max.muster@firma.de", true}, // a point before the "@" is ordinary
        {"a.b-c_d@mail.firma-x.de", true},
        {"  info@firma.de\t\r\n", true}, // blanks and control characters around are trimmed
        {"ab@cd.de", false}, // 8 characters
        {"abc@cd.de", true}, // 9 characters
        {"info.firma.de", false}, // no "@"
        {"info@firmade", false}, // no point in the domain
        {"info@@firma.de", false},
        {"in@fo@firma.de", false},
        {"@firma.de.com", false}, // no name
        {".max@firma.de", false},
        {"max.@firma.de", false},
        {"max..muster@firma.de", false},
        {"info@.firma.de", false},
        {"info@firma.de.", false},
        {"info@firma..de", false},
        {"müller@firma.de", false}, // umlaut
        {"max muster@firma.de", false}, // blank inside
        {"info@firma.de>,<x@y.de", false}, // cannot break out of the brackets
        {"info+news@firma.de", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidMailAddress(QString::fromUtf8(c.address)), c.valid) << c.address;
}
