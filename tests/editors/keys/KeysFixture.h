#pragma once

#include "editors/EditorsFixture.h"
#include "linkutil/TlMiscFds.h"
#include "runstate/comms_t.h"

#include <QList>

// The editors' database with registers and a small, known set of key functions and key groups: the
// shipped rows of the tables a test uses are replaced by the test's own.
struct KeysDatabase : EditorsDatabase {
    KeysDatabase() {
        runstate::TlCt.regno.clear();
        runstate::TlCt.regtype = 0;
    }
    // The table's rows become exactly these (code, name); the group is the code's high byte.
    static void setFunctions(const QString& table, const QList<QPair<int, QString>>& rows) {
        exec(QStringLiteral("DELETE FROM ") + table);
        for (const auto& [code, name] : rows)
            exec(QStringLiteral("INSERT INTO ") + table +
                     QStringLiteral(" (RegType, KeyFunction, KeyValue, SKG) VALUES (0, ?, ?, ?)"),
                 {name, code, code / 256});
    }
    struct Group {
        int skg;
        QString description;
        bool smart = false;
    };
    static void setGroups(const QString& table, const QList<Group>& rows) {
        exec(QStringLiteral("DELETE FROM ") + table);
        for (const Group& g : rows)
            exec(QStringLiteral("INSERT INTO ") + table +
                     QStringLiteral(" (SKG, Description, TavikSmart) VALUES (?, ?, ?)"),
                 {g.skg, g.description, g.smart ? platform::dao::Yes : platform::dao::No});
    }
    static void addFreeKey(const QString& reg, int keyNumber, int keyValue, int regtype = 0) {
        exec(QStringLiteral(
                 "INSERT INTO FreeKey (RegisterNumber, RegType, KeyNumber, KeyValue) VALUES (?, ?, ?, ?)"),
             {reg, regtype, keyNumber, keyValue});
    }
    // The register's free keys as "key=value", in key order.
    static QStringList freeKeys(const QString& reg) {
        QStringList out;
        for (platform::dao::Recordset rs = db().OpenRecordset(
                 QStringLiteral(
                     "SELECT KeyNumber, KeyValue FROM FreeKey WHERE RegisterNumber = ? ORDER BY KeyNumber"),
                 {reg});
             !rs.eof(); rs.MoveNext())
            out << rs.value(0).toString() + QLatin1Char('=') + rs.value(1).toString();
        return out;
    }
    static void addFds(const QString& reg, int file, int labelSize) {
        exec(QStringLiteral(
                 "INSERT INTO fds (RegisterNumber, FileNumber, NumFields, LabelSize) VALUES (?, ?, 0, ?)"),
             {reg, file, labelSize});
        linkutil::fdsDirectoryChanged();
    }
};
