/*
 * Translates between rows of table ModemConfig and ModemSetup values, using the working database.
 * Loading and editing find their row by name and take the first match, while adding creates a new
 * row. The same column set serves both ways: writeColumns stores what loadModemSetup reads back,
 * so a new column has to be added to both. saveModemSetup does not check names, so
 * modemSetupNameProblem has to be asked before an add.
 */
#include "registers/ModemConfig.h"

#include "base/FailSafe.h"
#include "base/TlMiscNullSafe.h"
#include "database/Session.h"
#include "platform/dao/Dao.h"

namespace registers {
namespace {

const QString kTable = QStringLiteral("ModemConfig");
const QString kByName = QStringLiteral("SELECT * FROM ModemConfig WHERE ModemConfigName = ?");

// Array index 0 belongs to column ModemConfigString1 and index 2 to ModemConfigString3;
// stringWaitColumn shifts by one in the same way.
QString stringColumn(int i) {
    return QStringLiteral("ModemConfigString%1").arg(i + 1);
}
QString stringWaitColumn(int i) {
    return QStringLiteral("ModemConfigStringWait%1").arg(i + 1);
}

// `count` is the length of the list the column points into, so 0 to count - 1 are the usable
// positions.
int position(const platform::dao::Recordset& rs, const char* column, int count) {
    return base::NullSafeListIndex(rs.value(QString::fromLatin1(column)), count, 0);
}

bool ticked(const platform::dao::Recordset& rs, const QString& column) {
    return base::NullSafeBoolean(rs.value(column), false);
}

// The recordset must already be in AddNew or Edit, and the caller must call Update afterwards. The
// name is left out on purpose of the edit path: only an add sets it.
void writeColumns(platform::dao::Recordset& rs, const ModemSetup& s) {
    rs.setValue(QStringLiteral("ModemConfigPreamble"), s.preamble);
    for (int i = 0; i < 3; ++i) {
        rs.setValue(stringColumn(i), s.strings[i]);
        rs.setValue(stringWaitColumn(i), s.stringWaits[i] ? platform::dao::Yes : platform::dao::No);
    }
    rs.setValue(QStringLiteral("ModemConfigPostamble"), s.postamble);
    rs.setValue(QStringLiteral("ModemConfigPostambleProfileNum"), s.profile);
    rs.setValue(QStringLiteral("ModemConfigPreambleWait"),
                s.preambleWait ? platform::dao::Yes : platform::dao::No);
    rs.setValue(QStringLiteral("ModemConfigPostambleWait"),
                s.postambleWait ? platform::dao::Yes : platform::dao::No);
    // Positions are stored, not the values shown: port "3" is stored as 2 and 19200 baud as 3.
    // Reordering the lists in the header, or inserting into them, would change the meaning of rows
    // already saved.
    rs.setValue(QStringLiteral("ModemConfigPort"), s.port);
    rs.setValue(QStringLiteral("ModemConfigBaudRate"), s.baudRate);
    rs.setValue(QStringLiteral("ModemConfigDataBits"), s.dataBits);
    rs.setValue(QStringLiteral("ModemConfigStopBits"), s.stopBits);
    // Stored as the word, so position 1 writes "Even". A setup without a parity is written as
    // position 0, "Odd", which replaces the unlisted word the row held before.
    rs.setValue(QStringLiteral("ModemConfigParity"), modemParities.value(s.parity.value_or(0)));
}

} // namespace

QStringList modemSetupNames() {
    FS_FUNC("modemSetupNames");
    QStringList names;
    platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT ModemConfigName FROM ModemConfig ORDER BY ModemConfigName"));
    for (; !rs.eof(); rs.MoveNext())
        names << base::NullSafeStr(rs.value(0)).toString();
    return names;
}

std::optional<ModemSetup> loadModemSetup(const QString& name) {
    FS_FUNC_ARGS("loadModemSetup", name);
    platform::dao::Recordset rs = database::dbWorking.OpenRecordset(kByName, {name});
    if (rs.eof()) return std::nullopt;
    ModemSetup s;
    // Taken from the row and not from the argument, since the lookup ignores letter case and the
    // stored spelling can differ from the one asked for.
    s.name = base::NullSafeStr(rs.value(QStringLiteral("ModemConfigName"))).toString();
    for (int i = 0; i < 3; ++i) {
        s.strings[i] = base::NullSafeStr(rs.value(stringColumn(i))).toString();
        s.stringWaits[i] = ticked(rs, stringWaitColumn(i));
    }
    s.preamble = position(rs, "ModemConfigPreamble", preambleCount);
    s.postamble = position(rs, "ModemConfigPostamble", postambleCount);
    s.profile = position(rs, "ModemConfigPostambleProfileNum", int(modemProfiles.size()));
    s.port = position(rs, "ModemConfigPort", int(modemPorts.size()));
    s.baudRate = position(rs, "ModemConfigBaudRate", int(modemBaudRates.size()));
    s.dataBits = position(rs, "ModemConfigDataBits", int(modemDataBits.size()));
    s.stopBits = position(rs, "ModemConfigStopBits", int(modemStopBits.size()));
    // The match is exact, letter case included: "Even" gives 1, while an unlisted word gives -1
    // and becomes an empty optional instead of falling back to position 0.
    const int parity = int(
        modemParities.indexOf(base::NullSafeStr(rs.value(QStringLiteral("ModemConfigParity"))).toString()));
    s.parity = parity >= 0 ? std::optional<int>(parity) : std::nullopt;
    s.preambleWait = ticked(rs, QStringLiteral("ModemConfigPreambleWait"));
    s.postambleWait = ticked(rs, QStringLiteral("ModemConfigPostambleWait"));
    return s;
}

bool modemSetupExists(const QString& name) {
    return database::dbWorking
               .scalar(QStringLiteral("SELECT Count(*) FROM ModemConfig WHERE ModemConfigName = ?"), {name})
               .toInt() > 0;
}

// Both branches leave the recordset on a row open for writing, which the shared tail then fills
// and commits. `name` matters only for an edit and setup.name only for an add, so an edit cannot
// rename a setup.
void saveModemSetup(const ModemSetup& setup, bool add, const QString& name) {
    FS_SUB_ARGS("saveModemSetup", add ? setup.name : name);
    platform::dao::Recordset rs;
    if (add) {
        rs = database::dbWorking.OpenRecordset(kTable);
        rs.AddNew();
        rs.setValue(QStringLiteral("ModemConfigName"), setup.name);
    } else {
        rs = database::dbWorking.OpenRecordset(kByName, {name});
        if (rs.eof()) return; // the row went meanwhile: nothing to change
        rs.Edit();
    }
    writeColumns(rs, setup);
    rs.Update();
    rs.Close();
}

// Removes every row of that name, whereas loading and editing touch just the first one.
void deleteModemSetup(const QString& name) {
    FS_SUB_ARGS("deleteModemSetup", name);
    database::dbWorking.Execute(QStringLiteral("DELETE FROM ModemConfig WHERE ModemConfigName = ?"), {name});
}

QString modemSetupNameProblem(const QString& name) {
    // The blank test comes first, so an empty name is refused without a query.
    if (name.isEmpty())
        return QStringLiteral(
            "Modem Configuration Name cannot be left blank. Select it and click Change Details to "
            "change the Name.");
    if (modemSetupExists(name))
        return QStringLiteral("Modem Configuration ") + name +
               QStringLiteral(" is already defined. Select it and click Change Details to change the Name.");
    return {};
}

int modemConfigWidth(const QString& column) {
    const int size = database::dbWorking.tableDef(kTable).field(column).size;
    // A column for which the schema gives no positive size counts as 255 characters wide.
    return size > 0 ? size : 255;
}

} // namespace registers
