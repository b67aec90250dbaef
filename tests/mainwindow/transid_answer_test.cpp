// The typed-back number that allows the Halcyra transaction ids to change: compared as long integers
// after rounding, a half going to the even neighbour.
#include "mainwindow/SendRun.h"

#include <gtest/gtest.h>

TEST(TransIdAnswer, CommentAndConsentOfEachAnswer) {
    struct Case {
        const char* answer;
        bool ok; // false: Cancel
        int number;
        const char* comment;
        bool allowed;
    };
    const Case cases[] = {
        {"123456", true, 123456, "Allow changes confirmed", true},
        {" 123456 ", true, 123456, "Allow changes confirmed", true},
        {"123456.4", true, 123456, "Allow changes confirmed", true},
        {"123456.5", true, 123456, "Allow changes confirmed", true},   // to the even 123456
        {"123457.5", true, 123457, "Changes not allowed (EE)", false}, // to the even 123458
        {"123455", true, 123456, "Changes not allowed (EE)", false},
        {"99999999999", true, 999999, "Changes not allowed (EE)", false}, // beyond a long integer
        {"", true, 1, "", false},
        {"abc", true, 1, "", false},
        {"123456", false, 123456, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        bool allowed = !c.allowed;
        EXPECT_EQ(mainwindow::transIdAnswerComment(QString::fromLatin1(c.answer), c.ok, c.number, allowed),
                  QString::fromLatin1(c.comment));
        EXPECT_EQ(allowed, c.allowed);
    }
}
