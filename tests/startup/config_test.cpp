/*
 * Reads options files and link files from the fixture's work folder, rewrites the options file,
 * and checks what the option store then holds. The store behind getConfig and configData is shared
 * by the whole process, so a readOptions call replaces its values and also names the file that a
 * later reWriteConfig writes to. Rewrites take hand-built rows that name an option by its position
 * in the table. The last tests run a rewrite while chosen file calls fail, in one of them within a
 * child process that is ended part way.
 */
#include "StartupFixture.h"

#include "base/DuzuzLinks.h"
#include "startup/ConfigEditing.h"
#include "support/RefusedFileCalls.h"

#include <QBuffer>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace startup;

namespace {
struct ReaderCase {
    const char* name;
    QByteArray file;
    // The option's id, not its position in the table; the two differ.
    int option;
    QVariant expected; // invalid: no value
    // Whether the line must have marked the option as given by the file. It tells a default from a
    // value set to the same thing: "debuggingmode=no" and the misnamed "Debugging Mode = Yes" both
    // read False, but only the first is included.
    bool included;
};

// The reader's rules, one line of the options file against the option it sets.
const ReaderCase kReaderCases[] = {
    {"key in capitals, Yes", "DEBUGGINGMODE = Yes\r\n", 2, true, true},
    {"name with its blank names no option", "Debugging Mode = Yes\r\n", 2, false, false},
    {"blanks around the key", "   debuggingmode   =t\r\n", 2, true, true},
    {"boolean -1 is False", "debuggingmode=-1\r\n", 2, false, true},
    {"boolean 10 is False", "debuggingmode=10\r\n", 2, false, true},
    {"boolean no is False", "debuggingmode=no\r\n", 2, false, true},
    {"boolean True", "debuggingmode=True\r\n", 2, true, true},
    {"boolean 1", "debuggingmode= 1 \r\n", 2, true, true},
    {"boolean without = is False", "exitconfirmation\r\n", 30, false, true},
    {"whole number not a number", "tcptimeout = abc\r\n", 10, QVariant(), true},
    {"whole number empty", "tcptimeout =\r\n", 10, QVariant(), true},
    {"whole number half to even", "tcptimeout = 2.5\r\n", 10, 2, true},
    {"whole number half to even up", "tcptimeout = 3.5\r\n", 10, 4, true},
    {"whole number out of range", "tcptimeout = 3000000000\r\n", 10, QVariant(), true},
    {"option 26 y", "overriders232withtcp = y\r\n", 26, 1, true},
    {"option 26 Y", "overriders232withtcp = Y\r\n", 26, QVariant(), true},
    {"option 26 2", "overriders232withtcp = 2\r\n", 26, 2, true},
    {"real number", "concessionprice =  1.25 \r\n", 7, 1.25, true},
    {"real number not a number", "concessionprice = x\r\n", 7, QVariant(), true},
    {"text keeps inner = and trailing blanks", "modemsetupstring =   AT=1 &F  \r\n", 4,
     QStringLiteral("AT=1 &F  "), true},
    {"later line wins", "tcptimeout = 5\r\ntcptimeout = 7\r\n", 10, 7, true},
    {"comment line", "#tcptimeout = 5\r\n", 10, 60, false},
    {"blank-led # is no comment and names nothing", "  #tcptimeout = 5\r\n", 10, 60, false},
    {"LF line ends", "tcptimeout = 5\ntcpproxyname = proxy\n", 10, 5, true},
    {"unknown key skipped", "nosuchoption = 1\r\n", 10, 60, false},
};
} // namespace

TEST_F(StartupTest, ReaderCasesOfTheOptionsFile) {
    // The cases share one store, so each read has to bring back the defaults first: "later line
    // wins" leaves 7 in option 10, and the "comment line" case after it expects 60 again.
    for (const auto& c : kReaderCases) {
        SCOPED_TRACE(c.name);
        // A value that does not parse, or a key that names no option, is not a failed read; the
        // call still returns true.
        EXPECT_TRUE(readOptions(c.file));
        // Validity is compared on its own because "tcptimeout = abc" must leave the option without
        // a value, not with its default of 60.
        EXPECT_EQ(base::getConfig(base::ConfigId(c.option)).isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            EXPECT_EQ(base::getConfig(base::ConfigId(c.option)), c.expected);
        }
        for (const auto& o : base::configData())
            if (o.id == c.option) {
                EXPECT_EQ(o.included, c.included);
            }
    }
}

TEST_F(StartupTest, TheTableHoldsEveryOptionNumberOnce) {
    QList<int> ids;
    for (const auto& o : base::configData())
        ids.append(o.id);
    // The table has an order of its own, so the ids are sorted before the comparison with the
    // unbroken range. A missing number and a doubled one both show: 1, 2, 2, 4 does not equal 1,
    // 2, 3, 4.
    std::sort(ids.begin(), ids.end());
    QList<int> expected;
    for (int id = base::cfgUseTermFile; id <= base::cfgLocationOfTheTLogDatabase; ++id)
        expected.append(id);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(ids.size(), base::configOptionCount);
}

TEST_F(StartupTest, CommentsAndBlankLinesLeaveTheDefaults) {
    EXPECT_TRUE(readOptions("# options\r\n\r\n   \r\n"));
    EXPECT_EQ(base::getConfig(base::cfgExitConfirmation), QVariant(true));
    EXPECT_EQ(base::getConfig(base::cfgTcpTimeout), QVariant(60));
    EXPECT_EQ(base::getConfig(base::cfgPharmacyMiscPluCode), QVariant(9999));
    EXPECT_EQ(base::getConfig(base::cfgRealmUserName), QVariant(QStringLiteral("register")));
    // An option without a default reads as an invalid QVariant, not as zero or empty text.
    EXPECT_FALSE(base::getConfig(base::cfgQldPharmacyCode).isValid());
    for (const auto& o : base::configData())
        EXPECT_FALSE(o.included) << o.name.toStdString();
}

TEST_F(StartupTest, MissingFileGivesDefaultsAndFailsOnlyWhenItMustExist) {
    // Sets a value other than the default, so that the 60 below proves that a failed read resets
    // the store instead of leaving the earlier 5.
    readOptions("tcptimeout = 5\r\n");
    EXPECT_FALSE(base::readConfigFile(true, QStringLiteral("missing.cfg")));
    EXPECT_EQ(base::getConfig(base::cfgTcpTimeout), QVariant(60));
    // The name is kept even though no such file was found.
    EXPECT_EQ(base::configFileName(), QStringLiteral("missing.cfg"));
    EXPECT_TRUE(base::readConfigFile(false, QStringLiteral("missing.cfg")));
}

TEST_F(StartupTest, EmptyNameReadsTheProgramFolderFileOfTheShortName) {
    work.write(QStringLiteral("Palquin.cfg"), "tcptimeout = 9\r\n");
    EXPECT_TRUE(base::readConfigFile(true));
    EXPECT_EQ(base::configFileName(), work.path() + QStringLiteral("/Palquin.cfg"));
    // The 9 shows that the file was really read; the default would be 60.
    EXPECT_EQ(base::getConfig(base::cfgTcpTimeout), QVariant(9));
}

TEST_F(StartupTest, GetConfigOutsideTheOptions) {
    readOptions("");
    // Numbers outside the options give two different answers: 41 and 255 give no value, while 256
    // and -1 give a valid False.
    EXPECT_FALSE(base::getConfig(base::ConfigId(41)).isValid());
    EXPECT_FALSE(base::getConfig(base::ConfigId(255)).isValid());
    EXPECT_EQ(base::getConfig(base::ConfigId(256)), QVariant(false));
    EXPECT_EQ(base::getConfig(base::ConfigId(-1)), QVariant(false));
}

namespace {
// Hands out its bytes, then fails the read as a vanished network share would.
class FailingDevice : public QIODevice {
public:
    // Opens itself, so the reader gets a device that is ready to read. failAt must not exceed the
    // length of the bytes, as readData copies up to it without looking at the size.
    FailingDevice(QByteArray bytes, qint64 failAt) : data(std::move(bytes)), limit(failAt) { open(ReadOnly); }
    // A sequential device is read forwards without seeking, so the reader cannot learn the length
    // beforehand and meets the failure only when it gets there.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* out, qint64 max) override {
        // For QIODevice, -1 is an error, where 0 would only mean that no data came. The bytes
        // before the limit are handed out by earlier calls, so the failure arrives after good data
        // and not in place of it.
        if (pos >= limit) return -1;
        const qint64 n = qMin(max, limit - pos);
        memcpy(out, data.constData() + pos, size_t(n));
        pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data;
    qint64 limit;
    // Counts the bytes handed out; within this class the name hides QIODevice::pos().
    qint64 pos = 0;
};
} // namespace

TEST_F(StartupTest, ReadThatFailsPartWayDoesNotReportSuccess) {
    const QByteArray text = "tcptimeout = 5\r\ngamingconfiguration = 2\r\n";
    // The first line takes 16 bytes, so the limit is 16 + 8 = 24 and the device breaks off after
    // "gamingco", in the middle of the second key.
    FailingDevice device(text, text.indexOf("gaming") + 8);
    EXPECT_FALSE(base::readConfigDevice(device, true, QStringLiteral("Palquin.cfg")));
    EXPECT_EQ(base::getConfig(base::cfgTcpTimeout), QVariant(5)); // the complete line before the failure
    EXPECT_EQ(base::getConfig(base::cfgGamingConfiguration), QVariant(0)); // the broken line is not applied
}

TEST_F(StartupTest, UnreadableFileIsNoSuccess) {
    // A folder under the file's name exists but cannot be read as a file. That must fail even with
    // mustExist false, which excuses a missing file only.
    QDir(work.path()).mkdir(QStringLiteral("Palquin.cfg"));
    EXPECT_FALSE(base::readConfigFile(false, work.file(QStringLiteral("Palquin.cfg"))));
}

TEST_F(StartupTest, RealmPasswordIsScrambledInTheFileAndPlainInTheStore) {
    // Over printable ASCII, 32 to 126, the function is its own inverse and keeps the length, so
    // the same call scrambles for the file and restores for the store.
    for (int c = 32; c <= 126; ++c) {
        const QString one(QChar{c});
        EXPECT_EQ(base::MungRealmPassword(base::MungRealmPassword(one)), one);
        EXPECT_EQ(base::MungRealmPassword(one).size(), 1);
    }
    const QString plain = QStringLiteral("s3cret pw");
    readOptions("realmpassword = " + base::MungRealmPassword(plain).toLatin1() + "\r\n");
    EXPECT_EQ(base::getConfig(base::cfgRealmPassword), QVariant(plain));
    // Without this check a function that returned its argument unchanged would pass the round
    // trips above.
    EXPECT_NE(base::MungRealmPassword(plain), plain);
}

TEST_F(StartupTest, RealmPasswordOutsidePrintableAsciiComesBackWithQuestionMark) {
    // Makes the work folder's Palquin.cfg the current options file, which the rewrite below
    // replaces.
    readOptions("realmpassword = x\r\n");
    const auto& table = base::configData();
    // A row entry wants the option's position counted from 1, not its id, hence the search by id
    // and the + 1.
    const int position =
        int(std::find_if(table.begin(), table.end(), [](auto& o) { return o.id == 28; }) - table.begin()) + 1;
    // The é lies outside the range that the scrambling covers, so it is replaced by a question
    // mark and the rest of the password survives.
    EXPECT_TRUE(
        reWriteConfig({ConfigRowEntry{position, base::kindText, false, QStringLiteral("ab\u00e9c"), 0}}));
    EXPECT_EQ(base::getConfig(base::cfgRealmPassword), QVariant(QStringLiteral("ab?c")));
    EXPECT_FALSE(work.read(QStringLiteral("Palquin.cfg")).contains("ab?c"));
}

TEST_F(StartupTest, LinkFileOfOption32IsLoadedAndDroppedWhenUnreadable) {
    // The link table is shared by the whole process and a read can leave older entries in it, so
    // the test starts from a cleared one.
    base::clearDuzuzDeptLinks();
    work.write(QStringLiteral("links.csv"), "1,Food,3\r\n2,\"Hot, cold\",4\r\n\r\n");
    readOptions("duzuzplugroupfile = links.csv\r\n");
    EXPECT_EQ(base::getConfig(base::cfgDuzuzPluGroupFile), QVariant(QStringLiteral("links.csv")));
    const auto& links = base::duzuzDeptLinks();
    // Entry 0 belongs to no line, so the file's three lines, the blank one included, make four
    // entries.
    ASSERT_EQ(links.size(), 4);
    EXPECT_EQ(links[1].department, 1);
    EXPECT_EQ(links[1].description, QStringLiteral("Food"));
    EXPECT_EQ(links[1].pluGroup, 3);
    // The quotes keep the comma inside the field instead of ending it.
    EXPECT_EQ(links[2].description, QStringLiteral("Hot, cold"));
    // The blank line still takes up an entry, filled with zeros and empty text.
    EXPECT_EQ(links[3].department, 0);
    EXPECT_EQ(links[3].description, QString());
    EXPECT_EQ(links[3].pluGroup, 0);

    readOptions("duzuzplugroupfile = missing.csv\r\n");
    // A link file that cannot be read empties the option's value too, although the options file
    // names it.
    EXPECT_EQ(base::getConfig(base::cfgDuzuzPluGroupFile), QVariant(QString()));
    EXPECT_EQ(base::duzuzDeptLinks().size(), 4); // a missing file leaves the table
}

TEST_F(StartupTest, LinkFileReadsShrinkAndStopAtABadLine) {
    base::clearDuzuzDeptLinks();
    work.write(QStringLiteral("long.csv"), "1,a,1\r\n2,b,2\r\n3,c,3\r\n4,d,4\r\n");
    ASSERT_TRUE(base::ReadDuzuzDeptToPluGroupLinkFile(QStringLiteral("long.csv")));
    // The quote opened on the second line is never closed, so reading stops there and the third
    // line is not applied.
    work.write(QStringLiteral("bad.csv"), "7,x,7\r\n8,\"open,8\r\n9,y,9\r\n");
    EXPECT_FALSE(base::ReadDuzuzDeptToPluGroupLinkFile(QStringLiteral("bad.csv")));
    const auto& links = base::duzuzDeptLinks();
    // The table shrinks from five entries to four, for the three lines of the new file, before the
    // bad line stops the read. Entries 2 and 3 therefore still hold what long.csv put there.
    ASSERT_EQ(links.size(), 4);
    EXPECT_EQ(links[1].department, 7);
    EXPECT_EQ(links[2].department, 2); // the earlier file's values stay after the bad line
    EXPECT_EQ(links[3].department, 3);

    work.write(QStringLiteral("empty.csv"), "");
    // An empty file is a good read that leaves entry 0 alone in the table.
    EXPECT_TRUE(base::ReadDuzuzDeptToPluGroupLinkFile(QStringLiteral("empty.csv")));
    EXPECT_EQ(base::duzuzDeptLinks().size(), 1);

    work.write(QStringLiteral("range.csv"), "40000,x,1\r\n");
    EXPECT_FALSE(base::ReadDuzuzDeptToPluGroupLinkFile(QStringLiteral("range.csv")));
    work.write(QStringLiteral("round.csv"), "2.5,x,3.5\r\n");
    EXPECT_TRUE(base::ReadDuzuzDeptToPluGroupLinkFile(QStringLiteral("round.csv")));
    // Halves go to the even neighbour here as in the options file: 2.5 becomes 2 and 3.5 becomes
    // 4.
    EXPECT_EQ(base::duzuzDeptLinks()[1].department, 2);
    EXPECT_EQ(base::duzuzDeptLinks()[1].pluGroup, 4);
}

TEST_F(StartupTest, LinkFileOnlyInTheDataFolderIsMissing) {
    const QString programDir = work.file(QStringLiteral("program"));
    QDir(work.path()).mkdir(QStringLiteral("program"));
    // Only the program folder moves; the data folder is still the work folder, where links.csv
    // lies. The failed read shows that the data folder is not searched as well.
    base::programFolder = programDir;
    work.write(QStringLiteral("links.csv"), "1,a,1\r\n");
    EXPECT_FALSE(base::ReadDuzuzDeptToPluGroupLinkFile(QStringLiteral("links.csv")));
}

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. A
    // failed stat gives 0, which equals none of the modes tested.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The row of the TCP Timeout option with the value `seconds`, ticked.
QList<ConfigRowEntry> tcpTimeoutRow(const QString& seconds) {
    const auto& table = base::configData();
    const int position =
        int(std::find_if(table.begin(), table.end(), [](auto& o) { return o.id == 10; }) - table.begin()) + 1;
    return {ConfigRowEntry{position, base::kindWhole, false, seconds, 0}};
}

} // namespace

// The options file holds the realm password: a rewrite keeps the mode the file had, a private one stays
// private, and so does its backup.
TEST_F(StartupTest, ARewriteKeepsTheModeOfTheOptionsFile) {
    // The read-only 0400 comes last, so that readOptions at the top of the loop does not have to
    // write over a file left read-only by an earlier pass.
    for (const mode_t mode : {0600, 0640, 0644, 0400}) {
        SCOPED_TRACE(mode);
        const QString name = work.file(QStringLiteral("Palquin.cfg"));
        readOptions("tcptimeout = 45\r\n");
        ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), mode), 0);
        ASSERT_TRUE(reWriteConfig(tcpTimeoutRow(QStringLiteral("12"))));
        EXPECT_EQ(work.read(QStringLiteral("Palquin.cfg")), QByteArray("tcptimeout = 12\r\n"));
        EXPECT_EQ(modeOf(name), mode);
        EXPECT_EQ(modeOf(name + QStringLiteral(".bak")), mode);
        EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.lastMessage().toStdString();
    }
}

// The program ended at any step of a rewrite (killed, the power gone): the next start finds a whole
// options file, the old one or the new, and never runs on the defaults for want of one.
TEST_F(StartupTest, ARewriteEndedAtAnyStepLeavesAWholeOptionsFile) {
    const QByteArray before = "tcptimeout = 45\r\n";
    const QByteArray after = "tcptimeout = 12\r\n";
    int step = 1;
    // Step n ends the child at its nth file call. The loop stops at the first step that lies
    // beyond the last call, where the rewrite runs to its end.
    for (;; ++step) {
        SCOPED_TRACE(step);
        ASSERT_LT(step, 30) << "the rewrite never ends";
        // An earlier step may already have put the new file in place, so the old text is written
        // again each time.
        readOptions(before);
        // The rewrite runs in a child so that its sudden end does not take the test with it. The
        // child leaves by _exit, which skips the exit handlers and buffered output it inherited
        // from the test.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RefusedFileCalls disk;
            disk.endProgramAtCall(step);
            ::_exit(reWriteConfig(tcpTimeoutRow(QStringLiteral("12"))) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const QByteArray file = work.read(QStringLiteral("Palquin.cfg"));
        // A missing, empty or half-written file equals neither text and fails here.
        EXPECT_TRUE(file == before || file == after) << "Palquin.cfg holds '" << file.toStdString() << "'";
        // Any other status means that the child was not cut short: it must then report success and
        // leave the new text.
        if (WEXITSTATUS(status) != RefusedFileCalls::endedStatus) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(file, after);
            break;
        }
    }
    // The loop ends one step after the last cut, so a step above 4 means that the child was ended
    // at four or more different calls.
    EXPECT_GT(step, 4) << "the rewrite changes the disk in several steps";
}

// The new file in place, but the disk would not keep the folder's new name for sure: the options are the
// new ones, and the user is told that the disk could not confirm it, not that the file is as it was.
TEST_F(StartupTest, ARewriteWhoseFolderTheDiskWillNotSyncSaysSo) {
    readOptions("tcptimeout = 45\r\n");
    {
        RefusedFileCalls disk;
        disk.refuseSyncOf(QFileInfo(work.path()).canonicalFilePath(), EIO);
        // The rewrite counts as done although the sync was refused, since the new file is already
        // in place; the doubt goes into the message alone.
        EXPECT_TRUE(reWriteConfig(tcpTimeoutRow(QStringLiteral("12"))));
        EXPECT_EQ(disk.refusedCalls(), 1);
    }
    EXPECT_EQ(work.read(QStringLiteral("Palquin.cfg")), QByteArray("tcptimeout = 12\r\n"));
    EXPECT_EQ(base::getConfig(base::cfgTcpTimeout), QVariant(12));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage(),
              QStringLiteral("The options file '") + work.file(QStringLiteral("Palquin.cfg")) +
                  QStringLiteral("' was rewritten, but the disk could not confirm that "
                                 "it keeps it: Input/output error."));
}
