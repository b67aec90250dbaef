// The ISP password never reaches the error layer's output, with tracing on and an error forced while
// the editor is open.
#include "tcpconfig/TcpConfigFixture.h"

#include "errortrap/FailSafeCapture.h"
#include "errortrap/errortrap_helpers.h"
#include "tcpconfig/TcpConfigRecord.h"

namespace {

// The 8 is the length of "base64" plus its two line feeds, so start falls on the first encoded
// character; the data ends before the next "--=" of a part boundary.
QByteArray attachmentOf(const QByteArray& mail) {
    const qsizetype start = mail.indexOf("base64\n\n") + 8;
    return QByteArray::fromBase64(mail.mid(start, mail.indexOf("--=", start) - start));
}

TEST(TcpConfigSecrets, IspPasswordReachesNoTraceLogOrMail) {
    TcpConfigFixture fx;
    LayerEnv env;
    env.writeIni("[Log File]\nCircularLog=1\nWrite To Disk=1\nCapture To Disk=1\n"
                 "[CircularLog]\nMaxRecords=5000\n[email]\nAddress=desk@shop.example\n");
    fx.open();
    fx.click(fx.button("btEdit"));
    fx.page(1);
    fx.type(fx.edit("txtISPPassword"), QStringLiteral("N3w-Secret"));
    EXPECT_EQ(fx.edit("txtISPPassword")->displayText(), QString(10, QLatin1Char('*')));
    fx.tab();
    fx.click(fx.button("btEdit"));
    // Stops the test if the edit was not stored, because the searches below would then find no new
    // password for the wrong reason.
    ASSERT_EQ(fx.storedRow()["ISPPassword"].toString(), "N3w-Secret");

    // The trigger aborts an update of the table, so Primary2Db fails while the form still holds
    // the password.
    TcpConfigFixture::exec(QStringLiteral(
        "CREATE TRIGGER refuseTcp BEFORE UPDATE ON tblTcpConfig BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    try {
        platform::dao::Recordset rs = tcpconfig::openTcpConfig(QStringLiteral("000012"));
        fx.form->Primary2Db(rs);
    } catch (...) {
        errortrap::fsHandleException(std::current_exception());
    }
    EXPECT_NE(env.endedCode, -1);

    const QByteArray trace = env.readProgramFile("circ0001.log");
    const QByteArray log = env.readProgramFile("error.log");
    const QByteArray mail = env.mailReceived();
    EXPECT_TRUE(trace.contains("Primary2Db")) << "tracing was on";
    EXPECT_TRUE(log.contains("Primary2Db"));
    // The attachment is searched decoded as well, since base64 would hide a password from a plain
    // search of the mail.
    for (const QByteArray& text : {trace, log, mail, attachmentOf(mail)}) {
        EXPECT_FALSE(text.contains("Kx9-secret"));
        EXPECT_FALSE(text.contains("N3w-Secret"));
    }
}

} // namespace
