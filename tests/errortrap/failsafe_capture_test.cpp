/*
 * Follows a run-time error from the place it is raised to what the error layer leaves behind: its
 * captured entries, the log file, the mail and the fatal message. The report and message tests
 * mostly throw through dispatch and read the results back from the work directory, while the
 * capture and chain tests call fsERROR directly and look at the layer's entries. Where a test
 * needs the layer, LayerEnv is built first, because its constructor sets the defaults and clears
 * the hooks; Shop.INI and any hook follow, and the error comes last. Leaving out Shop.INI is a
 * case of its own, in which the report is both logged to ShopError.log and mailed.
 */
#include "errortrap_helpers.h"

#include "base/ProgramNames.h"
#include "errortrap/ErrHdlr.h"
#include "errortrap/FailSafeCapture.h"
#include "errortrap/FailSafeHooks.h"
#include "errortrap/FailSafeLayer.h"
#include "errortrap/FailSafeState.h"
#include "platform/EndProgram.h"
#include "support/NoRoomOnDisk.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// The innermost of three nested procedures. The macro's second argument is the text that the call
// tree shows behind the procedure name, here "(count=3)".
void levelC() {
    FS_SUB_ARGS("levelC", QStringLiteral("(count=3)"));
    base::raise(5);
}
void levelB(const QString& name) {
    FS_SUB_ARGS("levelB", QStringLiteral("(name=%1)").arg(name));
    levelC();
}
void levelA() {
    FS_SUB("levelA");
    levelB(QStringLiteral("abc"));
}

// Puts CR LF after each line, the last one included, so two results can be joined with other text
// between them and still match the log byte for byte.
QString lines(std::initializer_list<const char*> text) {
    QString out;
    for (const char* line : text)
        out += QString::fromLatin1(line) + "\r\n";
    return out;
}

// Must be called after LayerEnv is built, since its constructor clears this hook. The writer ends
// its lines with a bare "\n", yet the expected log has "\r\n" there as well, so the layer has to
// convert them.
void registerCommsTrace() {
    errortrap::setCommsTraceWriter([](QTextStream& out) {
        out << "Register Number:    '000123'\n";
        out << "Static String:      ''\n";
    });
}

} // namespace

// By the time dispatch catches the error, C++ has already unwound levelC, levelB and levelA. The
// full call tree in the log therefore has to come from what was recorded before or during the
// unwinding. The version line shows the padding of the host values: minor 5 gives "2.05" and
// revision 31 gives "0031".
TEST(ErrorReport, ThrownErrorThreeCallsDeepIsReportedLineForLine) {
    LayerEnv env;
    env.writeIni("[Log File]\nWrite To Disk=1\n");
    registerCommsTrace();
    dispatch(levelA);
    EXPECT_EQ(env.endedCode, 1);
    EXPECT_TRUE(platform::EndProgram::requested());
    EXPECT_TRUE(env.prompter.asked().isEmpty()); // the main window was loaded: no message

    const QString expected =
        lines({"03-04-2026 05:06:07 - start data capture",
               "*****************************************************************"}) +
        env.inProgram("Shop") + " ver 2.05 [build 0031, dbVer = 38]\r\n" +
        lines({"Command Line:       '-x'",
               "Register Number:    '000123'",
               "Static String:      ''",
               "Error Information",
               "\t*Error 1",
               "              Category      General run-time error",
               "              Source        Shop (local)",
               "              Module        failsafe_capture_test.cpp",
               "              Procedure     Sub levelC",
               "              Line Number   0",
               "              Error No.     5",
               "              Description   Invalid procedure call or argument",
               "",
               "",
               "Call Tree & Arguments",
               "              1 : Call\tfailsafe_capture_test.cpp : Sub levelA : ()",
               "              2 : Call\t\tfailsafe_capture_test.cpp : Sub levelB : (name=abc)",
               "              3 : Call\t\t\tfailsafe_capture_test.cpp : Sub levelC : (count=3)",
               "              4 : Trap\t\t\t\tRuntime error 5, Invalid procedure call or argument",
               "",
               "              ",
               "03-04-2026 05:06:07 - stop data capture"});
    EXPECT_EQ(QString::fromLatin1(env.readProgramFile("error.log")), expected);
    EXPECT_TRUE(env.mailReceived().isEmpty()); // a settings file without [email] sends no mail
}

// Section and key names are in lower case here, unlike in the other tests, so the lookup must
// ignore case. The log name without a path means a file in the program folder.
TEST(ErrorReport, SecondErrorAppendsASecondReport) {
    LayerEnv env;
    env.writeIni("[log file]\nwrite to disk=1\nlog file=crash.txt\n");
    dispatch(levelA);
    // Clears the end request left by the first error, so that the second starts from the same
    // condition.
    platform::EndProgram::reset();
    dispatch(levelA);
    EXPECT_EQ(env.readProgramFile("crash.txt").count("- start data capture"), 2);
}

TEST(ErrorReport, ForcedErrorFileIsReportedAsAnErrorOfTheLoadHandler) {
    LayerEnv env;
    env.writeIni("[Log File]\nWrite To Disk=1\n");
    // The file goes into the work directory, one level above the program folder.
    env.work.write("ForceRunTimeError.txt", "1234,abc\r\n");
    dispatch([] {
        FS_SUB("Form_Load");
        ForceRunTimeError();
    });
    EXPECT_EQ(env.endedCode, 1);
    const QString log = QString::fromLatin1(env.readProgramFile("error.log"));
    EXPECT_TRUE(log.contains("              Procedure     Sub Form_Load\r\n"));
    EXPECT_TRUE(log.contains("              Error No.     1234\r\n"));
    // The two spaces are intended: the category name itself ends in a space, and " error" is added
    // to it.
    EXPECT_TRUE(log.contains("              Category      User defined  error\r\n"));
    EXPECT_TRUE(log.contains(
        "              1 : Call\tfailsafe_capture_test.cpp : Sub Form_Load : ()\r\n"
        "              2 : Trap\t\tRuntime error 1234, Application-defined or object-defined error\r\n\r\n"));
}

struct ForcedCase {
    const char* content; // nullptr: no file
    int number;          // 0: no error
};

class ForcedError : public ::testing::TestWithParam<ForcedCase> {};

// One body serves both outcomes. If nothing is thrown, the expected number must be 0; if an error
// is thrown, its number is compared, so an unexpected error in the case without a file fails as
// well.
TEST_P(ForcedError, NumberComesFromTheFirstField) {
    LayerEnv env;
    if (GetParam().content) env.work.write("ForceRunTimeError.txt", GetParam().content);
    try {
        ForceRunTimeError();
        EXPECT_EQ(GetParam().number, 0);
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.number(), GetParam().number);
    }
}

// A missing file raises nothing, but an empty one raises 42. The same 42 stands in when the first
// field gives no number: "abc", an empty field before the comma, or a quote that is never closed.
// Blanks and a closed pair of quotes around the number are dropped, so "\"13\",x" gives 13.
INSTANTIATE_TEST_SUITE_P(Cases, ForcedError,
                         ::testing::Values(ForcedCase{nullptr, 0}, ForcedCase{"1234,abc\n", 1234},
                                           ForcedCase{" 77 \n", 77}, ForcedCase{"\"13\",x", 13},
                                           ForcedCase{"", 42}, ForcedCase{"abc,1\n", 42},
                                           ForcedCase{"\"1234,open\n", 42}, ForcedCase{",5\n", 42}));

TEST(ErrorReport, WithoutSettingsFileTheReportIsLoggedAndMailedToTheSupportRecipient) {
    LayerEnv env;
    dispatch(levelA);
    const QByteArray log = env.readProgramFile("ShopError.log");
    EXPECT_TRUE(log.contains("System State Information\r\nApplication"));
    const QByteArray mail = env.mailReceived();
    // The mail program gets no address on its command line; with -t, sendmail-style programs take
    // the recipients from the header lines, which is why the To line matters.
    EXPECT_EQ(env.mailArguments(), "-t\n");
    EXPECT_TRUE(mail.startsWith("To: support@test.example\n"));
    EXPECT_TRUE(mail.contains(
        "Subject: Remote Error Report From Shop, Ver 2.05 [build 0031, dbVer = 38] [Error 5]\n"));
    EXPECT_TRUE(
        mail.contains("Kelvoran Remote Error Logging reports error 5 (Invalid procedure call or argument) "
                      "occurred in Shop. The attached log file has complete details.\n"));
    EXPECT_TRUE(mail.contains("filename=\"Shoperror.log\""));
    // The encoded text starts after the 8 characters of "base64\n\n" and runs to the next "--=". A
    // hyphen is not in the standard Base64 alphabet, so the search cannot stop inside the data,
    // and fromBase64 skips the line breaks.
    const qsizetype start = mail.indexOf("base64\n\n") + 8;
    const QByteArray attachment = QByteArray::fromBase64(mail.mid(start, mail.indexOf("--=", start) - start));
    EXPECT_TRUE(attachment.startsWith("03-04-2026 05:06:07 - start data capture\r\n"));
    EXPECT_TRUE(attachment.contains("Call Tree & Arguments"));
    EXPECT_TRUE(QDir(env.work.file("tmp")).isEmpty()); // the attachment file is gone
    EXPECT_TRUE(QDir(env.programFolder()).entryList({"!error!*"}).isEmpty());
}

// A temporary folder that takes no file (here a file stands in its place; a full one is the same) neither
// stops the mail nor shortens it: the attachment is the whole report, as the error log has it.
TEST(ErrorReport, ATemporaryFolderThatCannotBeWrittenStillMailsTheWholeReport) {
    LayerEnv env;
    env.work.write("tmp-file", "not a folder");
    // Has to follow the construction of LayerEnv, which points TMPDIR at a usable folder. The
    // destructor still restores the value from before the test.
    qputenv("TMPDIR", env.work.file("tmp-file").toLocal8Bit());
    dispatch(levelA);
    const QByteArray mail = env.mailReceived();
    const qsizetype start = mail.indexOf("base64\n\n") + 8;
    // If the marker is missing, indexOf gives -1 and start becomes 7, so the lower bound of 8
    // catches a mail without an attachment.
    ASSERT_GE(start, 8) << mail.constData();
    const QByteArray attachment = QByteArray::fromBase64(mail.mid(start, mail.indexOf("--=", start) - start));
    EXPECT_TRUE(attachment.contains("Call Tree & Arguments"));
    // The log did not exist before, so it holds this one report and can be compared as a whole.
    EXPECT_EQ(attachment, env.readProgramFile("ShopError.log"));
}

TEST(ErrorReport, MailGoesToTheAddressOfTheSettingsFile) {
    LayerEnv env;
    env.writeIni("[EMAIL]\nADDRESS=desk@shop.example\n");
    dispatch(levelA);
    EXPECT_TRUE(env.mailReceived().startsWith("To: desk@shop.example\n"));
    // A settings file that asks only for mail writes no log; error.log is the name used when a
    // settings file exists but chooses none.
    EXPECT_FALSE(QFile::exists(env.inProgram("error.log")));
}

TEST(ErrorReport, RecipientCannotAddHeaderLines) {
    LayerEnv env;
    // The carriage return sits inside the address value. Copied unchanged into the To line, it
    // could end that line and turn the rest into a header of its own.
    env.writeIni("[email]\nAddress=desk@shop.example\rBcc: x@y.example\n");
    dispatch(levelA);
    EXPECT_FALSE(env.mailReceived().contains("\nBcc:"));
}

TEST(FatalMessage, DuringTheSplashStageSaysWhereTheReportWent) {
    LayerEnv env;
    // Set after LayerEnv, whose constructor marks the main window as loaded; with that mark no
    // message appears.
    base::bMainLoaded = false;
    dispatch(levelA);
    ASSERT_EQ(env.prompter.messages().size(), 1);
    const auto box = env.prompter.messages()[0];
    EXPECT_EQ(box.title, "Shop stopped");
    EXPECT_EQ(box.style, platform::vbCritical + platform::vbOKOnly);
    EXPECT_EQ(box.prompt,
              "Shop encountered a fatal error and has terminated!  Information regarding this fault is "
              "in the file ShopError.log.  If this computer is configured for email, the file has been "
              "forwarded to support@test.example.");
    EXPECT_EQ(env.endedCode, 1);
}

// The file named is the log that was written: beside the program by its name, elsewhere by its path.
TEST(FatalMessage, NamesTheLogThatTheSettingsChose) {
    const QByteArray head =
        "Shop encountered a fatal error and has terminated!  Information regarding this fault is "
        "in the file ";
    {
        // The inner block ends this environment before the next is built, as both set the same
        // process-wide state. The expected texts stop right after the log name: these settings
        // have no [email] section, so the message says nothing about mail.
        LayerEnv env;
        base::bMainLoaded = false;
        env.writeIni("[Log File]\nWrite To Disk=1\n");
        dispatch(levelA);
        EXPECT_EQ(env.prompter.lastMessage(), head + "error.log.");
    }
    LayerEnv env;
    base::bMainLoaded = false;
    const QString elsewhere = env.work.file(QStringLiteral("reports.log"));
    env.writeIni("[Log File]\nWrite To Disk=1\nLog File=" + elsewhere.toLocal8Bit() + "\n");
    dispatch(levelA);
    EXPECT_EQ(env.prompter.lastMessage(), head + elsewhere + ".");
}

TEST(FatalMessage, SaysSoWhenNothingWasWrittenOrMailed) {
    LayerEnv env;
    base::bMainLoaded = false;
    // Both ways out are closed: the settings ask for no log on disk, and the mail program does not
    // exist.
    env.useMissingMailProgram();
    env.writeIni("[email]\nAddress=desk@shop.example\n");
    dispatch(levelA);
    EXPECT_EQ(
        env.prompter.lastMessage(),
        "Shop encountered a fatal error and has terminated!  No information regarding this fault could be "
        "written to a file.  The report could not be mailed to desk@shop.example.");
}

// A report the disk refuses is not claimed as written: the user is told which log could not be written
// and why, and the fatal message says that no information reached a file.
TEST(FatalMessage, AnErrorLogOnAFullDiskIsToldAndNotClaimed) {
    LayerEnv env;
    base::bMainLoaded = false;
    // On Linux, /dev/full can be opened, but writes to it fail with "No space left on device".
    // Through the link, the log opens normally and fails only when lines are written.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), env.inProgram("ShopError.log")));
    dispatch(levelA);
    EXPECT_EQ(
        env.prompter.lastMessage(),
        "Shop encountered a fatal error and has terminated!  No information regarding this fault could be "
        "written to a file.  If this computer is configured for email, the file has been forwarded to "
        "support@test.example.");
    EXPECT_EQ(env.endedCode, 1);
    const auto boxes = env.prompter.messages();
    // The order matters: the box about the log comes first and the fatal message last, which is
    // why lastMessage above finds the latter.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].title, "Log File Not Written");
    EXPECT_EQ(boxes[0].prompt, "The error log '" + env.inProgram("ShopError.log") +
                                   "' could not be written: No space left on device.  The lines it could not "
                                   "take are lost; the next line tries the file again.");
}

// A report the disk took in part, then refused: the log keeps the lines that went whole and ends on a
// whole line, so that the next report starts a line of its own.
TEST(ErrorReport, AReportTheDiskTookInPartLeavesTheLogOnAWholeLine) {
    LayerEnv env;
    const QByteArray earlier = "an earlier report\r\n";
    QFile log(env.inProgram("ShopError.log"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write(earlier);
    log.close();
    {
        // The limit applies to the size of the whole file, so the 19 bytes already in the log are
        // added: 19 + 150 = 169. It is lifted at the end of the block, which leaves room for the
        // second report.
        const NoRoomOnDisk noRoom(rlim_t(earlier.size()) + 150); // in the third line of the report
        dispatch(levelA);
    }
    platform::EndProgram::reset();
    dispatch(levelA);
    const QString text = QString::fromLatin1(env.readProgramFile("ShopError.log"));
    EXPECT_TRUE(
        text.startsWith(QString::fromLatin1(earlier) + "03-04-2026 05:06:07 - start data capture\r\n"));
    EXPECT_TRUE(text.endsWith("- stop data capture\r\n"));
    const QRegularExpression reportStart(
        QStringLiteral("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d - start data capture$"));
    // The pattern is anchored at both ends. A second report glued to the remains of a cut line
    // would not match it, and the count would be 1 instead of 2.
    EXPECT_EQ(text.split(QStringLiteral("\r\n")).filter(reportStart).size(), 2) << text.toStdString();
    const QString told = "Log File Not Written|The error log '" + env.inProgram("ShopError.log") +
                         "' could not be written: File too large.  The lines it could not take are lost; the "
                         "next line tries the file again.";
    QStringList boxes;
    for (const auto& box : env.prompter.messages())
        boxes << box.title + u'|' + box.prompt;
    EXPECT_TRUE(boxes.contains(told)) << boxes.join(u'\n').toStdString();
}

// The trapping procedure is the top frame of the stack, so its names stand alone, without a "<<"
// part.
TEST(ErrorCapture, ErrorInADeepProcedureNamesItsOwnFrame) {
    LayerEnv env;
    env.writeIni("[Log File]\n");
    errortrap::fsPUSH("a.cpp", "Sub A", "()");
    errortrap::fsPUSH("b.cpp", "Sub B", "()");
    errortrap::fsPUSH("c.cpp", "Sub C", "(x=1)");
    const auto action = errortrap::fsERROR("c.cpp", "Sub C", errortrap::TrappedError{70, 0, {}, {}, {}, 0},
                                           errortrap::openFrames());
    EXPECT_EQ(action, 5);
    const errortrap::ErrorEntry& e = errortrap::layer().errors[0];
    EXPECT_EQ(e.module, "c.cpp");
    EXPECT_EQ(e.procedure, "Sub C");
    EXPECT_EQ(e.category, "Network  error");
    EXPECT_EQ(e.description, "Permission denied");
    // Element 0 of the copied stack holds the number of frames, here the three pushed above.
    EXPECT_EQ(errortrap::layer().stackCopy.value(0), "3");
}

// Sub B is still on the stack when Sub A traps the error, as happens when a callee has no trap of
// its own. The log then lists the trap directly under Sub A and the error under Sub B, giving four
// numbered lines for two frames.
TEST(ErrorCapture, CalleeLeftOnTheStackIsJoinedToTheTrappingProcedure) {
    LayerEnv env;
    env.writeIni("[Log File]\nWrite To Disk=1\n");
    errortrap::fsPUSH("a.cpp", "Sub A", "()");
    errortrap::fsPUSH("b.cpp", "Sub B", "()");
    errortrap::fsERROR("a.cpp", "Sub A", errortrap::TrappedError{11, 0, {}, {}, {}, 0},
                       errortrap::openFrames());
    const errortrap::ErrorEntry& e = errortrap::layer().errors[0];
    EXPECT_EQ(e.module, "a.cpp << b.cpp");
    EXPECT_EQ(e.procedure, "Sub A << Sub B");
    const QByteArray log = env.readProgramFile("error.log");
    EXPECT_TRUE(log.contains("              1 : Call\ta.cpp : Sub A : ()\r\n"
                             "              2 : Trap\t\tRuntime error 11, Division by zero\r\n"
                             "              3 : Call\t\t\tb.cpp : Sub B : ()\r\n"
                             "              4 : Error\t\t\tRuntime error 11, Division by zero\r\n"));
}

TEST(ErrorCapture, EmptyStackJoinsNothingToTheArguments) {
    LayerEnv env;
    env.writeIni("[Log File]\n");
    // With no frames there is no callee to name, but the separator is still written, so the text
    // ends in "<< ".
    errortrap::fsERROR("f.cpp", "Sub F", errortrap::TrappedError{5, 0, {}, {}, {}, 0}, {});
    EXPECT_EQ(errortrap::layer().errors[0].module, "f.cpp << ");
    EXPECT_EQ(errortrap::layer().errors[0].procedure, "Sub F << ");
}

// The preset action is always one of the presets, so a silent run gives it as the result too.
TEST(ErrorCapture, SilentRunGivesThePresetAction) {
    LayerEnv env;
    env.writeIni("[Preferences]\nSilent Run=1\n");
    EXPECT_EQ(errortrap::fsERROR("f.cpp", "Sub F", errortrap::TrappedError{5, 0, {}, {}, {}, 0}, {}), 5);
}

struct CategoryCase {
    qint64 number;
    const char* name;
};
class ErrorCategory : public ::testing::TestWithParam<CategoryCase> {};
TEST_P(ErrorCategory, FirstMatchingRowDecides) {
    EXPECT_EQ(errortrap::fsCategoryName(errortrap::fsErrorCategory(GetParam().number)), GetParam().name);
}
// The trailing space in some names is part of the expected value. Numbers without a row of their
// own, such as 2 and 50000, both come out as "User defined ".
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorCategory,
    ::testing::Values(CategoryCase{70, "Network "}, CategoryCase{3006, "ODBC Network"},
                      CategoryCase{336, "Form, control, property or object value"},
                      CategoryCase{440, "Object Linking and Embedding"}, CategoryCase{50000, "User defined "},
                      CategoryCase{-5, "Remote OLE Automation"},
                      CategoryCase{708, "File System (disk, directory or file) access"},
                      CategoryCase{32001, "Grid control"}, CategoryCase{3453, "Replication"},
                      CategoryCase{3021, "Data Access"}, CategoryCase{2, "User defined "}));

// The argument is a category code, not an error number; a code without a name gets the fallback
// text.
TEST(ErrorCapture, UnknownCategoryCodeHasItsName) {
    EXPECT_EQ(errortrap::fsCategoryName(1), "Unknown Error Class");
}

namespace {
// Traps local error 70 with the given text as its source, which is where a chain of remote errors
// is carried. The result refers to the layer's live state, so a later capture or reset changes
// what the caller sees.
const errortrap::LayerState& captureChain(const QString& source) {
    errortrap::fsERROR("m.cpp", "Sub M", errortrap::TrappedError{70, 0, {}, source, {}, 0},
                       {"1 : m.cpp : Sub M : ()"});
    return errortrap::layer();
}
} // namespace

TEST(ErrorChain, OneGroupFillsOneChainedEntry) {
    LayerEnv env;
    env.writeIni("[Log File]\n");
    // The text starts with the number of groups, and each group has five fields separated by "!":
    // source, module, procedure, line and error number. Here 1 is the count and "C:\\x.dll" the
    // first field.
    const auto& L = captureChain("1C:\\x.dll!Mod1!Sub A!10!5");
    ASSERT_EQ(L.errorCount, 1);
    const errortrap::ErrorEntry& e1 = L.errors[1];
    EXPECT_EQ(e1.source, "C:\\x.dll (remote)");
    EXPECT_EQ(e1.module, "Mod1");
    EXPECT_EQ(e1.procedure, "Sub A");
    EXPECT_EQ(e1.lineNumber, 10);
    EXPECT_EQ(e1.errorNumber, 5);
    EXPECT_EQ(e1.description, "Invalid procedure call or argument");
    // Entry 0 is the local error and is not included in errorCount. A chained source replaces its
    // number 70 with 440 and joins the remote names behind the local ones.
    const errortrap::ErrorEntry& e0 = L.errors[0];
    EXPECT_EQ(e0.errorNumber, 440);
    EXPECT_EQ(e0.description, "Remote Automation error");
    EXPECT_EQ(e0.source, "Shop (local) << C:\\x.dll (remote)");
    EXPECT_EQ(e0.module, "m.cpp << Mod1");
}

TEST(ErrorChain, MissingFieldsReadUnknownAndNegativeNumbersDeriveFromTheLocalError) {
    LayerEnv env;
    env.writeIni("[Log File]\n");
    // Three groups are announced but only one is present. Groups fill the entries from the highest
    // down, so it lands in entry 3, while 2 and 1 read "<unknown>" with number 0. Its number -1 is
    // replaced by the local 70 plus the offset: 70 + 2147221504 = 2147221574.
    const auto& L = captureChain("3p!m!s!1!-1");
    ASSERT_EQ(L.errorCount, 3);
    EXPECT_EQ(L.errors[3].errorNumber, 70 + 2147221504);
    EXPECT_EQ(L.errors[2].source, "<unknown> (remote) << p (remote)");
    EXPECT_EQ(L.errors[1].module, "<unknown> << <unknown> << m");
    EXPECT_EQ(L.errors[1].errorNumber, 0);
}

TEST(ErrorChain, SourceWithBangButNoCountIsAChainOfNone) {
    LayerEnv env;
    env.writeIni("[Log File]\n");
    // The "!" alone makes the text a chain. No digits lead it, so the count is 0 and nothing is
    // joined, but the local number still becomes 440.
    const auto& L = captureChain("odd!source");
    EXPECT_EQ(L.errorCount, 0);
    EXPECT_EQ(L.errors[0].errorNumber, 440);
    EXPECT_EQ(L.errors[0].source, "Shop (local)");
}

TEST(ErrorChain, LongerChainThanTheListKeepsTenAndOverrunsNothing) {
    LayerEnv env;
    env.writeIni("[Log File]\nWrite To Disk=1\n");
    QString source = "12";
    // Groups are written from 12 down to 1, because the first group belongs to the highest entry.
    // The last one gets no trailing "!".
    for (int i = 12; i >= 1; --i)
        source += QStringLiteral("c%1!m%1!s%1!%1!%1").arg(i) + (i > 1 ? "!" : "");
    const auto& L = captureChain(source);
    EXPECT_EQ(L.errorCount, 10);
    EXPECT_TRUE(L.errors[1].module.startsWith("m1 << m2 << "));
    // Entries 11 and 12 are dropped, so entry 10 has nothing joined behind it. The log then has 11
    // error blocks, ten chained and the local one.
    EXPECT_EQ(L.errors[10].module, "m10");
    EXPECT_EQ(env.readProgramFile("error.log").count("\t*Error "), 11);
}

TEST(ErrorReport, ChainedReportSubjectCarriesTheLastChainedNumber) {
    LayerEnv env;
    env.writeIni("[email]\nAddress=desk@shop.example\n");
    // The first group, with number 9, fills entry 2, and the second, with number 11, fills entry
    // 1.
    captureChain("2a!m!s!0!9!b!n!t!3!11");
    EXPECT_TRUE(env.mailReceived().contains("[Error 9]\n")); // entry 2, the last one written
}
