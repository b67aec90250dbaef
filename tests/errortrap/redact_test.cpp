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

TEST(Redaction, KnownSecretsAreHiddenWhereverTheyStand) {
    LayerEnv env;
    errortrap::addSecret(QStringLiteral("kprdlow36"));
    errortrap::addSecret(QStringLiteral("ab")); // too short to match by value
    EXPECT_EQ(errortrap::redact("job text kprdlow36 tail ab"), "job text <redacted> tail ab");
}

namespace {
void login(const QString& password) {
    FS_SUB_ARGS("login", QStringLiteral("(user=dealer, password=%1)").arg(password));
    base::raise(5);
}
} // namespace

TEST(Redaction, NoPasswordReachesTraceLogMailOrStack) {
    LayerEnv env;
    env.writeIni("[Log File]\nWrite To Disk=1\nCapture To Disk=1\n[email]\nAddress=desk@shop.example\n");
    errortrap::addSecret(QStringLiteral("TopSecret9"));
    errortrap::setCommsTraceWriter([](QTextStream& out) { out << "Static String:      'TopSecret9'\n"; });
    QStringList stack;
    try {
        login(QStringLiteral("hunter22"));
    } catch (const base::RuntimeError& e) {
        stack = e.callStack();
        try {
            errortrap::fsERROR(e);
        } catch (...) {
        }
    }
    EXPECT_FALSE(stack.join(' ').contains("hunter22"));
    const QByteArray log = env.readProgramFile("error.log");
    EXPECT_TRUE(log.contains("(user=dealer, password=<redacted>)"));
    const QByteArray mail = env.mailReceived();
    const qsizetype start = mail.indexOf("base64\n\n") + 8;
    const QByteArray attachment = QByteArray::fromBase64(mail.mid(start, mail.indexOf("--=", start) - start));
    for (const QByteArray& text : {log, mail, attachment}) {
        EXPECT_FALSE(text.contains("hunter22"));
        EXPECT_FALSE(text.contains("TopSecret9"));
    }
    EXPECT_TRUE(attachment.contains("Static String:      '<redacted>'"));
}
