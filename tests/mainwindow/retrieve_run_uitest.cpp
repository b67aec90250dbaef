// The Retrieve run from the window: registers picked in the selection form, each read over its own
// transport by the simulated register into the working database, with the rows of every section, the
// warnings before the run and the panel reset after it.
#include "run_helpers.h"
#include "startup/ModalHelper.h"

#include "base/NumberTexts.h"
#include "database/Session.h"
#include "link/CommsResult.h"
#include "mainwindow/RunWindow.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "sim/SimRecords.h"
#include "support/QueryRows.h"
#include "support/WorkingDatabase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kStarted = QString(59, u' ') + "Started";
const QString kFinished = QString(59, u' ') + "Finished";

// The rows of a query as text, one line each.
QStringList tableRows(const QString& sql) {
    QStringList rows;
    for (const QVariantList& row : testsupport::queryRows(database::dbWorking, sql)) {
        QStringList fields;
        for (const QVariant& v : row)
            fields << v.toString();
        rows << fields.join(u'|');
    }
    return rows;
}

QStringList products() {
    return tableRows("SELECT Code, DeptNum, Price1, Description1 FROM tblPluRetail ORDER BY Code14, Code");
}
QStringList departments() {
    return tableRows("SELECT DeptNum, Price, DEPTDescription FROM tblDepartments ORDER BY DeptNum");
}

} // namespace

class RetrieveRunTest : public RunTest {
protected:
    // A 370 with the model's directory, `plus` products of department 3 from code `first` on and two
    // departments, every one named after `tag`.
    void fill(RunRegister& r, int first, int plus, const QByteArray& tag) {
        sim::loadPreset(r.reg);
        sim::SimFile& pluFile = r.reg.files[sim::pluFileNo];
        for (int i = 0; i < plus; ++i) {
            sim::SimPlu p;
            p.code = first + i;
            p.dept = 3;
            p.descriptions = {tag + QByteArray::number(first + i)};
            p.prices = {100 + i};
            pluFile.records << sim::encodePlu(p, pluFile, r.reg.regtype);
        }
        sim::SimFile& deptFile = r.reg.files[sim::deptFile];
        for (int d : {3, 4}) {
            sim::SimDept dept;
            dept.number = d;
            dept.priceCents = 1000 * d;
            dept.description = tag + "DEPT" + QByteArray::number(d);
            deptFile.records << sim::encodeDept(dept, deptFile, r.reg.regtype);
        }
    }
    void pick(const char* objectName) { child<QRadioButton>(main.get(), objectName)->click(); }
    void retrieve(const QStringList& regnos) {
        pickOnNextSelect(regnos);
        child<QPushButton>(main.get(), "cmdRetrieve")->click();
    }
    QStringList jobs(const RunRegister& r) const {
        QStringList list;
        for (const QByteArray& job : observer.jobsOf(r.reg.regno))
            list << QString::fromLatin1(job);
        return list;
    }
    int checkedId(const char* group) const { return main->findChild<QButtonGroup*>(group)->checkedId(); }
};

TEST_F(RetrieveRunTest, ProductsAndDepartmentsFromASerialAndASocketRegister) {
    RunRegister serial(comms::commsSerial, "000012");
    RunRegister socket(comms::commsMws, "");
    fill(serial, 100, 3, "SER");
    fill(socket, 200, 12, "SOC");
    for (RunRegister* r : {&serial, &socket})
        addRegister(*r, {{"RegisterModified", 0}});
    addProductsAndDepartment();
    pick("optGetAllRegisterData(3)");
    tick("chkGetAndUpdateFDS");

    retrieve({serial.regno(), socket.regno()});

    // Each register: the comms test, the directory and firmware, then departments, PLUs, EANs and
    // their links, in the sections' order.
    QStringList rows = {kStarted};
    for (RunRegister* r : {&serial, &socket}) {
        EXPECT_EQ(jobs(*r), (QStringList{"/99-00/", "/90-00/", "/20-00/10/", "/20-00/01///B00/", "/20-00/11///B20/",
                                         "/20-00/31///B00/", "/20-00/B2///8/"}))
            << r->regno().toStdString();
        const QString R = comms::RNFormat(r->regno());
        rows << row(R, "Comms Test", true) << row(R, "Update FDS", true)
             << row(R, "Get Firmware Version", true, "V1.02") << row(R, "Departments", true)
             << row(R, "PLUs", true) << row(R, "EANs", true) << row(R, "PLU Linked EANs", true);
        QStringList files;
        for (const sim::SimFile& f : r->reg.files)
            files << QString::number(f.number);
        EXPECT_EQ(tableRows("SELECT FileNumber FROM fds WHERE RegisterNumber = '" + R + "' ORDER BY FileNumber"),
                  files);
    }
    EXPECT_EQ(resultRows(), rows << kFinished);
    // The database-wide lists are the last register's, nothing else.
    QStringList socketProducts;
    for (int code = 200; code < 212; ++code)
        socketProducts << QStringLiteral("%1|3|%2|SOC%1").arg(code).arg((100 + code - 200) / 100.0);
    EXPECT_EQ(products(), socketProducts);
    EXPECT_EQ(departments(), (QStringList{"3|30|SOCDEPT3", "4|40|SOCDEPT4"}));
    // The panel is reset.
    for (const char* name : {"chkGetAndUpdateFDS", "chkGetDepartments", "chkGetPLUs", "chkGetEANs"})
        EXPECT_FALSE(child<QCheckBox>(main.get(), name)->isChecked()) << name;
    EXPECT_EQ(checkedId("optGetAllRegisterData"), 2);
    EXPECT_EQ(checkedId("optCallingSales"), 2);
    EXPECT_EQ(checkedId("optGluBuffer"), 0);
}
