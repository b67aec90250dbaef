/*
 * Checks that redact() hides secrets in two ways: by the name in front of a value, and by the
 * value itself once addSecret() has registered it. The first tests feed it single strings. The
 * later ones raise real errors with secrets in their arguments and search the call stack, the log
 * and the mail for them. They also check that numbers and names which merely resemble a secret
 * stay readable.
 */
#include "errortrap_helpers.h"

#include "base/FailSafe.h"
#include "errortrap/FailSafeCapture.h"
#include "errortrap/FailSafeHooks.h"
#include "errortrap/Redact.h"

#include <QTextStream>

#include <gtest/gtest.h>

struct RedactCase {
    const char* text;
    const char* expected;
};
class Redaction : public ::testing::TestWithParam<RedactCase> {};
TEST_P(Redaction, HidesPasswordsAndCredentials) {
    EXPECT_EQ(errortrap::redact(GetParam().text), GetParam().expected);
}
// A value hidden by name runs up to the comma or closing bracket, so "a b c" goes as a whole,
// while the name and the line ends stay. In a URL only the part between the colon and the @ is
// hidden. SetNetworkPassword is kept, as it is a procedure's name with no value of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, Redaction,
    ::testing::Values(RedactCase{"(regno=000123, netPassword=s3cret, port=1)",
                                 "(regno=000123, netPassword=<redacted>, port=1)"},
                      RedactCase{"(ispPassword=a b c)", "(ispPassword=<redacted>)"},
                      RedactCase{"(pwd=x)", "(pwd=<redacted>)"},
                      RedactCase{"GET /comms.cgi?job=1 HTTP/1.0\r\nAuthorization: Basic dXNlcjpwYXNz\r\n",
                                 "GET /comms.cgi?job=1 HTTP/1.0\r\nAuthorization: <redacted>\r\n"},
                      RedactCase{"(auth=Basic dXNlcjpwYXNz)", "(auth=<redacted>)"},
                      RedactCase{"http://user:pw@host/x", "http://user:<redacted>@host/x"},
                      RedactCase{"file.cpp : Sub SetNetworkPassword : (count=2)",
                                 "file.cpp : Sub SetNetworkPassword : (count=2)"},
                      RedactCase{"(regno=000123, port=1)", "(regno=000123, port=1)"}));

TEST(Redaction, KnownSecretsAreHiddenWhereTheyStandAsAValue) {
    LayerEnv env;
    // "job" is no password name, so this value can be hidden only because it is registered.
    errortrap::addSecret(QStringLiteral("kprdlow36"));
    errortrap::addSecret(QStringLiteral("ab")); // too short to match by value
    EXPECT_EQ(errortrap::redact("(job=kprdlow36, tail=ab)"), "(job=<redacted>, tail=ab)");
}

// A register password of digits is hidden where it is a value of its own (an argument, a quoted field,
// a bare argument dump), never inside the numbers of the report's other fields.
TEST(Redaction, ANumericPasswordLeavesOtherNumbersWhole) {
    LayerEnv env;
    errortrap::addSecret(QStringLiteral("1234"));
    // A word boundary alone would not do: after "Error No." the 1234 stands by itself and must
    // still stay. In 001234 and 12345 it is only part of a longer number. Spaces around a hidden
    // value are kept.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"(regno=001234, pin=1234)", "(regno=001234, pin=<redacted>)"},
        {"(pin= 1234 , port=1)", "(pin= <redacted> , port=1)"},
        {"Static String:      '1234'\r\n", "Static String:      '<redacted>'\r\n"},
        {"3 : \t\tConversation.cpp : Function sendJob : 1234",
         "3 : \t\tConversation.cpp : Function sendJob : <redacted>"},
        {"              Error No.     1234\r\n", "              Error No.     1234\r\n"},
        {"              Line Number   12345\r\n", "              Line Number   12345\r\n"},
        {"   Process ID..........0x1234\r\n", "   Process ID..........0x1234\r\n"},
        {"[Shop] ERROR 1234 at a.cpp : Sub x : Line 0 : text",
         "[Shop] ERROR 1234 at a.cpp : Sub x : Line 0 : text"},
        {"1 : Trap\t\tRuntime error 1234, Application-defined",
         "1 : Trap\t\tRuntime error 1234, Application-defined"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errortrap::redact(c.text), QString::fromLatin1(c.expected));
}

namespace {
void login(const QString& password) {
    // The arguments are recorded for the call stack before the error is raised, so the exception
    // carries them. "hunter22" is never registered and must be hidden by the name "password"
    // alone.
    FS_SUB_ARGS("login", QStringLiteral("(user=dealer, password=%1)").arg(password));
    base::raise(5);
}
} // namespace

TEST(Redaction, NoPasswordReachesTraceLogMailOrStack) {
    LayerEnv env;
    env.writeIni("[Log File]\nWrite To Disk=1\nCapture To Disk=1\n[email]\nAddress=desk@shop.example\n");
    errortrap::addSecret(QStringLiteral("TopSecret9"));
    // Brings the registered secret in by another way, the communications trace, where no password
    // name stands before it.
    errortrap::setCommsTraceWriter([](QTextStream& out) { out << "Static String:      'TopSecret9'\n"; });
    QStringList stack;
    try {
        login(QStringLiteral("hunter22"));
    } catch (const base::RuntimeError& e) {
        stack = e.callStack();
        // Whatever fsERROR throws is swallowed, so that the test goes on to read the log and the
        // mail.
        try {
            errortrap::fsERROR(e);
        } catch (...) {
        }
    }
    EXPECT_FALSE(stack.join(' ').contains("hunter22"));
    const QByteArray log = env.readProgramFile("error.log");
    EXPECT_TRUE(log.contains("(user=dealer, password=<redacted>)"));
    const QByteArray mail = env.mailReceived();
    // The 8 is the length of "base64\n\n", so `start` is the first character of the encoded body.
    // The body ends at the next "--=", which cannot occur inside it because base64 has no hyphen.
    const qsizetype start = mail.indexOf("base64\n\n") + 8;
    const QByteArray attachment = QByteArray::fromBase64(mail.mid(start, mail.indexOf("--=", start) - start));
    // The attachment is searched in decoded form, since a secret inside the base64 text of the
    // mail would not be found.
    for (const QByteArray& text : {log, mail, attachment}) {
        EXPECT_FALSE(text.contains("hunter22"));
        EXPECT_FALSE(text.contains("TopSecret9"));
    }
    // Shows that the trace did reach the attachment, so the searches above did not pass on an
    // empty text.
    EXPECT_TRUE(attachment.contains("Static String:      '<redacted>'"));
}

namespace {
void connectRegister(const QString& pin) {
    FS_SUB_ARGS("connectRegister", QStringLiteral("(regno=001234, pin=%1)").arg(pin));
    // The error number is the same as the pin on purpose: one report then holds 1234 both as a
    // secret and as a plain number.
    base::raise(1234);
}
} // namespace

TEST(Redaction, TheReportKeepsAnErrorNumberThatEqualsAPassword) {
    LayerEnv env;
    env.writeIni("[Log File]\nWrite To Disk=1\n");
    errortrap::addSecret(QStringLiteral("1234"));
    dispatch([] { connectRegister(QStringLiteral("1234")); });
    const QByteArray log = env.readProgramFile("error.log");
    EXPECT_TRUE(log.contains("              Error No.     1234\r\n"));
    EXPECT_TRUE(log.contains("Runtime error 1234, "));
    EXPECT_TRUE(log.contains("(regno=001234, pin=<redacted>)"));
    EXPECT_FALSE(log.contains("pin=1234"));
    // Replacing the digits wherever they occur would turn regno=001234 into this.
    EXPECT_FALSE(log.contains("regno=00<redacted>"));
}
