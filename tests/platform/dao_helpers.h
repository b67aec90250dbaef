#pragma once

#include "platform/dao/Dao.h"
#include "support/QtPrinters.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

// The engine error number that the call raises; 0 when it raises none.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::dao::DaoError& e) {
        return e.number();
    }
    return 0;
}

// The description of the engine error that the call raises; empty when it raises none.
inline QString descriptionOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::dao::DaoError& e) {
        return e.description();
    }
    return {};
}

// The codes of the rows of tblPluRetail in order, as the database shows them.
inline QStringList codesSeenBy(platform::dao::Database& db) {
    QStringList codes;
    for (platform::dao::Recordset rs =
             db.OpenRecordset(QStringLiteral("SELECT Code FROM tblPluRetail ORDER BY Code"));
         !rs.eof(); rs.MoveNext())
        codes << rs.value(0).toString();
    return codes;
}

// The same as another session finds the file, once this one has let go of it.
inline QStringList codesIn(const QString& path) {
    platform::dao::Workspace other;
    platform::dao::Database db = other.OpenDatabase(path, true); // exclusive: no session holds it
    return codesSeenBy(db);
}
