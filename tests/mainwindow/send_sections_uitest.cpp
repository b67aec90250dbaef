// The Send run's sections that decide for themselves: the capacity checks of the products, the
// record count of a 107, the keyboard-copy rule, the RAM image that cannot be stopped, the
// confirmation of All ECR Files; and how a run ends when it serves nobody or a register fails its
// test. Registers on a pty and a socket, rows in the working database file.
#include "run_helpers.h"
#include "startup/ModalHelper.h"

#include "database/Session.h"
#include "link/CommsResult.h"
#include "link/frmTLProgress.h"
#include "linkutil/TlMiscFds.h"
#include "platform/serial/SerialControl.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/comms_t.h"
#include "support/TestSupport.h"
#include "support/WorkingDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <optional>

namespace {

const QString kStarted = QString(59, u' ') + QStringLiteral("Started");
const QString kFinished = QString(59, u' ') + QStringLiteral("Finished");

int directoryReads(const sim::SimObserver& observer, const QByteArray& regno) {
    return static_cast<int>(observer.jobsOf(regno).count("/90-00/"));
}

} // namespace

class SendSectionsTest : public RunTest {
protected:
    // A product of department 7 flagged modified; codes longer than six characters are EANs.
    static void addProduct(const QString& code) {
        database::dbWorking.Execute(
            "INSERT INTO tblPluRetail (Code, DeptNum, BaseQty, ProgramTax, Price1, Description1, Modified, "
            "[Delete]) VALUES (?, 7, 1, 3, 2.5, 'COFFEE', -1, 0)",
            {code});
    }
    // The register's directory as the database holds it, so that a register not flagged modified
    // is served without a refresh.
    static void enterDirectory(const RunRegister& r) {
        for (const sim::SimFile& f : r.reg.files)
            testsupport::addFdsRow(database::dbWorking, r.regno(), f.number, f.fieldSizes,
                                   f.recordCountForHeader(), f.labelSize);
    }
    void send(const QStringList& regnos) {
        pickOnNextSelect(regnos);
        child<QPushButton>(main.get(), "cmdSend")->click();
    }
};

// Products to a register whose files are too small, or just large enough: the file is read once
// more, and a "No room" row ends the register's sections (no Date & Time after it); a 107 tells in
// its row how many records its file took.
TEST_F(SendSectionsTest, ProductCapacityAndTheRecordCountOfA107) {
    struct Case {
        const char* name;
        int regtype;
        int option; // member of optSendPluOption
        QStringList codes;
        int pluRecords; // file 17 (11h)
        int pluKeyBytes;
        int eanRecords;   // file 49 (31h)
        QStringList rows; // after "Comms Test"
        int directoryReads;
    };
    const QString plu2 = "No room in file [2 -> 1]";
    const QString fds = row("000012", "Update FDS", true);
    const Case cases[] = {
        {"PLU file too small",
         370,
         0,
         {"123", "124", "9310000000017"},
         1,
         3,
         100,
         {fds, row("000012", "PLU", false, plu2)},
         2},
        {"PLU file too small, EANs share it",
         370,
         0,
         {"123", "124", "9310000000017"},
         1,
         7,
         100,
         {fds, row("000012", "PLU", false, "No room in file [3 -> 1]")},
         2},
        {"PLU file holds exactly the PLUs",
         370,
         0,
         {"123", "124"},
         2,
         3,
         100,
         {fds, row("000012", "EAN's", false, "No data to send"), row("000012", "PLU's & EAN's", true),
          row("000012", "Date & Time", true)},
         1},
        {"EAN file too small",
         370,
         0,
         {"123", "9310000000017", "9310000000024"},
         100,
         3,
         1,
         {fds, row("000012", "EAN", false, plu2)},
         2},
        // A 107 keeps its directory elsewhere: it is served from the stored one, not flagged modified.
        {"107 whose file holds the products",
         107,
         4,
         {"123", "124"},
         2,
         3,
         100,
         {row("000012", "Modified PLU's & EAN's", true, "2 records"), row("000012", "Date & Time", true)},
         0},
        {"107 whose file is too small",
         107,
         4,
         {"123", "124"},
         1,
         3,
         100,
         {row("000012", "Modified PLU's & EAN's", true, "1 records (LZ-C107)"),
          row("000012", "Date & Time", true)},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRegister serial(runstate::commsSerial, "000012", c.regtype);
        serial.addSendFiles();
        serial.reg.files[0x11].directoryRecords = c.pluRecords;
        serial.reg.files[0x11].labelSize = c.pluKeyBytes;
        serial.reg.files[0x31].directoryRecords = c.eanRecords;
        addRegister(serial, {{"RegisterModified", c.regtype == 107 ? 0 : -1}});
        if (c.regtype == 107) enterDirectory(serial);
        for (const QString& code : c.codes)
            addProduct(code);
        tick("chkSendTime");
        if (c.option == 0) prompter.answerMsg(platform::vbOK); // the warning of "ALL"
        child<QRadioButton>(main.get(), QString("optSendPluOption(%1)").arg(c.option).toLatin1())->click();
        send({serial.regno()});

        const QStringList expected =
            QStringList{kStarted, row("000012", "Comms Test", true)} + c.rows + QStringList{kFinished};
        EXPECT_EQ(resultRows(), expected);
        EXPECT_EQ(directoryReads(observer, "000012"), c.directoryReads);
        database::dbWorking.Execute("DELETE FROM tblPluRetail");
        database::dbWorking.Execute("DELETE FROM RegisterParameters");
        database::dbWorking.Execute("DELETE FROM fds");
        linkutil::invalidateFdsCache(runstate::TlCt); // the rows went behind its back
        observer.events.clear();
    }
}

// Direct keys for a register whose keyboard was copied: the Free Key Table box is ticked on the
// window, free keys go to it and to the next register of the run, and its mark is cleared.
TEST_F(SendSectionsTest, CopiedKeyboardGetsItsFreeKeysTooAndSoDoTheNextRegisters) {
    RunRegister serial(runstate::commsSerial, "000012");
    RunRegister socket(runstate::commsMws, "");
    for (RunRegister* r : {&serial, &socket}) {
        r->addSendFiles();
        addRegister(*r, {{"RegisterModified", 0}, {"RegisterKbdCopied", r == &serial ? -1 : 0}});
        enterDirectory(*r);
        database::dbWorking.Execute(
            "INSERT INTO FreeKey (RegisterNumber, RegType, KeyNumber, KeyValue) VALUES (?, 370, 1, 258)",
            {r->regno()});
        database::dbWorking.Execute(
            "INSERT INTO DirectKey (RegisterNumber, RegType, KeyNumber, CodeLevel1, "
            "CodeLevel2, CodeLevel3) VALUES (?, 370, 1, '000001', 'FE0001', 'FF0001')",
            {r->regno()});
    }
    tick("chkSendDirectKey");
    bool tickedForTheNext = false;
    observer.holdAt(socket.reg, 0,
                    [&] { tickedForTheNext = child<QCheckBox>(main.get(), "chkSendFreeKey")->isChecked(); });
    send({serial.regno(), socket.regno()});

    EXPECT_TRUE(tickedForTheNext);
    const QString S = socket.regno();
    EXPECT_EQ(resultRows(),
              (QStringList{kStarted, row("000012", "Comms Test", true), row("000012", "Free Key Table", true),
                           row("000012", "Direct Key Table", true), row(S, "Comms Test", true),
                           row(S, "Free Key Table", true), row(S, "Direct Key Table", true), kFinished}));
    EXPECT_EQ(
        database::dbWorking.scalar("SELECT count(*) FROM RegisterParameters WHERE RegisterKbdCopied <> 0")
            .toInt(),
        0);
    EXPECT_FALSE(child<QCheckBox>(main.get(), "chkSendFreeKey")->isChecked())
        << "the end of the run unticks it";
}

// The RAM image goes with the Stop button off: a click on it then asks nothing and stops nothing.
TEST_F(SendSectionsTest, RamImageCannotBeStopped) {
    RunRegister serial(runstate::commsSerial, "000012");
    serial.addSendFiles();
    addRegister(serial, {{"RegisterModified", 0}});
    enterDirectory(serial);
    int i = 0;
    for (const char* message : {"0000040011223344", "00040400AABBCCDD", "0008010101"})
        database::dbWorking.Execute(
            "INSERT INTO allram (RegisterNumber, RegType, RecordNumber, data) VALUES ('000012', 370, ?, ?)",
            {i++, message});
    tick("chkSendAllRamData");
    bool stopEnabled = true;
    observer.holdAt(serial.reg, 1, [&] {
        auto* stop = child<QPushButton>(main.get(), "cmdStopComms");
        stopEnabled = stop->isEnabled();
        stop->click();
    });
    send({serial.regno()});

    EXPECT_FALSE(stopEnabled);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(resultRows(),
              (QStringList{kStarted, row("000012", "Comms Test", true),
                           row("000012", "All RAM Data", true, "ECR requires a SRV Reset"), kFinished}));
    EXPECT_EQ(serial.reg.ramImage.size(), 3);
}

// A department, product or direct key whose stored value does not fit its field is left out, the rest
// are sent, and the failed row names what was left out and why; a record the register's file cannot
// hold sends nothing and its row says so, not "FDS problem during send".
TEST_F(SendSectionsTest, RowsNameTheRecordsLeftOutOrRefused) {
    struct Case {
        const char* name;
        const char* regno;
        QList<int> deptFieldSizes;
        QStringList depts; // beside department 7: DeptNum, [Group], Price
        QString comment;
        int deptsSent;
    };
    const QString negative = "Negative price on a department that is not minus, not sent: Dept 8";
    QStringList tenTooLarge, tenNamed;
    for (int dept = 100; dept < 110; ++dept) {
        tenTooLarge << QString("%1, 1, 1").arg(dept);
        tenNamed << QString("Dept %1").arg(dept);
    }
    const Case cases[] = {
        {"a department number of three digits",
         "000012",
         {8, 0, 3, 12},
         {"105, 1, 1"},
         "Value too large for ECR field, not sent: Dept 105",
         1},
        {"a price field of four bytes",
         "000013",
         {8, 0, 4, 12},
         {"105, 1, 1"},
         "Not sent: record does not fit ECR file",
         0},
        {"a negative price outside a minus department", "000015", {8, 0, 3, 12}, {"8, 1, -1"}, negative, 1},
        {"both, each with its reason",
         "000016",
         {8, 0, 3, 12},
         {"105, 1, 1", "8, 1, -1", "9, 10, -1"},
         "Value too large for ECR field, not sent: Dept 105; " + negative,
         2},
        {"exactly as many as a row names",
         "000021",
         {8, 0, 3, 12},
         tenTooLarge,
         "Value too large for ECR field, not sent: " + tenNamed.join(", "),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRegister serial(runstate::commsSerial, c.regno);
        serial.addSendFiles();
        serial.reg.addFile(1, 1, c.deptFieldSizes, 0).directoryRecords = 50;
        addRegister(serial, {{"RegisterModified", 0}});
        enterDirectory(serial);
        database::dbWorking.Execute("DELETE FROM tblDepartments");
        database::dbWorking.Execute("INSERT INTO tblDepartments (DeptNum, [Group], Price) VALUES (7, 1, 1)");
        for (const QString& values : c.depts)
            database::dbWorking.Execute("INSERT INTO tblDepartments (DeptNum, [Group], Price) VALUES (" +
                                        values + ")");
        tick("chkSendDept");
        send({serial.regno()});
        EXPECT_EQ(resultRows(), (QStringList{kStarted, row(c.regno, "Comms Test", true),
                                             row(c.regno, "Departments", false, c.comment), kFinished}));
        EXPECT_EQ(serial.reg.files[1].records.size(), c.deptsSent);
        database::dbWorking.Execute("DELETE FROM RegisterParameters");
        database::dbWorking.Execute("DELETE FROM fds");
    }

    // Products the same: the one that does not fit stays modified, the others go.
    RunRegister serial(runstate::commsSerial, "000014");
    serial.addSendFiles();
    addRegister(serial, {{"RegisterModified", 0}});
    enterDirectory(serial);
    addProduct("1");
    addProduct("2");
    database::dbWorking.Execute("UPDATE tblPluRetail SET DeptNum = 123 WHERE Code = '2'");
    child<QRadioButton>(main.get(), "optSendPluOption(1)")->click();
    send({serial.regno()});
    EXPECT_TRUE(resultRows().contains(
        row("000014", "PLU's & EAN's", false, "Value too large for ECR field, not sent: PLU 2")))
        << resultRows().join('\n').toStdString();
    EXPECT_EQ(serial.reg.files[0x11].records.size(), 1);
    EXPECT_EQ(database::dbWorking.scalar("SELECT Modified FROM tblPluRetail WHERE Code = '2'").toInt(), -1);

    // Direct keys the same: level codes too long for the register's codes. Each key is named once,
    // whatever number of its levels does not fit, and "and N more" counts keys.
    const auto sendDirectKeys = [&](const QByteArray& regno, int keyCount, int tooWide) {
        RunRegister keys(runstate::commsSerial, regno);
        keys.addSendFiles();
        addRegister(keys, {{"RegisterModified", 0}});
        enterDirectory(keys);
        for (int k = 1; k <= keyCount; ++k) {
            const bool wide = k <= tooWide;
            database::dbWorking.Execute(
                "INSERT INTO DirectKey (RegisterNumber, RegType, KeyNumber, CodeLevel1, "
                "CodeLevel2, CodeLevel3) VALUES (?, 370, ?, ?, ?, ?)",
                {QString::fromLatin1(regno), k, wide ? "01234567" : "000001", wide ? "FE01234567" : "FE0001",
                 wide ? "FF01234567" : "FF0000"});
        }
        tick("chkSendDirectKey");
        send({keys.regno()});
        return keys.reg.ramAreas[0xD5].size();
    };
    EXPECT_EQ(sendDirectKeys("000017", 3, 1), 27); // the bytes of keys 2 and 3 at the end
    EXPECT_TRUE(resultRows().contains(
        row("000017", "Direct Key Table", false, "Value too large for ECR field, not sent: Direct Key 1")))
        << resultRows().join('\n').toStdString();
    (void)sendDirectKeys("000018", 13, 12);
    QStringList first10;
    for (int k = 1; k <= 10; ++k)
        first10 << QString("Direct Key %1").arg(k);
    EXPECT_TRUE(resultRows().contains(
        row("000018", "Direct Key Table", false,
            "Value too large for ECR field, not sent: " + first10.join(", ") + " and 2 more")))
        << resultRows().join('\n').toStdString();

    // Linked EANs the same: an EAN longer than the link file's key.
    RunRegister links(runstate::commsSerial, "000019");
    links.reg.addFile(0xB2, 7, {7}, 0).directoryRecords = 50;
    addRegister(links, {{"RegisterModified", 0}});
    enterDirectory(links);
    for (const char* ean : {"4006381333931", "123456789012345"})
        database::dbWorking.Execute("INSERT INTO tblLinkedBarcodes (EanNum, PluNum) VALUES (?, '000123')",
                                    {ean});
    tick("chkSendEanLinks");
    send({links.regno()});
    EXPECT_TRUE(resultRows().contains(row("000019", "PLU Linked EANs", false,
                                          "Value too large for ECR field, not sent: EAN 123456789012345")))
        << resultRows().join('\n').toStdString();
    EXPECT_EQ(links.reg.files[0xB2].records, QList<QByteArray>{"04006381333931"
                                                               "00000000000123"});
}

// All ECR Files: only while option 20 is on, only for its models, and only after the warning; Cancel
// writes no row and ends the register's sections with the port and the run's connection closed as
// after any end.
TEST_F(SendSectionsTest, AllEcrFilesAsksFirst) {
    struct Case {
        const char* name;
        bool optionOn;
        int regtype;
        int answer;       // to the warning; 0: no warning expected
        QStringList rows; // after "Comms Test"
    };
    const Case cases[] = {
        {"option off", false, 370, 0, {}},
        {"model without it", true, 371, 0, {row("000012", "All ECR Files", false, "Not Supported (No FDS)")}},
        {"warning cancelled", true, 370, platform::vbCancel, {}},
        {"no dump of the register",
         true,
         370,
         platform::vbOK,
         {row("000012", "All ECR Files", false, "No data to send")}},
    };
    const QString folder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path())); // where the dumps are looked for
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::setOptions(c.optionOn ? "enablegetallfiles = y\r\n" : "");
        RunRegister serial(runstate::commsSerial, "000012", c.regtype);
        serial.addSendFiles();
        addRegister(serial, {{"RegisterModified", 0}});
        enterDirectory(serial);
        tick("chkBlow");
        if (c.answer != 0) prompter.answerMsg(c.answer);
        const qsizetype asked = prompter.messages().size();
        send({serial.regno()});

        const auto messages = prompter.messages().mid(asked);
        if (c.answer == 0) {
            EXPECT_TRUE(messages.isEmpty());
        } else {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages[0].title, "Please be aware . . .");
            EXPECT_EQ(
                messages[0].prompt,
                "This operation attempts to send all files, retrieved with this option, to the register "
                "EXCEPT PLUs, EANs and Departments.  The File Structure of the register MUST MATCH the "
                "File Structure of the source register.  ");
            EXPECT_EQ(messages[0].style, 321);
        }
        const QStringList expected =
            QStringList{kStarted, row("000012", "Comms Test", true)} + c.rows + QStringList{kFinished};
        EXPECT_EQ(resultRows(), expected);
        EXPECT_FALSE(runstate::TlCt.db.isOpen());
        EXPECT_FALSE(runstate::TlCt.MSComm && runstate::TlCt.MSComm->portOpen());
        child<QCheckBox>(main.get(), "chkBlow")->setChecked(false);
        database::dbWorking.Execute("DELETE FROM RegisterParameters");
        database::dbWorking.Execute("DELETE FROM fds");
    }
    testsupport::setOptions({});
    QDir::setCurrent(folder);
}

// A run that serves nobody (the selection cancelled) opens no results window; a register that fails
// its comms test gets no sections, and the window is usable again after it.
TEST_F(SendSectionsTest, CancelledSelectionAndAFailedTest) {
    RunRegister serial(runstate::commsSerial, "000012");
    serial.addSendFiles();
    addRegister(serial);
    tick("chkSendTime");
    onNextModal([](QWidget* w) {
        auto* cancel = w->findChild<QPushButton*>("btCancel");
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    child<QPushButton>(main.get(), "cmdSend")->click();
    EXPECT_FALSE(comms::CommsResultWindow::instance().isLoaded());
    EXPECT_TRUE(child<QCheckBox>(main.get(), "chkSendTime")->isChecked()) << "nothing changed";
    EXPECT_TRUE(serial.reg.received.isEmpty());

    serial.serial->faults.deadLine = true;
    send({serial.regno()});
    const QStringList rows = resultRows();
    ASSERT_EQ(rows.size(), 3) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows[1].startsWith(row("000012", "Comms Test", false))) << rows[1].toStdString();
    EXPECT_EQ(rows[2], kFinished);
    for (const char* name : {"cmdSend", "cmdRetrieve", "cmdClearSend", "chkSendDept", "optSendPluOption(0)",
                             "cmdEditECR", "cmdEditProducts"})
        EXPECT_TRUE(child<QWidget>(main.get(), name)->isEnabled()) << name;
    for (const char* menu : {"mnuFile", "mnuEdit", "mnuTools", "mnuHelp", "mnuReports"})
        EXPECT_TRUE(child<QMenu>(main.get(), menu)->menuAction()->isEnabled()) << menu;
    EXPECT_FALSE(child<QCheckBox>(main.get(), "chkSendTime")->isChecked()) << "the run's end unticks it";
}

// While a run holds the window, neither a second Send run nor the EC&R's test starts (a shortcut or a
// queued click calls the handlers directly), and the close box is refused; the same while the EC&R's
// test runs.
TEST_F(SendSectionsTest, NothingStartsInsideARun) {
    RunRegister serial(runstate::commsSerial, "000012");
    serial.addSendFiles();
    addRegister(serial, {{"RegisterModified", 0}});
    enterDirectory(serial);
    addProduct("123");
    child<QRadioButton>(main.get(), "optSendPluOption(4)")->click();
    // A form that opens while a run is on is closed again, and counted; the watch ends with the run.
    auto watch = std::make_unique<QObject>();
    int opened = 0;
    const auto watchForForms = [&] {
        onNextModal(
            [&](QWidget* w) {
                ++opened;
                w->close();
            },
            watch.get(), 20);
    };
    observer.holdAt(serial.reg, 0, [&] {
        watchForForms();
        main->CmdSend_Click();
        main->cmdEditECR_Click();
        EXPECT_FALSE(main->close());
    });
    send({serial.regno()});
    watch = std::make_unique<QObject>();
    EXPECT_EQ(observer.packetsOf("000012"), 1);

    serial.reg.onJob = [&, previous = serial.reg.onJob](const QByteArray& job) {
        if (job == "/99-00/") {
            watchForForms();
            main->CmdSend_Click();
            EXPECT_FALSE(main->close());
        }
        return previous ? previous(job) : sim::SimJobVerdict{};
    };
    onNextModal([](QWidget* w) {
        auto* combo = w->findChild<QComboBox*>("cbRegno");
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText("000012", Qt::MatchStartsWith));
        w->findChild<QPushButton*>("btCommand")->click();
    });
    prompter.answerMsg(platform::vbOK);
    child<QPushButton>(main.get(), "cmdEditECR")->click();
    watch.reset();
    EXPECT_EQ(observer.jobsOf("000012").count("/99-00/"), 2);
    EXPECT_EQ(opened, 0);
}

// A register whose port does not open ends the loop after the message of the port: the registers
// after it get nothing, the run still ends with its "Finished" row and unticked boxes.
TEST_F(SendSectionsTest, PortThatDoesNotOpenEndsTheLoop) {
    constexpr int kMissingPort = 5;
    platform::SerialControl::setDevicePath(kMissingPort, work.file("no-such-tty"));
    RunRegister missing(runstate::commsSerial, "000011");
    RunRegister serial(runstate::commsSerial, "000012");
    for (RunRegister* r : {&missing, &serial}) {
        r->addSendFiles();
        addRegister(*r,
                    {{"RegisterModified", 0}, {"RegisterPort", r == &missing ? kMissingPort : kSerialPort}});
        enterDirectory(*r);
    }
    tick("chkSendTime");
    prompter.answerMsg(platform::vbOK);
    send({missing.regno(), serial.regno()});

    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].title, "Action");
    EXPECT_TRUE(prompter.lastMessage().startsWith("Error ")) << prompter.lastMessage().toStdString();
    EXPECT_TRUE(prompter.lastMessage().endsWith(") when trying to use Comm port."));
    EXPECT_EQ(resultRows(), (QStringList{kStarted, kFinished}));
    EXPECT_TRUE(serial.reg.received.isEmpty());
    EXPECT_FALSE(child<QCheckBox>(main.get(), "chkSendTime")->isChecked());
    platform::SerialControl::setDevicePath(kMissingPort, {});
}

// A flagged register whose directory read breaks off after two of its three files: a failed "Update
// FDS" row, the stored directory as it was (nothing of the broken read kept), the mark kept for the
// next run, and the sections served from the stored directory.
TEST_F(SendSectionsTest, FailedDirectoryRefreshKeepsTheStoredDirectory) {
    RunRegister serial(runstate::commsSerial, "000012");
    serial.addSendFiles();
    addRegister(serial);
    enterDirectory(serial);
    database::dbWorking.Execute("UPDATE fds SET NumRecords = 77 WHERE FileNumber IN (1, 17)");
    serial.reg.answerOverride = [&reg =
                                     serial.reg](const QByteArray& job) -> std::optional<QList<QByteArray>> {
        if (job != "/90-00/") return std::nullopt;
        QList<QByteArray> headers;
        for (const sim::SimFile& f : reg.files)
            headers.append(reg.headerOf(f));
        headers.last() = "ZZ";
        return headers;
    };
    addProductsAndDepartment();
    tick("chkSendDept");
    send({serial.regno()});

    const QStringList rows = resultRows();
    ASSERT_EQ(rows.size(), 5) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows[2].startsWith(row("000012", "Update FDS", false))) << rows[2].toStdString();
    EXPECT_EQ(rows[3], row("000012", "Departments", true, "1 records"));
    EXPECT_EQ(database::dbWorking
                  .scalar("SELECT count(*) FROM fds WHERE RegisterNumber = '000012' AND NumRecords = 77")
                  .toInt(),
              2);
    EXPECT_EQ(database::dbWorking.scalar("SELECT count(*) FROM fds WHERE RegisterNumber = '000012'").toInt(),
              3);
    EXPECT_NE(database::dbWorking.scalar("SELECT RegisterModified FROM RegisterParameters").toInt(), 0);
}

// More departments or linked EANs than the register's file holds: the directory is read once more,
// and a stop during that read ends the register's sections without a row, for this section and for
// the ticked ones after it.
TEST_F(SendSectionsTest, StopDuringTheRereadBeforeDepartmentsOrLinksWritesNoRow) {
    for (const char* box : {"chkSendDept", "chkSendEanLinks"}) {
        SCOPED_TRACE(box);
        RunRegister serial(runstate::commsSerial, "000012");
        serial.addSendFiles();
        serial.reg.files[1].directoryRecords = 1;
        serial.reg.addFile(178, 7, {7, 7}, 0).directoryRecords = 1;
        addRegister(serial, {{"RegisterModified", 0}});
        enterDirectory(serial);
        for (int d : {7, 8})
            database::dbWorking.Execute(
                "INSERT INTO tblDepartments (DeptNum, [Group], Price) VALUES (?, 1, 1)", {d});
        for (const char* ean : {"9310000000017", "9310000000024"})
            database::dbWorking.Execute("INSERT INTO tblLinkedBarcodes (PluNum, EanNum) VALUES ('123', ?)",
                                        {ean});
        tick(box);
        tick("ChkSendFunctionText"); // a later section, which would write a row of its own
        serial.reg.onJob = [&, previous = serial.reg.onJob](const QByteArray& job) {
            if (job == "/90-00/") {
                prompter.answerMsg(platform::vbOK);
                child<QPushButton>(main.get(), "cmdStopComms")->click();
            }
            return previous ? previous(job) : sim::SimJobVerdict{};
        };
        send({serial.regno()});

        EXPECT_EQ(resultRows(), (QStringList{kStarted, row("000012", "Comms Test", true), kFinished}));
        EXPECT_EQ(directoryReads(observer, "000012"), 1);
        for (const char* table : {"RegisterParameters", "fds", "tblDepartments", "tblLinkedBarcodes"})
            database::dbWorking.Execute(QStringLiteral("DELETE FROM ") + table);
        linkutil::invalidateFdsCache(runstate::TlCt); // the rows went behind its back
        observer.events.clear();
    }
}

// A setting packed into bits that its value does not fit leaves its record out, the others go, and the
// section's row names it: an EAN's non-accessed-record setting, a 160's department type, a word of the
// TCP/IP settings.
TEST_F(SendSectionsTest, RowsNameTheRecordLeftOutForAPackedSetting) {
    struct Case {
        const char* name;
        const char* regno;
        int regtype;
        const char* box; // the box ticked, or the product option chosen
        const char* tooBig;
        const char* operation;
        const char* leftOut;
    };
    const Case cases[] = {
        {"an EAN's non-accessed setting of 8", "000021", 370, "optSendPluOption(1)",
         "UPDATE tblPluRetail SET ProgramNonAccessedRecord = 8 WHERE Code = '4006381333931'", "PLU's & EAN's",
         "PLU 4006381333931"},
        {"a 160's department type of 4, past its two bits", "000022", 160, "chkSendDept",
         "UPDATE tblDepartments SET ProgramSICS = 4 WHERE DeptNum = 7", "Departments", "Dept 7"},
        {"points decimals of 16", "000023", 370, "chkSendTcpConfig",
         "INSERT INTO tblTcpConfig (RegisterNumber, GamingPointsTab) VALUES ('000023', 16)",
         "TCP/IP Configuration", "Record 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRegister serial(runstate::commsSerial, c.regno, c.regtype);
        serial.addSendFiles();
        serial.reg.addFile(0x0F, 1, {30}, 0).directoryRecords = 14;
        addRegister(serial, {{"RegisterModified", 0}});
        enterDirectory(serial);
        addProduct("123");
        addProduct("4006381333931");
        database::dbWorking.Execute("DELETE FROM tblDepartments");
        for (int dept : {7, 8})
            database::dbWorking.Execute(
                "INSERT INTO tblDepartments (DeptNum, [Group], Price) VALUES (?, 1, 1)", {dept});
        database::dbWorking.Execute(c.tooBig);
        const bool productOption = QByteArray(c.box).startsWith("opt");
        if (productOption)
            child<QRadioButton>(main.get(), c.box)->click();
        else
            tick(c.box);
        send({serial.regno()});
        EXPECT_TRUE(resultRows().contains(row(
            c.regno, c.operation, false, QString("Value too large for ECR field, not sent: ") + c.leftOut)))
            << resultRows().join('\n').toStdString();
        const int sent = c.regtype == 160 ? int(serial.reg.files[1].records.size())
                         : productOption  ? int(serial.reg.files[0x11].records.size())
                                          : int(serial.reg.files[0x0F].records.size());
        EXPECT_EQ(sent, productOption || c.regtype == 160 ? 1 : 13); // the rest went

        if (productOption)
            child<QRadioButton>(main.get(), "optSendPluOption(3)")->click();
        else
            child<QCheckBox>(main.get(), c.box)->setChecked(false);
        for (const char* table : {"tblPluRetail", "tblTcpConfig", "RegisterParameters", "fds"})
            database::dbWorking.Execute(QStringLiteral("DELETE FROM ") + table);
        linkutil::invalidateFdsCache(runstate::TlCt); // the rows went behind its back
    }
}
