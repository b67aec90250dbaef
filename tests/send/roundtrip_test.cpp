#include "retrieve/DeptRetrieval.h"
#include "retrieve/EanRetrieval.h"
#include "retrieve/HandlerDispatch.h"
#include "retrieve/PluRetrieval.h"
#include "send/TlSend.h"
#include "send_helpers.h"

#include <gtest/gtest.h>

using namespace comms;

namespace {

// The rows as text, one line a row: the engine's types differ by the path a value took.
QStringList rowsOf(SendRig& rig, const QString& sql) {
    QStringList rows;
    dao::Recordset rs = rig.db().OpenRecordset(sql);
    for (; !rs.eof(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row.append(rs.value(i).toString());
        rows.append(row.join(" | "));
    }
    return rows;
}

} // namespace

// What a send puts into the register, a retrieval into an emptied table gives back. Not compared: the
// flags Modified and Delete (the register has none), columns the 370 layout does not carry, and the
// print flags, which the EAN retrieval leaves empty.
TEST(SendRoundTrip, ProductsAndEansComeBack) {
    SendRig rig(commsMws, 370);
    rig.file(0x11, 3, {10, 0, 9, 12});
    rig.file(0x31, 7, {9, 0, 9, 12});
    const QString columns = "Code, DeptNum, BaseQty, KP1, KP2, ProgramAmountEntry, "
                            "ProgramPrintOnClerkReport, ProgramTax, CommissionNo, TareTableTareNo, "
                            "TareTableScaleEntry, Price1, Price2, Price3, Description1";
    insertRow(rig.db(), "tblPluRetail",
              {{"Code", "123"},
               {"DeptNum", 7},
               {"BaseQty", 1},
               {"KP1", 1},
               {"KP2", 2},
               {"PS2PrintOnReceipt", 1},
               {"ProgramAmountEntry", 1},
               {"ProgramPrintOnClerkReport", 1},
               {"ProgramTax", 3},
               {"CommissionNo", 2},
               {"TareTableTareNo", 1},
               {"TareTableScaleEntry", 1},
               {"GroupNumber", 4},
               {"Price1", 2.5},
               {"Price2", 3.25},
               {"Price3", 0},
               {"Description1", "COFFEE"},
               {"Modified", -1},
               {"Delete", 0}});
    insertRow(rig.db(), "tblPluRetail",
              {{"Code", "4006381333931"},
               {"DeptNum", 12},
               {"BaseQty", 0},
               {"KP1", 0},
               {"KP2", 0},
               {"PS2PrintOnReceipt", 0},
               {"ProgramAmountEntry", 2},
               {"ProgramPrintOnClerkReport", 0},
               {"ProgramTax", 1},
               {"CommissionNo", 0},
               {"TareTableTareNo", 0},
               {"TareTableScaleEntry", 0},
               {"Price1", 199.99},
               {"Price2", 0},
               {"Price3", 0},
               {"Description1", "TEA"},
               {"Modified", -1},
               {"Delete", 0}});
    const QStringList sent = rowsOf(rig, "SELECT " + columns + " FROM tblPluRetail ORDER BY Code");
    ASSERT_TRUE(sending::sendPLUFile(rig.ct(), false, false));

    retrieve::installRetrievalHandlers();
    ASSERT_TRUE(retrieve::GetPLUs(rig.ct()));
    ASSERT_TRUE(retrieve::GetEANs(rig.ct()));
    EXPECT_EQ(rowsOf(rig, "SELECT " + columns + " FROM tblPluRetail ORDER BY Code").join('\n').toStdString(),
              sent.join('\n').toStdString());
}

TEST(SendRoundTrip, DepartmentsComeBack) {
    SendRig rig(commsSerial, 370);
    rig.reg().addFile(1, 1, {8, 0, 3, 12}, 0);
    rig.fdsRow(1, 1, {8, 0, 3, 12}, 50);
    const QString columns = "DeptNum, [Group], Halo, KP1, KP2, ProgramAmountEntry, ProgramSICS, "
                            "ProgramPrintOnClerkReport, ProgramTax, CommissionNo, TareTableTareNo, "
                            "TareTableScaleEntry, Price, DEPTDescription";
    for (int n : {7, 8})
        insertRow(rig.db(), "tblDepartments",
                  {{"DeptNum", n},
                   {"Group", n - 4},
                   {"Halo", 17},
                   {"KP1", 1},
                   {"KP2", 2},
                   {"ProgramAmountEntry", 1},
                   {"ProgramSICS", 1},
                   {"ProgramPrintOnClerkReport", 1},
                   {"ProgramTax", 3},
                   {"CommissionNo", 2},
                   {"TareTableTareNo", 1},
                   {"TareTableScaleEntry", 1},
                   {"Price", 12.5 + n},
                   {"DEPTDescription", n == 7 ? "SALAD" : "SOUP"}});
    const QStringList sent = rowsOf(rig, "SELECT " + columns + " FROM tblDepartments ORDER BY DeptNum");
    ASSERT_TRUE(sending::sendDEPTFile(rig.ct(), false));

    retrieve::installRetrievalHandlers();
    ASSERT_TRUE(retrieve::getDepts(rig.ct()));
    EXPECT_EQ(
        rowsOf(rig, "SELECT " + columns + " FROM tblDepartments ORDER BY DeptNum").join('\n').toStdString(),
        sent.join('\n').toStdString());
}
