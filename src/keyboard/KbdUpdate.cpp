#include "keyboard/KbdUpdate.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "base/ProgramNames.h"
#include "database/NonCommsLog.h"
#include "database/Session.h"
#include "link/CommsResult.h"
#include "platform/Prompter.h"
#include "registers/RegSelect.h"
#include "registers/RegSelectList.h"
#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"

#include <QFile>
#include <QTime>

#include <optional>

namespace keyboard {

namespace {

const QString operation = QStringLiteral("Convert KV-5800 Keyboard");

// Renumbering: an index at or above the threshold moves up by the shift; the thresholds are applied
// in their order, each to the value the ones before it left.
struct Shift {
    int threshold;
    int shift;
};

// One version step: from the keyboard version `from` to the next, adding the template rows flagged in
// `column`. Only the step from a standard keyboard rewrites the rows' type code.
struct Step {
    int16_t from;
    QList<Shift> shifts;
    std::optional<int> regType;
    QString column;
};

struct Target {
    QString runTitle;
    QString name;        // in the question and the success box
    QString failureName; // in the failure box
    QString templateTable;
    QList<Step> steps;
};

std::optional<Target> targetOf(int32_t conversion) {
    if (conversion == registers::kbdConversionGaming)
        return Target{"Convert KV-5800 Keyboard to Gaming",
                      "Gaming",
                      "Gaming",
                      "GamingNewAttrs",
                      {{0, {{285, 2}}, 5800, "V0_1"}}};
    if (conversion == registers::kbdConversionTavikSmart)
        return Target{"Convert KV-5800 Keyboard to TavikSmart",
                      "TavikSmart Ver 3.00B",
                      "TavikSmart",
                      "TavikSmartNewAttrs",
                      {{0, {{285, 10}, {194, 25}, {130, 4}, {52, 2}}, 5801, "V0_1"},
                       {1, {{325, 1}}, std::nullopt, "V1_2"},
                       {2, {{326, 2}}, std::nullopt, "V2_3"},
                       {3, {{328, 1}}, std::nullopt, "V3_4"}}};
    return std::nullopt;
}

// The steps from version `code` on, in order; none when the target has no step for it.
QList<Step> stepsFrom(const Target& t, int16_t code) {
    QList<Step> out;
    for (const Step& s : t.steps)
        if (s.from == code || (!out.isEmpty() && s.from == out.last().from + 1)) out.append(s);
    return out;
}

struct TemplateRow {
    QVariant attributeIndex, attribute, keyName;
    QStringList steps; // the step columns that are Yes
};

// The template table of the reference database beside the program, else the working database's.
QList<TemplateRow> templateRows(platform::dao::Database& db, const QString& table, const QList<Step>& steps) {
    platform::dao::Database source = db;
    std::optional<platform::dao::Workspace> own;
    if (QFile::exists(base::updatesDatabase)) {
        own.emplace();
        source = own->OpenDatabase(base::updatesDatabase, false, true);
    }
    QStringList columns;
    for (const Step& s : steps)
        columns << s.column;
    QList<TemplateRow> rows;
    platform::dao::Cursor c =
        source.OpenCursor(QStringLiteral("SELECT AttributeIndex, Attribute, KeyName, ") +
                          columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table);
    while (c.next()) {
        TemplateRow r{c.value(0), c.value(1), c.value(2), {}};
        for (int i = 0; i < columns.size(); ++i)
            if (platform::dao::isYes(c.value(3 + i))) r.steps << columns[i];
        rows.append(r);
    }
    c.Close();
    if (own) own->Close();
    return rows;
}

// The index after the step's shifts, as SQL over the AttributeIndex column.
QString shifted(const QList<Shift>& shifts) {
    QString e = QStringLiteral("AttributeIndex");
    for (const Shift& s : shifts)
        e = QStringLiteral("(%1 + CASE WHEN %1 >= %2 THEN %3 ELSE 0 END)")
                .arg(e)
                .arg(s.threshold)
                .arg(s.shift);
    return e;
}

// Renumbers the register's rows of `table`. The shifted rows pass through negative indices first, so
// that no row meets one not yet moved (the attribute table's key holds each index once).
void renumber(platform::dao::Database& db, const QString& table, const QVariant& n, const Step& step) {
    int lowest = step.shifts.first().threshold;
    for (const Shift& s : step.shifts)
        lowest = qMin(lowest, s.threshold);
    const QString where = QStringLiteral(" WHERE RegisterNumber = ? AND AttributeIndex ");
    db.Execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET AttributeIndex = -1 - ") +
                   shifted(step.shifts) + where + QStringLiteral(">= ?"),
               {n, lowest});
    db.Execute(QStringLiteral("UPDATE ") + table +
                   QStringLiteral(" SET AttributeIndex = -1 - AttributeIndex") + where +
                   QStringLiteral("< 0"),
               {n});
    if (step.regType) {
        db.Execute(QStringLiteral("UPDATE ") + table +
                       QStringLiteral(" SET RegType = ? WHERE RegisterNumber = ?"),
                   {*step.regType, n});
    }
}

// Adds the template rows of the step with the type code the register's keyboard had.
void addNewAttrs(platform::dao::Database& db, const QString& table, const QVariant& n,
                 const QVariant& registerType, const QList<TemplateRow>& rows, const Step& step) {
    platform::dao::Statement insert =
        db.Prepare(QStringLiteral("INSERT INTO ") + table +
                   QStringLiteral(" (RegisterNumber, AttributeIndex, Attribute, KeyName, "
                                  "RegType) VALUES (?, ?, ?, ?, ?)"));
    for (const TemplateRow& r : rows)
        if (r.steps.contains(step.column))
            insert.execute({n, r.attributeIndex, r.attribute, r.keyName, registerType});
}

QString currentRegister() {
    return base::RNFormat(runstate::TlCt.regno);
}

// One step's renumbering of the register's rows of `table`; False when the database refused it.
bool renumbered(platform::dao::Database& db, const QString& table, const QVariant& n, const Step& step) {
    try {
        renumber(db, table, n, step);
    } catch (const platform::dao::DaoError&) {
        return false;
    }
    return true;
}

} // namespace

int16_t codeFromAttributeCount(int32_t ac) {
    switch (ac) {
    case 569:
        return 0;
    case 571:
        return 100;
    case 609:
        return 1;
    case 610:
        return 2;
    case 612:
        return 3;
    case 613:
        return 4;
    default:
        return -1;
    }
}

int16_t RegisterNumberType(platform::dao::Database&) {
    FS_FUNC("RegisterNumberType");
    return int16_t(
        database::dbWorking.tableDef(QStringLiteral("fds")).field(QStringLiteral("RegisterNumber")).type);
}

QVariant fixRegisterNumber(const QVariant& regno, int16_t regnoType) {
    if (regnoType == platform::dao::dbText) return regno.toString();
    return regno.toLongLong();
}

bool hasRequiredFields(const platform::dao::TableDef& tb, QString& regNumFieldName,
                       int16_t& regNumFieldType) {
    FS_FUNC("hasRequiredFields");
    int found = 0;
    for (const platform::dao::FieldInfo& f : tb.Fields()) {
        if (f.name.compare(QStringLiteral("RegisterNumber"), Qt::CaseInsensitive) == 0 ||
            f.name.compare(QStringLiteral("RegNum"), Qt::CaseInsensitive) == 0) {
            ++found;
            regNumFieldName = f.name;
            regNumFieldType = int16_t(f.type);
        } else if (f.name.compare(QStringLiteral("RegType"), Qt::CaseInsensitive) == 0) {
            ++found;
        }
    }
    return found == 2;
}

bool upgradeAllDatabase(platform::dao::Database&, const QString& reg) {
    FS_FUNC("upgradeAllDatabase");
    platform::dao::Database& db = database::dbWorking;
    try {
        for (const platform::dao::TableDef& tb : db.TableDefs()) {
            const QString name = tb.Name();
            if (name.compare(QStringLiteral("AllRam"), Qt::CaseInsensitive) != 0 &&
                name.compare(QStringLiteral("FDS"), Qt::CaseInsensitive) != 0)
                continue;
            QString field;
            int16_t type = 0;
            if (!hasRequiredFields(tb, field, type)) continue;
            db.Execute(QStringLiteral("DELETE FROM ") + name + QStringLiteral(" WHERE ") + field +
                           QStringLiteral(" = ?"),
                       {fixRegisterNumber(reg, type)});
        }
    } catch (const platform::dao::DaoError&) {
        return false;
    }
    return true;
}

KeyboardConversion convertKeyboard(platform::dao::Workspace& wrk, platform::dao::Database& db,
                                   const QString& reg, bool isTavikLinkDB) {
    FS_FUNC_ARGS("convertKeyboard", reg);
    KeyboardConversion conversion;
    const std::optional<Target> target = targetOf(registers::kbdConversion);
    if (!target) return conversion;
    conversion.target = target->failureName;
    const QString attributes =
        isTavikLinkDB ? QStringLiteral("KeyAttribute5800") : QStringLiteral("KeyAttribute");
    const QString freeKeys = isTavikLinkDB ? QStringLiteral("FreeKey5800") : QStringLiteral("FreeKey");
    // Only a refused renumbering, a failed deletion of the directory and a disk that refuses a write are
    // a failed conversion; any other database error (a missing table, a template without rows, a new
    // attribute that cannot be saved) leaves as a run-time error, the transaction rolled back on the way
    // out.
    const QVariant n = fixRegisterNumber(reg, RegisterNumberType(db));
    const int32_t count = db.scalar(QStringLiteral("SELECT count(*) FROM ") + attributes +
                                        QStringLiteral(" WHERE RegisterNumber = ?"),
                                    {n})
                              .toInt();
    // A keyboard at a version without a step towards the target keeps its rows; its directory and
    // RAM image go all the same, and the conversion is reported done.
    const QList<Step> steps = stepsFrom(*target, codeFromAttributeCount(count));
    // The type code of the register's first attribute: the added attributes take it.
    const QVariant registerType =
        db.scalar(QStringLiteral("SELECT RegType FROM ") + attributes +
                      QStringLiteral(" WHERE RegisterNumber = ? ORDER BY AttributeIndex LIMIT 1"),
                  {n});
    const QList<TemplateRow> rows = templateRows(db, target->templateTable, target->steps);
    if (rows.isEmpty()) platform::dao::noCurrentRecord();
    // The count is that of the whole template table, whatever rows the steps added.
    conversion.keysAdded = int(rows.size());
    try {
        // A failure returns before the commit: the transaction is rolled back on the way out.
        platform::dao::Transaction transaction(wrk);
        for (const Step& s : steps) {
            if (!renumbered(db, attributes, n, s)) return conversion;
            addNewAttrs(db, attributes, n, registerType, rows, s);
        }
        // Opened apart from the steps: a missing free-key table is a run-time error, not a refused step.
        db.OpenCursor(
              QStringLiteral("SELECT * FROM ") + freeKeys + QStringLiteral(" WHERE RegisterNumber = ?"), {n})
            .Close();
        for (const Step& s : steps)
            if (!renumbered(db, freeKeys, n, s)) return conversion;
        if (!upgradeAllDatabase(db, reg)) return conversion;
        transaction.commit();
    } catch (const platform::dao::DaoError& e) {
        if (!platform::dao::isDiskRefusal(e)) throw;
        conversion.refusal = e;
        return conversion;
    }
    conversion.converted = true;
    return conversion;
}

void reportConversion(const KeyboardConversion& conversion) {
    FS_SUB("reportConversion");
    if (conversion.converted) {
        QString comment = QStringLiteral("To ") + conversion.target + QStringLiteral(", ") +
                          QString::number(conversion.keysAdded) + QStringLiteral(" keys added");
        comms::RefreshCommsResult(currentRegister(), operation, true, comment);
        database::LogNonCommsMessage(QStringLiteral("ECR: ") + currentRegister() +
                                     QStringLiteral(" keyboard converted to ") + conversion.target);
        return;
    }
    QString reason = conversion.refusal ? conversion.refusal->description() : QStringLiteral("Bad Upgrade");
    comms::RefreshCommsResult(currentRegister(), operation, false, reason);
    database::LogNonCommsMessage(QStringLiteral("ECR: ") + currentRegister() +
                                 QStringLiteral(" failed to convert keyboard"));
}

bool KBDupgrade(platform::dao::Workspace& wrk, platform::dao::Database& db, const QString& reg, bool,
                bool isTavikLinkDB, bool) {
    FS_FUNC_ARGS("KBDupgrade", reg);
    const KeyboardConversion conversion = convertKeyboard(wrk, db, reg, isTavikLinkDB);
    reportConversion(conversion);
    return conversion.converted;
}

bool ConvertKeyboard(int16_t) {
    FS_FUNC("ConvertKeyboard");
    bool result = false;
    const std::optional<Target> target = targetOf(registers::kbdConversion);
    if (!target) return false;
    comms::operationWord = QStringLiteral("Converting");
    comms::bCommsError = false;
    runstate::bStopComms = false;
    registers::bKbdConversionSelect = true;
    comms::CommsResultWindow& results = comms::CommsResultWindow::instance();
    if (results.isLoaded()) results.unload();
    const registers::RegisterSelection picked =
        registers::selectRegisters(target->runTitle, QStringLiteral("Convert"));
    if (picked) {
        comms::commsStartTime = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
        results.setCaption(target->runTitle);
        results.show();
        const QString title = QStringLiteral("Convert Keyboard");
        for (const registers::SelectedRegister& r : *picked) {
            runstate::TlCt.regno = r.regno;
            const int answer = platform::prompter().msgBox(
                QStringLiteral("You are about to convert the Touch Screen Keyboard of register ") + r.regno +
                    QStringLiteral(" to ") + target->name + QStringLiteral(". Continue?"),
                platform::vbYesNo + platform::vbQuestion, title);
            if (answer != platform::vbYes) {
                result = false;
                QString reason = QStringLiteral("User Cancelled");
                comms::RefreshCommsResult(currentRegister(), operation, false, reason);
                database::LogNonCommsMessage(QStringLiteral("ECR: ") + currentRegister() +
                                             QStringLiteral(" - conversion cancelled by user"));
                continue;
            }
            const QString about = QStringLiteral("The Touch Screen Keyboard for register ") + r.regno;
            if (KBDupgrade(database::dbWorkspace, database::dbWorking, r.regno, false, true, true)) {
                result = true;
                platform::prompter().msgBox(about + QStringLiteral(" was successfully converted to ") +
                                                target->name,
                                            platform::vbInformation, title);
            } else {
                platform::prompter().msgBox(about + QStringLiteral(" was NOT successfully converted to ") +
                                                target->failureName,
                                            platform::vbCritical, title);
            }
        }
        results.append(comms::formatFinishedLine(QTime::currentTime()));
        if (base::getConfig(base::cfgCommsResultOnErrorOnly).toBool() && !comms::bCommsError)
            results.unload();
    }
    registers::bKbdConversionSelect = false;
    return result;
}

} // namespace keyboard
