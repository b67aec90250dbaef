#pragma once

#include "platform/dao/Dao.h"

#include <QString>

#include <cstdint>

// The table creators of the schema upgrade: register parameters, TCP/IP settings and locations;
// register models, key-function and key-group tables; the stored PLU-menu queries. Each works on the
// working database inside the transaction the ladder holds for the version being applied.
namespace database::upgrade {

[[nodiscard]] int16_t dbuAddRegisterParametersTable(const QString& dbName);
[[nodiscard]] int16_t dbuAddTcpConfigTable(const QString& dbName);
[[nodiscard]] int16_t dbuAddLocationMaintenanceTable(const QString& dbName);

[[nodiscard]] int16_t AddNewRegisterModel(int new_Model, const QString& new_ModelName);
[[nodiscard]] int16_t AddNewFreeKeyFunction(int reg_Type, const QString& key_Function, int key_Value,
                                            int skg_Number);
[[nodiscard]] int16_t AddNewRegisterFreeKeyFunctions(int new_Model, bool add_SKG);
[[nodiscard]] int16_t AddNewRegisterSKGtable(int new_Model);

// Copies the rows of a key-group table of the reference database into the working table of that name.
void copyKeyGroupRows(const QString& tableName);
// Copies RegType, KeyValue, KeyFunction (and SKG when asked to compute or copy it) of a reference
// key-function table into the working table of that name.
enum class KeyGroups { None, FromKeyValue, FromReference };
void copyKeyFunctionRows(const QString& tableName, KeyGroups keyGroups);

[[nodiscard]] bool findQueryDef(const platform::dao::Database& db, const QString& qname);
[[nodiscard]] int16_t CreatePluMenuQuerydef();

} // namespace database::upgrade
