/*
 * Runs a test again as a child process in a user and mount namespace of its own, and gives it a
 * small tmpfs there that it can fill up. The parent starts the child through unshare and turns its
 * outcome into its own test result; an environment variable tells the child that it is already
 * inside. In the child, a SmallDisk mounts the tmpfs and points TMPDIR at it, so it has to exist
 * before the temporary files that should land on it. The filling is one file on that disk, grown
 * and cut by fill and removed by unfill.
 */
#include "support/SmallDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Set in the program that runs in the namespace of its own.
constexpr char inOwnNamespace[] = "PALQUIN_TEST_IN_OWN_MOUNT_NAMESPACE";

// A user and a mount namespace of the program's own, where it is root and may mount.
const QStringList unshareArguments = {QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                                      QStringLiteral("--mount")};

// Tries the namespaces with a harmless command, so a missing unshare and a refusal by the system
// both come out as false.
bool namespacesGiven() {
    QProcess probe;
    probe.start(QStringLiteral("unshare"), unshareArguments + QStringList{QStringLiteral("true")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

QString fillerPath(const QString& disk) {
    return QDir(disk).filePath(QStringLiteral(".filling"));
}

} // namespace

bool runInOwnMountNamespace() {
    if (qEnvironmentVariableIsSet(inOwnNamespace)) return true;
    if (!namespacesGiven()) {
        // GTEST_SKIP returns from the function it stands in without a value, so it needs a void
        // lambda inside this bool function.
        [] { GTEST_SKIP() << "this machine gives no user and mount namespace to a test of its own"; }();
        return false;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(inOwnNamespace), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("unshare"),
              unshareArguments + QStringList{QCoreApplication::applicationFilePath(),
                                             QStringLiteral("--gtest_filter=%1.%2")
                                                 .arg(QString::fromLatin1(test->test_suite_name()),
                                                      QString::fromLatin1(test->name()))});
    const bool ended = run.waitForFinished(280000);
    const QByteArray output = run.readAll();
    EXPECT_TRUE(ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0)
        << "the test in a mount namespace of its own:\n"
        << output.toStdString();
    // False even when the child passed: the caller must return, or the test body would run here
    // too, outside the namespace.
    return false;
}

SmallDisk::SmallDisk(qint64 bytes) : temporaryFoldersBefore(qEnvironmentVariable("TMPDIR")) {
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("none", QFile::encodeName(path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0)
        ADD_FAILURE() << "the small disk could not be mounted at " << path().toStdString();
    // The mount point was already made by its member's constructor, under the previous TMPDIR.
    qputenv("TMPDIR", QFile::encodeName(path()));
}

SmallDisk::~SmallDisk() {
    if (temporaryFoldersBefore.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", QFile::encodeName(temporaryFoldersBefore));
    (void)::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

void SmallDisk::fill(qint64 room) {
    QFile filler(fillerPath(path()));
    // Unbuffered, so the result of each write is the disk's own answer; a short or failed one ends
    // the loop below.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
    const QByteArray page(pageSize, 'f');
    while (filler.write(page) == page.size()) {
    }
    filler.close();
    // The room given back is whole pages of the filling, so the rest of the disk stays full.
    const qint64 size = QFileInfo(filler).size();
    // Cuts any part page first, then the room rounded up to pages: 5000 bytes asked gives (5000 +
    // 4095) / 4096 = 2 pages, 8192 bytes.
    ASSERT_TRUE(filler.resize(size - size % pageSize - (room + pageSize - 1) / pageSize * pageSize));
    ASSERT_EQ(this->room(), (room + pageSize - 1) / pageSize * pageSize);
}

void SmallDisk::unfill() {
    (void)QFile::remove(fillerPath(path()));
}

qint64 SmallDisk::room() const {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(path()).constData(), &s) != 0) return -1;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

} // namespace testsupport
