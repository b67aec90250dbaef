/*
 * Maps a register model to its key-function and key-group tables and reads those tables. The model
 * goes first through its traits, and the resulting table name is then passed to the read
 * functions. Both the function reads and the group read ask keyTableExists before building SQL, so
 * a missing table gives an empty list and not a failed query.
 */
#include "editors/keys/KeyFunctions.h"

#include "base/FailSafe.h"
#include "database/Session.h"
#include "platform/dao/Dao.h"
#include "runstate/ModelGroups.h"

namespace keys {

namespace {

// The twin models read their twin's key functions.
int foldedModel(int regtype) {
    const comms::ModelTraits* m = comms::modelTraitsOf(regtype);
    // A model without traits, or with a twin of 0, stands for itself.
    return m && m->keyTwin ? m->keyTwin : regtype;
}

// Shared by all function reads. `where` is either empty or starts with a space, since it is
// appended directly after the table name; its values travel in `params`.
QList<KeyFunctionEntry> readFunctions(const QString& table, const QString& where, const dao::Params& params) {
    QList<KeyFunctionEntry> out;
    if (!keyTableExists(table)) return out;
    // KeyValue as second sort key gives functions of the same name a fixed order.
    const QString sql = QStringLiteral("SELECT KeyValue, KeyFunction FROM [") + table + QStringLiteral("]") +
                        where + QStringLiteral(" ORDER BY KeyFunction, KeyValue");
    for (dao::Recordset rs = database::dbWorking.OpenRecordset(sql, params); !rs.eof(); rs.MoveNext())
        out.append({rs.value(0).toInt(), rs.value(1).toString()});
    return out;
}

} // namespace

QString freeKeyFunctionTable(int regtype) {
    const int model = foldedModel(regtype);
    // The ability is asked of the folded model, so a twin gets the table of the model it stands
    // for. autoKeyFunctionTable skips this step and goes by the model number alone.
    if (comms::modelHas(model, comms::Ability::mc870KeyFunctions))
        return QStringLiteral("FreeKeyFunction870");
    return QStringLiteral("FreeKeyFunction") + QString::number(model);
}

QString autoKeyFunctionTable(int regtype) {
    return QStringLiteral("FreeKeyFunction") + QString::number(foldedModel(regtype));
}

std::optional<KeyFamily> keyFamilyOf(int regtype) {
    const comms::ModelTraits* m = comms::modelTraitsOf(regtype);
    // A register type without traits is treated like one without key codes: it has no family, and
    // so no key-group table.
    switch (m ? m->keys : comms::KeyCodes::none) {
    case comms::KeyCodes::lz107Mc160:
        return KeyFamily::Lz107Mc160;
    case comms::KeyCodes::mc130:
        return KeyFamily::Mc130;
    case comms::KeyCodes::oneByte:
        return KeyFamily::OneByte;
    case comms::KeyCodes::twoByte:
        return KeyFamily::TwoByte;
    case comms::KeyCodes::none:
        break;
    }
    return std::nullopt;
}

std::optional<QString> keyGroupTableFor(int regtype) {
    const std::optional<KeyFamily> family = keyFamilyOf(regtype);
    if (!family) return std::nullopt;
    switch (*family) {
    case KeyFamily::Lz107Mc160:
        return QStringLiteral("SKG160");
    case KeyFamily::Mc130:
        return QStringLiteral("SKG130");
    case KeyFamily::OneByte:
        return QStringLiteral("SKGs");
    case KeyFamily::TwoByte:
        return QStringLiteral("SKGb");
    }
    return std::nullopt;
}

bool keyTableExists(const QString& table) {
    // An empty name, as left by a model without key groups, is answered without asking the
    // database.
    return !table.isEmpty() && database::dbWorking.tableExists(table);
}

QList<KeyFunctionEntry> keyFunctions(const QString& table) {
    FS_FUNC_ARGS("keyFunctions", table);
    return readFunctions(table, {}, {});
}

QList<KeyFunctionEntry> keyFunctionsOfGroup(const QString& table, int32_t skg) {
    FS_FUNC_ARGS("keyFunctionsOfGroup", table);
    return readFunctions(table, QStringLiteral(" WHERE SKG = ?"), {skg});
}

QList<KeyFunctionEntry> keyFunctionsContaining(const QString& table, const QString& text) {
    FS_FUNC_ARGS("keyFunctionsContaining", table);
    // instr compares characters as they are: "%", "*" and "_" mean themselves.
    return readFunctions(table, QStringLiteral(" WHERE instr(upper(KeyFunction), upper(?)) > 0"), {text});
}

std::optional<KeyFunctionEntry> keyFunction(const QString& table, int32_t keyValue) {
    const QList<KeyFunctionEntry> rows =
        readFunctions(table, QStringLiteral(" WHERE KeyValue = ?"), {keyValue});
    // A missing table and a missing row look the same here: no entry. Should several rows share
    // the code, the first by name is taken.
    if (rows.isEmpty()) return std::nullopt;
    return rows.first();
}

QList<KeyGroupEntry> keyGroups(const QString& table, bool withSmartCardGroups) {
    FS_FUNC_ARGS("keyGroups", table);
    QList<KeyGroupEntry> out;
    if (!keyTableExists(table)) return out;
    // COALESCE counts a Null TavikSmart as 0, so groups without a mark are kept when the
    // smart-card groups are left out.
    const QString sql =
        QStringLiteral("SELECT SKG, Description FROM [") + table + QStringLiteral("]") +
        (withSmartCardGroups ? QString() : QStringLiteral(" WHERE COALESCE(TavikSmart, 0) = 0")) +
        QStringLiteral(" ORDER BY Description, SKG");
    for (dao::Recordset rs = database::dbWorking.OpenRecordset(sql); !rs.eof(); rs.MoveNext())
        out.append({rs.value(0).toInt(), rs.value(1).toString()});
    return out;
}

} // namespace keys
