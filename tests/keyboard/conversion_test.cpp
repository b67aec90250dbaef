#include "base/NumberTexts.h"
#include "base/ProgramNames.h"
#include "database/Session.h"
#include "keyboard/KbdUpdate.h"
#include "link/CommsResult.h"
#include "platform/ScriptedPrompter.h"
#include "registers/RegSelect.h"
#include "registers/RegSelectList.h"
#include "runstate/comms_t.h"
#include "support/QueryRows.h"
#include "support/TestSupport.h"
#include "support/WorkingDatabase.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace keyboard;

namespace {

// The working database with keyboards of `attributes` rows (indices 0 up) and one free key for every
// attribute index, each register with a directory and RAM image row; the shipped reference database.
class ConversionRig {
public:
    ConversionRig() {
        database::dbWorkspace = work.workspace();
        base::updatesDatabase = QDir(testsupport::binDir()).filePath(QStringLiteral("dbUpdates.mdb"));
        registers::kbdConversion = registers::kbdConversionGaming;
        comms::CommsResultWindow::instance().load();
    }
    ~ConversionRig() {
        comms::CommsResultWindow::instance().unload();
        database::dbWorkspace = platform::dao::Workspace();
        base::updatesDatabase.clear();
        registers::kbdConversion = registers::kbdConversionGaming;
        registers::setRegSelectForm(nullptr);
    }

    void keyboard(const QString& reg, int attributes, int regtype = 5800) {
        db().Execute("INSERT INTO RegisterParameters (RegisterNumber, RegType) VALUES (?, ?)",
                     {reg, regtype});
        platform::dao::Statement a =
            db().Prepare("INSERT INTO KeyAttribute5800 (RegisterNumber, RegType, AttributeIndex, "
                         "Attribute, KeyName) VALUES (?, ?, ?, 1, ?)");
        platform::dao::Statement f =
            db().Prepare("INSERT INTO FreeKey5800 (RegisterNumber, RegType, KeySize, KeyBoard, Keye, "
                         "AttributeIndex) VALUES (?, ?, 0, ?, ?, ?)");
        for (int i = 0; i < attributes; ++i) {
            a.execute({reg, regtype, i, "A" + QString::number(i)});
            f.execute({reg, regtype, i / 81, i % 81, i});
        }
        testsupport::addFdsRow(db(), reg, 0xB3, {30}, 200, 1);
        db().Execute(
            "INSERT INTO allram (RegisterNumber, RecordNumber, RegType, data) VALUES (?, 0, ?, '00')",
            {reg, regtype});
    }

    bool upgrade(const QString& reg) {
        runstate::TlCt.regno = reg;
        return KBDupgrade(database::dbWorkspace, database::dbWorking, reg, false, true, true);
    }

    platform::dao::Database& db() { return work.db(); }
    int rows(const QString& table, const QString& reg) {
        return work.count(table, QStringLiteral("RegisterNumber = ?"), {reg});
    }
    QVariant value(const QString& sql, const QVariantList& params) { return db().scalar(sql, params); }
    // The key-attribute and free-key rows of the register.
    QList<QVariantList> keyboardRows(const QString& reg) {
        QList<QVariantList> out;
        for (const char* t : {"KeyAttribute5800", "FreeKey5800"})
            out += testsupport::queryRows(
                db(), QStringLiteral("SELECT * FROM %1 WHERE RegisterNumber = ? ORDER BY 1, 2, 3, 4").arg(t),
                {reg});
        return out;
    }
    // The attribute index a row of the old keyboard has now, found by its key name.
    int attributeNow(const QString& reg, int old) {
        return value("SELECT AttributeIndex FROM KeyAttribute5800 WHERE RegisterNumber = ? AND KeyName = ?",
                     {reg, "A" + QString::number(old)})
            .toInt();
    }
    int freeKeyNow(const QString& reg, int old) {
        return value("SELECT AttributeIndex FROM FreeKey5800 WHERE RegisterNumber = ? AND KeyBoard = ? AND "
                     "Keye = ?",
                     {reg, old / 81, old % 81})
            .toInt();
    }
    QList<QVariantList> everything(const QString& reg) {
        QList<QVariantList> out;
        for (const char* t : {"KeyAttribute5800", "FreeKey5800", "fds", "allram"})
            if (db().tableExists(t))
                out += testsupport::queryRows(
                    db(),
                    QStringLiteral("SELECT * FROM %1 WHERE RegisterNumber = ? ORDER BY 1, 2, 3, 4").arg(t),
                    {reg});
        return out;
    }
    QString results() const { return comms::CommsResultWindow::instance().text(); }

    testsupport::CommsLogFile log;
    testsupport::WorkingDatabase work;
};

const QString reg = QStringLiteral("000007"), other = QStringLiteral("000008");

} // namespace

TEST(KeyboardConversion, StandardToGaming) {
    ConversionRig rig;
    rig.keyboard(reg, 569);
    rig.keyboard(other, 569);
    ASSERT_TRUE(rig.upgrade(reg));

    EXPECT_EQ(rig.rows("KeyAttribute5800", reg), 571);
    for (auto [old, now] : {std::pair{0, 0}, {284, 284}, {285, 287}, {568, 570}}) {
        EXPECT_EQ(rig.attributeNow(reg, old), now) << old;
        EXPECT_EQ(rig.freeKeyNow(reg, old), now) << old;
    }
    EXPECT_EQ(
        rig.value("SELECT KeyName FROM KeyAttribute5800 WHERE RegisterNumber = ? AND AttributeIndex = 286",
                  {reg}),
        QStringLiteral("GAMING KEY 02"));
    EXPECT_EQ(
        rig.value("SELECT count(*) FROM FreeKey5800 WHERE RegisterNumber = ? AND RegType <> 5800", {reg}), 0);
    EXPECT_EQ(rig.rows("fds", reg) + rig.rows("allram", reg), 0);
    EXPECT_EQ(rig.rows("fds", other) + rig.rows("allram", other), 2);
    EXPECT_EQ(rig.attributeNow(other, 285), 285);
    EXPECT_TRUE(rig.results().contains("To Gaming, 2 keys added"));
    EXPECT_TRUE(rig.log.messages().contains("ECR: 000007 keyboard converted to Gaming"));
}

// The TavikSmart steps one after another: 569 rows to 613, the shifts of each step seen by the next.
TEST(KeyboardConversion, StandardToTavikSmart) {
    ConversionRig rig;
    registers::kbdConversion = registers::kbdConversionTavikSmart;
    rig.keyboard(reg, 569);
    ASSERT_TRUE(rig.upgrade(reg));
    EXPECT_EQ(rig.rows("KeyAttribute5800", reg), 613);
    for (auto [old, now] : {std::pair{51, 51},
                            {52, 54},
                            {129, 131},
                            {130, 136},
                            {193, 199},
                            {194, 225},
                            {284, 315},
                            {285, 330},
                            {568, 613}}) {
        EXPECT_EQ(rig.attributeNow(reg, old), now) << old;
        EXPECT_EQ(rig.freeKeyNow(reg, old), now) << old;
    }
    EXPECT_EQ(
        rig.value("SELECT count(*) FROM KeyAttribute5800 WHERE RegisterNumber = ? AND RegType = 5801", {reg}),
        569);
    EXPECT_TRUE(rig.results().contains("To TavikSmart, 44 keys added"));
}

// A keyboard of 610 rows is at version 2: only the last two steps run. The success row counts the rows
// of the whole template table, not the three added.
TEST(KeyboardConversion, FromVersionTwoOnlyTheLastSteps) {
    ConversionRig rig;
    registers::kbdConversion = registers::kbdConversionTavikSmart;
    rig.keyboard(reg, 610, 5801);
    ASSERT_TRUE(rig.upgrade(reg));
    EXPECT_EQ(rig.rows("KeyAttribute5800", reg), 613);
    for (auto [old, now] : {std::pair{325, 325}, {326, 329}, {327, 330}, {609, 612}})
        EXPECT_EQ(rig.attributeNow(reg, old), now) << old;
    EXPECT_TRUE(rig.results().contains("To TavikSmart, 44 keys added"));
}

// A free-key update the database refuses undoes the attribute pass of the same register as well; a
// refused deletion of the register's directory or RAM image, the last step, undoes both passes and
// whatever was deleted before it. Nothing is committed, and the failure is reported.
TEST(KeyboardConversion, FailureUndoesBothPasses) {
    for (const char* refused : {"UPDATE ON FreeKey5800", "DELETE ON fds", "DELETE ON allram"}) {
        SCOPED_TRACE(refused);
        ConversionRig rig;
        rig.keyboard(reg, 569);
        rig.db().Execute(
            QStringLiteral("CREATE TRIGGER refuse BEFORE %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                .arg(QLatin1String(refused)));
        const QList<QVariantList> before = rig.everything(reg);
        EXPECT_FALSE(rig.upgrade(reg));
        EXPECT_EQ(rig.everything(reg), before);
        EXPECT_EQ(database::dbWorkspace.transactionLevel(), 0);
        EXPECT_TRUE(rig.results().contains("Bad Upgrade"));
        EXPECT_FALSE(rig.results().contains("To Gaming"));
        EXPECT_TRUE(rig.log.messages().contains("ECR: 000007 failed to convert keyboard"));
    }
}

// Without the reference database the working database's template is used.
TEST(KeyboardConversion, TemplateFromTheWorkingDatabase) {
    ConversionRig rig;
    base::updatesDatabase = QStringLiteral("/nonexistent/dbUpdates.mdb");
    rig.keyboard(reg, 569);
    rig.db().Execute(
        "CREATE TABLE GamingNewAttrs (AttributeIndex LONG, Attribute LONG, KeyName TEXT(17), V0_1 YESNO)");
    rig.db().Execute("INSERT INTO GamingNewAttrs VALUES (285, 3, 'LOCAL', -1), (286, 3, 'UNUSED', 0)");
    ASSERT_TRUE(rig.upgrade(reg));
    EXPECT_EQ(rig.rows("KeyAttribute5800", reg), 570);
    EXPECT_TRUE(rig.results().contains("To Gaming, 2 keys added")); // the template's rows, one added
}

// A missing or empty template table, a missing free-key table or a new attribute row that cannot be
// saved is a run-time error, not a failed conversion: nothing is committed, so the register's rows keep
// their former state, and no row or log block reports the register converted or failed.
TEST(KeyboardConversion, OtherDatabaseErrorsAreRunTimeErrors) {
    const struct {
        const char* name;
        void (*arrange)(ConversionRig&);
    } cases[] = {
        {"no template table anywhere",
         [](ConversionRig&) { base::updatesDatabase = QStringLiteral("/nonexistent/dbUpdates.mdb"); }},
        {"an empty template table",
         [](ConversionRig& rig) {
             base::updatesDatabase = QStringLiteral("/nonexistent/dbUpdates.mdb");
             rig.db().Execute("CREATE TABLE GamingNewAttrs (AttributeIndex LONG, Attribute LONG, KeyName "
                              "TEXT(17), V0_1 YESNO)");
         }},
        {"a new attribute refused",
         [](ConversionRig& rig) {
             rig.db().Execute("CREATE TRIGGER refuse BEFORE INSERT ON KeyAttribute5800 BEGIN SELECT "
                              "RAISE(ABORT, 'no'); END");
         }},
        {"no free-key table", [](ConversionRig& rig) { rig.db().DropTable("FreeKey5800"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionRig rig;
        rig.keyboard(reg, 569);
        c.arrange(rig);
        const QList<QVariantList> before = rig.everything(reg);
        EXPECT_THROW((void)rig.upgrade(reg), platform::dao::DaoError);
        EXPECT_EQ(rig.everything(reg), before);
        EXPECT_EQ(database::dbWorkspace.transactionLevel(), 0);
        EXPECT_FALSE(rig.results().contains("Convert KV-5800 Keyboard")) << rig.results().toStdString();
        EXPECT_TRUE(rig.log.messages().isEmpty());
    }
}

// A keyboard at a version with no step towards the target: no row is renumbered or added, yet its
// directory and RAM image rows are deleted, the change is committed and the success row is written
// with the template's row count.
TEST(KeyboardConversion, NoStepTowardsTheTargetStillDeletesTheDirectoryAndSucceeds) {
    const struct {
        int32_t target;
        int attributes;
        const char* comment;
        const char* logged;
    } cases[] = {
        {registers::kbdConversionGaming, 571, "To Gaming, 2 keys added", "keyboard converted to Gaming"},
        {registers::kbdConversionGaming, 610, "To Gaming, 2 keys added", "keyboard converted to Gaming"},
        {registers::kbdConversionTavikSmart, 613, "To TavikSmart, 44 keys added",
         "keyboard converted to TavikSmart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        ConversionRig rig;
        registers::kbdConversion = c.target;
        rig.keyboard(reg, c.attributes);
        const QList<QVariantList> keys = rig.keyboardRows(reg);
        EXPECT_TRUE(rig.upgrade(reg));
        EXPECT_EQ(rig.keyboardRows(reg), keys);
        EXPECT_EQ(rig.rows("fds", reg) + rig.rows("allram", reg), 0);
        EXPECT_TRUE(rig.results().contains(QString::fromLatin1(c.comment))) << rig.results().toStdString();
        EXPECT_TRUE(rig.log.messages().contains("ECR: 000007 " + QString::fromLatin1(c.logged)));
    }
}

TEST(KeyboardConversion, CodesAndRegisterNumbers) {
    for (auto [count, code] :
         {std::pair{569, 0}, {571, 100}, {609, 1}, {610, 2}, {611, -1}, {612, 3}, {613, 4}, {0, -1}})
        EXPECT_EQ(codeFromAttributeCount(count), code) << count;
    EXPECT_EQ(fixRegisterNumber(QStringLiteral("000007"), platform::dao::dbText),
              QVariant(QStringLiteral("000007")));
    EXPECT_EQ(fixRegisterNumber(QStringLiteral("000007"), platform::dao::dbLong).toLongLong(), 7);
    ConversionRig rig;
    EXPECT_EQ(RegisterNumberType(rig.db()), platform::dao::dbText);
}

namespace {
QList<registers::SelectedRegister> picked;
registers::RegisterSelection pickRegisters(const QString&, const QString&) {
    if (picked.isEmpty()) return std::nullopt;
    return picked;
}
} // namespace

// The run over three picked registers, the second declined: its failure row keeps the results window
// open at the end even with option 33 on; the others are converted.
TEST(KeyboardConversionRun, DeclinedRegisterKeepsTheWindowOpen) {
    ConversionRig rig;
    testsupport::setOptions("commsresultonerroronly = True\r\n");
    for (const QString& r : {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003")})
        rig.keyboard(r, 569);
    picked = {{"000001", 5800}, {"000002", 5800}, {"000003", 5800}};
    registers::setRegSelectForm(pickRegisters);
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope(&prompter);
    for (int a : {platform::vbYes, platform::vbYes, platform::vbNo, platform::vbYes, platform::vbYes})
        prompter.answerMsg(a);
    EXPECT_TRUE(ConvertKeyboard(-1));
    EXPECT_EQ(rig.rows("KeyAttribute5800", "000001"), 571);
    EXPECT_EQ(rig.rows("KeyAttribute5800", "000002"), 569);
    EXPECT_EQ(rig.rows("KeyAttribute5800", "000003"), 571);
    const comms::CommsResultWindow& w = comms::CommsResultWindow::instance();
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(w.caption(), QStringLiteral("Convert KV-5800 Keyboard to Gaming"));
    EXPECT_TRUE(w.text().contains("User Cancelled"));
    EXPECT_TRUE(w.text().trimmed().endsWith("Finished"));
    EXPECT_EQ(
        prompter.messages()[1].prompt,
        QStringLiteral("The Touch Screen Keyboard for register 000001 was successfully converted to Gaming"));
    EXPECT_FALSE(registers::bKbdConversionSelect);
    testsupport::setOptions({});
}

TEST(KeyboardConversionRun, AllConvertedClosesTheWindowWithOption33) {
    ConversionRig rig;
    testsupport::setOptions("commsresultonerroronly = True\r\n");
    rig.keyboard("000001", 569);
    picked = {{"000001", 5800}};
    registers::setRegSelectForm(pickRegisters);
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope(&prompter);
    prompter.answerMsg(platform::vbYes);
    EXPECT_TRUE(ConvertKeyboard(-1));
    EXPECT_FALSE(comms::CommsResultWindow::instance().isLoaded());
    testsupport::setOptions({});
}
