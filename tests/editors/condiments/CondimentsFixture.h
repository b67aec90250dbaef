#pragma once

#include "editors/EditorsFixture.h"
#include "linkutil/TlMiscFds.h"

#include <QList>

// The editors' database with registers and their file directories: files 17 (PLU), 20 (condiment
// tables) and 171 (PLU menus) with the sizes a test gives.
struct CondimentsDatabase : EditorsDatabase {
    // A directory entry: the label size and the field sizes from the first field on.
    static void addFds(const QString& reg, int file, int labelSize, const QList<int>& sizes) {
        QString columns = QStringLiteral("RegisterNumber, FileNumber, NumFields, LabelSize");
        QString marks = QStringLiteral("?, ?, ?, ?");
        platform::dao::Params row{reg, file, int(sizes.size()), labelSize};
        for (int k = 0; k < sizes.size(); ++k) {
            columns += QStringLiteral(", F") + QString::number(k + 1) + QStringLiteral("Size");
            marks += QStringLiteral(", ?");
            row << sizes[k];
        }
        exec(QStringLiteral("INSERT INTO fds (") + columns + QStringLiteral(") VALUES (") + marks +
                 QStringLiteral(")"),
             row);
        linkutil::fdsDirectoryChanged();
    }
    static void addSlot(const QString& table, const QString& reg, int block, int seq, const QString& code,
                        const QVariant& header = {}) {
        const bool condiment = table == QStringLiteral("CondimentTables");
        exec(condiment
                 ? QStringLiteral("INSERT INTO CondimentTables (RegisterNumber, CondoTable, CondoPluSeq, "
                                  "CondoPluNum, CondoDesc) VALUES (?, ?, ?, ?, ?)")
                 : QStringLiteral("INSERT INTO PluMenuPreset (RegisterNumber, MenuNumber, MenuPluSeq, "
                                  "MenuPluNum, MenuDesc) VALUES (?, ?, ?, ?, ?)"),
             {reg, block, seq, code, header});
    }
};
