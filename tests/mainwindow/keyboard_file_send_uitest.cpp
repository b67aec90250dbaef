// The Send run to a register whose touch-screen keyboard goes to keyboard files, on a disk without room
// and into a place that cannot take the file: the section's row fails with the output file's reason and
// the files of the last send stay as they were. Rows in the working database file, files in the data
// folder.
#include "run_helpers.h"

#include "database/Session.h"
#include "runstate/comms_t.h"
#include "support/NoRoomOnDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <functional>
#include <optional>

namespace {

const QString kStarted = QString(59, u' ') + QStringLiteral("Started");
const QString kFinished = QString(59, u' ') + QStringLiteral("Finished");
const QString kRegno = QStringLiteral("000042");

class KeyboardFileSendTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        database::dbWorking.Execute("INSERT INTO RegisterParameters (RegisterNumber, RegType, "
                                    "RegisterModified, RegisterCommsRetries, "
                                    "RegisterCommsLog) VALUES (?, 5899, 0, 2, 'No')",
                                    {kRegno});
        for (int key = 0; key < 3; ++key)
            database::dbWorking.Execute("INSERT INTO FreeKey5800 (RegisterNumber, RegType, KeySize, "
                                        "KeyBoard, Keye, Xpos, Ypos, Height, "
                                        "Width, DataHeight, DataWidth, SKSN, AttributeIndex) VALUES (?, "
                                        "5899, 0, 0, ?, 1, 2, 3, 4, 5, "
                                        "6, 7, 8)",
                                        {kRegno, key});
        database::dbWorking.Execute(
            "INSERT INTO KeySize5800 (RegisterNumber, RegType, Address, Data) VALUES (?, 5899, 0, 9)",
            {kRegno});
        lastSend();
    }
    // The last send wrote the free keys and, last of all, the key sizes, whose file the run's test
    // reads back.
    void lastSend() const {
        write(QStringLiteral("Fkl00.kb"), lastFreeKeys);
        write(QStringLiteral("Ksz00.kb"), lastKeySizes);
    }
    static void write(const QString& name, const QByteArray& bytes) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray read(const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void send() {
        runstate::TlCt.currentFile = 0xCC;
        tick("chkSendTouchScreen");
        pickOnNextSelect({kRegno});
        child<QPushButton>(main.get(), "cmdSend")->click();
    }

    const QByteArray lastFreeKeys =
        "\"/HDR1/000000000000000000C3\"\r\n\"0000000A01AABBCCDDEEFF00010002\"\r\n";
    const QByteArray lastKeySizes = "\"/HDR1/000000000000000000CC\"\r\n\"0000000101AA\"\r\n";
};

} // namespace

TEST_F(KeyboardFileSendTest, ARefusedKeyboardFileFailsTheSectionAndKeepsTheLastFiles) {
    const struct {
        const char* name;
        bool noRoom;
        std::function<void()> arrange;
    } cases[] = {
        {"a disk without room", true, [] {}},
        {"a folder where the free keys go", false,
         [] {
             ASSERT_TRUE(QFile::remove(QStringLiteral("Fkl00.kb")));
             ASSERT_TRUE(QDir().mkdir(QStringLiteral("Fkl00.kb")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lastSend();
        c.arrange();
        {
            std::optional<NoRoomOnDisk> noRoom;
            if (c.noRoom) noRoom.emplace();
            send();
        }
        EXPECT_EQ(resultRows(),
                  (QStringList{kStarted, row(kRegno, "Comms Test", true),
                               row(kRegno, "Touch Screen Keyboard", false, "Cannot write to output file"),
                               kFinished}));
        if (c.noRoom)
            EXPECT_EQ(read(QStringLiteral("Fkl00.kb")), lastFreeKeys);
        else
            EXPECT_TRUE(QFileInfo(QStringLiteral("Fkl00.kb")).isDir());
        EXPECT_EQ(read(QStringLiteral("Ksz00.kb")), lastKeySizes) << "no later file is started";
        EXPECT_EQ(QDir().entryList({QStringLiteral("*.kb*")}, QDir::AllEntries | QDir::Hidden),
                  (QStringList{QStringLiteral("Fkl00.kb"), QStringLiteral("Ksz00.kb")}))
            << "nothing beside";
    }
}

// With room on the disk the same run replaces both files whole.
TEST_F(KeyboardFileSendTest, WithRoomTheRunReplacesTheFiles) {
    send();
    EXPECT_EQ(
        resultRows(),
        (QStringList{kStarted, row(kRegno, "Comms Test", true),
                     row(kRegno, "Touch Screen Keyboard", true, "ECR requires a SRV Reset"), kFinished}));
    EXPECT_NE(read(QStringLiteral("Fkl00.kb")), lastFreeKeys);
    EXPECT_TRUE(read(QStringLiteral("Fkl00.kb")).startsWith("\"/HDR1/"));
    EXPECT_TRUE(read(QStringLiteral("Ksz00.kb")).endsWith("\"\r\n"));
    EXPECT_NE(read(QStringLiteral("Ksz00.kb")), lastKeySizes);
}
