/*
 * Follows trace lines from a procedure's entry and exit to the sinks that take them: the log file,
 * the circular log with its fixed slots, and a monitor listening on a local socket. Most tests
 * write an INI file, call traced once or more and then compare what arrived in the sink. The first
 * traced call also starts the layer, so INI text, monitor name and any prepared files must be in
 * place before it. A start line comes ahead of the numbered lines and takes no number, which is
 * why one call gives three lines but a count of 2. The last tests make the file sinks fail and
 * check when the user is told.
 */
#include "errortrap_helpers.h"

#include "errortrap/FailSafeHooks.h"
#include "errortrap/FailSafeLayer.h"
#include "errortrap/FailSafeState.h"
#include "errortrap/FailSafeTrace.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLocale>
#include <QRegularExpression>
#include <QtEndian>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

// One call yields one entry line and one exit line. The patterns and counts below depend on this
// name, this argument text and there being no nested call.
void traced() {
    FS_SUB_ARGS("traced", QStringLiteral("(n=1)"));
}

QString firstEntryLine(LayerEnv& env) {
    traced();
    // Splitting at the line feed leaves the carriage return on the line, and the patterns below
    // expect it at the end.
    for (const QByteArray& line : env.readProgramFile("error.log").split('\n'))
        if (line.contains("] ->")) return QString::fromLatin1(line);
    return {};
}

} // namespace

TEST(TraceLine, SecondsHaveFiveDigitsAndAPointInAnyLocale) {
    const QLocale previous;
    // German writes a decimal comma, so a formatter that followed the default locale would fail
    // here.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(errortrap::fsFormatSeconds(90.0), "00090.000");
    EXPECT_EQ(errortrap::fsFormatSeconds(1.2346), "00001.235");
    // Five digits are a minimum: larger values widen the field and lose nothing.
    EXPECT_EQ(errortrap::fsFormatSeconds(123456.5), "123456.500");
    // The default locale holds for the whole process, so later tests would run in German without
    // this.
    QLocale::setDefault(previous);
}

struct LineCase {
    const char* include;
    const char* pattern; // what follows the time piece up to the line end
};

class TraceLinePieces : public ::testing::TestWithParam<LineCase> {};

TEST_P(TraceLinePieces, FollowTheIncludeSettings) {
    LayerEnv env;
    env.writeIni(QByteArray("[Log File]\nWrite To Disk=1\nCapture To Disk=1\n[include]\n") +
                 GetParam().include);
    const QString line = firstEntryLine(env);
    const QRegularExpression head(QStringLiteral("^\\[Shop\\] \\[00001\\] \\[\\d{5}\\.\\d{3}\\]"));
    ASSERT_TRUE(head.match(line).hasMatch()) << line.toStdString();
    // The head holds a running time that differs on each run, so it is matched by shape and cut
    // off before the rest is compared.
    const QString rest = line.mid(head.match(line).capturedEnd());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + GetParam().pattern + QStringLiteral("\\r$"))
                    .match(rest)
                    .hasMatch())
        << rest.toStdString();
}

// Resources and memory share one bracket when both are on. The last case leaves User out, which
// counts as on in an [include] section; here its piece adds only the separator, so the line ends
// in " : ".
INSTANTIATE_TEST_SUITE_P(
    Cases, TraceLinePieces,
    ::testing::Values(
        LineCase{"Resources=0\nMemory=0\nUser=0\n", " ->failsafe_trace_test\\.cpp : Sub traced : \\(n=1\\)"},
        LineCase{"Arguments=0\nResources=0\nMemory=0\nUser=0\n", " ->failsafe_trace_test\\.cpp : Sub traced"},
        LineCase{"Arguments=0\nResources=1\nMemory=0\nUser=0\n",
                 " ->failsafe_trace_test\\.cpp : Sub traced : \\[res =\\d+%\\]"},
        LineCase{"Resources=0\nMemory=1\nUser=0\n",
                 " ->failsafe_trace_test\\.cpp : Sub traced : \\(n=1\\) : \\[mem = \\d+\\]"},
        LineCase{"Resources=1\nMemory=1\nUser=0\n",
                 " ->failsafe_trace_test\\.cpp : Sub traced : \\(n=1\\) : \\[res =\\d+%, mem = \\d+\\]"},
        LineCase{"Resources=0\nMemory=0\n", " ->failsafe_trace_test\\.cpp : Sub traced : \\(n=1\\) : "}));

TEST(TraceLine, CounterGrowsPastFiveDigits) {
    LayerEnv env;
    env.writeIni("[Log File]\nWrite To Disk=1\nCapture To Disk=1\n");
    errortrap::fsSTART();
    // Set after fsSTART, so the start is already done. The next entry takes 100000 and its exit
    // 100001, six digits each, with no wrap back to zero.
    errortrap::layer().traceCount = 99999;
    traced();
    const QByteArray log = env.readProgramFile("error.log");
    EXPECT_TRUE(log.contains("[Shop] [100000] ["));
    EXPECT_TRUE(log.contains("[Shop] [100001] ["));
    EXPECT_TRUE(log.contains("[Shop] 03-04-2026 05:06:07 - start data capture\r\n\r\n"));
}

// At midnight the start line's date and time still come from one moment.
TEST(TraceLine, StartLineAtMidnightHasTheDateOfItsTime) {
    LayerEnv env;
    // Each reading of this clock falls on the other side of midnight.
    errortrap::host().now = [dayBefore = false]() mutable {
        // The flag flips before it is used, so the first reading gives 23:59:59 on the 4th, the
        // second 00:00:00 on the 5th, and so on in turn.
        dayBefore = !dayBefore;
        return dayBefore ? QDateTime(QDate(2026, 3, 4), QTime(23, 59, 59))
                         : QDateTime(QDate(2026, 3, 5), QTime(0, 0, 0));
    };
    env.writeIni("[Log File]\nWrite To Disk=1\nCapture To Disk=1\n");
    errortrap::fsSTART();
    const QByteArray log = env.readProgramFile("error.log");
    // Either moment will do, since it does not matter how often the clock was read before. A line
    // built from two readings would pair one day's date with the other day's time and match
    // neither.
    EXPECT_TRUE(log.contains("03-04-2026 23:59:59 - start data capture") ||
                log.contains("03-05-2026 00:00:00 - start data capture"))
        << log.toStdString();
}

TEST(TraceLine, CaptureWithoutWriteToDiskCountsButWritesNothing) {
    LayerEnv env;
    env.writeIni("[Log File]\nCapture To Disk=1\nLog File=error.log\n");
    traced();
    // Capture alone is enough to number the entry and the exit, even though the file setting keeps
    // both from being written.
    EXPECT_EQ(errortrap::layer().traceCount, 2);
    EXPECT_FALSE(QFile::exists(env.inProgram("error.log")));
}

TEST(TraceLine, WithoutSinkNoLineIsCounted) {
    LayerEnv env;
    traced();
    // With no INI file, capture and circular log are off and no monitor listens, so the counter
    // does not move.
    EXPECT_EQ(errortrap::layer().traceCount, 0);
}

namespace {
// Writes 1 + 2 * calls lines, the first being the start line. The caller's text goes directly
// under [CircularLog], so an empty one leaves record size and count at their defaults.
QByteArray circularLog(LayerEnv& env, const QByteArray& circularSection, int calls) {
    env.writeIni("[Log File]\nCircularLog=1\n[CircularLog]\n" + circularSection +
                 "[include]\nResources=0\nMemory=0\n");
    for (int i = 0; i < calls; ++i)
        traced();
    return env.readProgramFile("circ0001.log");
}
// Records count from 1 and follow a 512-byte header: record 3 of size 1024 begins at 512 + 2 *
// 1024 = 2560.
QByteArray slot(const QByteArray& file, int record, int size) {
    return file.mid(512 + (record - 1) * size, size);
}
} // namespace

TEST(CircularLog, FreshFileHasItsHeaderAndFixedSlots) {
    LayerEnv env;
    const QByteArray file = circularLog(env, "", 1); // start line + entry + exit
    ASSERT_GE(file.size(), 512 + 3 * 1024);
    EXPECT_EQ(file.left(4), QByteArray(4, '\0'));
    EXPECT_EQ(file.mid(4, 9), "1024HM100");
    // 4 + 9 + 499 bytes make up the 512 of the header, all of it zero apart from the text.
    EXPECT_EQ(file.mid(13, 499), QByteArray(499, '\0'));
    const QByteArray first = slot(file, 1, 1024);
    EXPECT_TRUE(first.startsWith("[Shop] 03-04-2026 05:06:07 - start data capture\r\n\0\0"));
    EXPECT_TRUE(slot(file, 2, 1024).startsWith("[Shop] [00001] ["));
    EXPECT_TRUE(slot(file, 3, 1024).contains(" <-failsafe_trace_test.cpp : Sub traced : (n=1) : \r\n"));
    // The file grows slot by slot: three lines make three slots, not the full ten.
    EXPECT_EQ(file.size(), 512 + 3 * 1024);
}

TEST(CircularLog, WrapsAfterItsRecordsAndStaysBounded) {
    LayerEnv env;
    const QByteArray file = circularLog(env, "", 6); // 13 lines into 10 slots
    EXPECT_EQ(file.size(), 512 + 10 * 1024);
    EXPECT_TRUE(slot(file, 1, 1024).startsWith("[Shop] [00010] [")); // line 11 overwrote record 1
    EXPECT_TRUE(slot(file, 3, 1024).startsWith("[Shop] [00012] ["));
    EXPECT_TRUE(slot(file, 4, 1024).startsWith("[Shop] [00003] ["));
}

TEST(CircularLog, RecordIsCutToItsSlotAndPaddedWithAtMost1024Zeros) {
    LayerEnv env;
    const QByteArray file = circularLog(env, "RecordSize=40\nMaxRecords=0\n", 1);
    // MaxRecords 0 rewrites record 1; the long start line was cut, the later line padded.
    EXPECT_EQ(file.size(), 512 + 40);
    // All three lines go to this one slot, so what remains is the exit line, number 2.
    const QByteArray record = slot(file, 1, 40);
    EXPECT_TRUE(record.startsWith("[Shop] [00002] ["));
    // The line end lies past byte 40 and is lost with the rest of the tail.
    EXPECT_FALSE(record.contains("\r\n"));

    // A slot wider than the line and its 1024 zeros keeps the rest of its older bytes.
    LayerEnv wide;
    // A file full of x shows which bytes the log touches and which it leaves alone.
    wide.work.write(QStringLiteral("prog/circ0001.log"), QByteArray(512 + 3000, 'x'));
    const QByteArray big = circularLog(wide, "RecordSize=3000\nMaxRecords=1\n", 1);
    EXPECT_EQ(big.size(), 512 + 3000);
    // The first four bytes are still x, so an existing file is neither emptied nor given a wholly
    // new header; the text is written from byte 4 on.
    EXPECT_EQ(big.left(13), "xxxx3000HM100");
    const QByteArray last = slot(big, 1, 3000);
    const qsizetype end = last.indexOf("\r\n") + 2;
    EXPECT_EQ(last.mid(end, 1024), QByteArray(1024, '\0'));
    // This holds because no earlier line was longer: the start line is shorter and the entry line
    // as long as the exit line, so their zeros reach no further than those of the last one.
    EXPECT_EQ(last.mid(end + 1024), QByteArray(3000 - end - 1024, 'x'));
}

namespace {
// A trace monitor on its own thread: records the lines, pauses on the first and then
// answers the polls from a script.
struct Monitor {
    QString name;
    // Filled on the monitor's thread without a lock, like polls, so a test may read both only
    // after joining the thread.
    QList<QByteArray> lines;
    QList<int> polls;
    std::thread thread;

    Monitor(const QString& serverName, QList<qint32> pollAnswers, int linesToServe) : name(serverName) {
        std::promise<void> listening;
        auto ready = listening.get_future();
        thread = std::thread([this, &listening, pollAnswers, linesToServe]() mutable {
            // A socket file left behind under this name would make listen fail.
            QLocalServer::removeServer(name);
            auto server = std::make_unique<QLocalServer>();
            server->listen(name);
            // From here on a client can connect. The promise is a local of the constructor, so the
            // thread must not use it after this line.
            listening.set_value();
            // This and the later waits give up after five seconds, so a client that sends nothing
            // ends the thread instead of blocking the join.
            if (!server->waitForNewConnection(5000)) return;
            QLocalSocket* sock = server->nextPendingConnection();
            int served = 0;
            // Only trace lines count towards the number to serve; polls are answered in between
            // without using it up.
            while (served < linesToServe) {
                while (sock->bytesAvailable() < 5)
                    if (!sock->waitForReadyRead(5000)) return;
                // A message is one byte for its kind, four bytes of little-endian length and then
                // the payload. Both waits are needed because a socket may deliver any part of this
                // at a time.
                const QByteArray head = sock->read(5);
                const quint32 length = qFromLittleEndian<quint32>(head.constData() + 1);
                while (sock->bytesAvailable() < length)
                    if (!sock->waitForReadyRead(5000)) return;
                const QByteArray payload = sock->read(length);
                qint32 reply = 0;
                if (head[0] == 0) {
                    lines.append(payload);
                    // The second line, the entry of traced after the start line, is answered with
                    // 128, which makes the program pause. The others get 0 and it goes straight
                    // on.
                    reply = lines.size() == 2 ? 128 : 0;
                    ++served;
                } else {
                    polls.append(head[0]);
                    // An exhausted script answers 0.
                    reply = pollAnswers.isEmpty() ? 0 : pollAnswers.takeFirst();
                }
                const qint32 le = qToLittleEndian(reply);
                sock->write(reinterpret_cast<const char*>(&le), 4);
                sock->waitForBytesWritten(5000);
            }
            server->close();
        });
        // Without this wait the test could trace before the server listens, and the layer would
        // find no monitor.
        ready.wait();
    }
    ~Monitor() {
        // The test may have joined already, and joining twice is an error; destroying a thread
        // still joinable would end the process.
        if (thread.joinable()) thread.join();
    }
};
} // namespace

TEST(TraceMonitor, ReceivesEveryLineAndPausesUntilReleased) {
    LayerEnv env;
    env.writeIni("[include]\nResources=0\nMemory=0\n");
    QList<bool> formStates;
    errortrap::setFormsEnabler([&](bool enable) { formStates.append(enable); });
    errortrap::host().monitorName = env.work.file("monitor.sock");
    {
        // Poll 1 answers 1 (still paused), poll 2 answers 0 (still paused), poll 1 then 0: go on.
        Monitor monitor(errortrap::host().monitorName, {1, 0, 0}, 3);
        traced();
        // Waits until the start, entry and exit lines have been served, which also makes the lists
        // ready to read.
        monitor.thread.join();
        ASSERT_EQ(monitor.lines.size(), 3);
        EXPECT_TRUE(monitor.lines[0].endsWith(" - start data capture\r\n"));
        EXPECT_TRUE(monitor.lines[1].contains(" ->failsafe_trace_test.cpp : Sub traced : (n=1)"));
        EXPECT_EQ(monitor.polls, (QList<int>{1, 2, 1}));
    }
    // The forms are disabled once for the whole pause and enabled once at its end, not once per
    // poll.
    EXPECT_EQ(formStates, (QList<bool>{false, true}));
}

TEST(TraceMonitor, WithNoneListeningNothingIsSent) {
    LayerEnv env;
    traced();
    EXPECT_FALSE(errortrap::layer().monitorFound);
}

namespace {

// The log file and the circular trace log of the trace, both on a full disk.
void traceSinksOnAFullDisk(LayerEnv& env) {
    // Opening /dev/full works but each write to it fails with "No space left on device", so the
    // failure strikes at the write. The links must exist before the layer first opens its logs.
    for (const char* name : {"error.log", "circ0001.log"})
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), env.inProgram(QString::fromLatin1(name))));
    env.writeIni("[Log File]\nWrite To Disk=1\nCapture To Disk=1\nLog File=error.log\nCircularLog=1\n");
}

// The boxes that tell each of the two that it could not be written, in the order of their first lines.
QStringList bothSinksTold(const LayerEnv& env) {
    const QString lost =
        QStringLiteral("' could not be written: No space left on device.  The lines it could "
                       "not take are lost; the next line tries the file again.");
    return {"Log File Not Written|The error log '" + env.inProgram("error.log") + lost,
            "Log File Not Written|The circular trace log '" + env.inProgram("circ0001.log") + lost};
}

QStringList told(const LayerEnv& env) {
    QStringList boxes;
    // Title and prompt are joined in the same shape as in bothSinksTold, so the lists can be
    // compared whole, order included.
    for (const auto& box : env.prompter.messages())
        boxes << box.title + u'|' + box.prompt;
    return boxes;
}

} // namespace

// The log file and the circular log on a full disk: their lines are lost, the program goes on, and each
// file is told once.
TEST(TraceLine, SinksOnAFullDiskAreToldOnceAndTheProgramGoesOn) {
    LayerEnv env;
    traceSinksOnAFullDisk(env);
    for (int i = 0; i < 3; ++i)
        traced();
    // Three calls give six numbers, so a refused line still uses up its number.
    EXPECT_EQ(errortrap::layer().traceCount, 6);
    // Each log refused the start line and six more, yet each has just one box.
    EXPECT_EQ(told(env), bothSinksTold(env));
}

// Two logs refused within one command: nothing is told while it runs, and both are told once it ends.
TEST(TraceLine, EveryLogRefusedInOneCommandIsToldWhenTheCommandEnds) {
    LayerEnv env;
    traceSinksOnAFullDisk(env);
    // The filler text shows that the body ran: if it did not, the list would not be empty and the
    // check for no boxes would fail.
    QStringList toldDuring{QStringLiteral("not reached")};
    // The lambda gives the outermost frame a scope of its own. While it is open, traced is a
    // nested call whose end tells nothing; the boxes come when this frame closes, before the last
    // check.
    [&] {
        FS_SUB("command");
        traced();
        toldDuring = told(env);
    }();
    EXPECT_EQ(toldDuring, QStringList());
    EXPECT_EQ(told(env), bothSinksTold(env));
}
