#pragma once

#include "mainwindow_helpers.h"

#include "link/CommsResult.h"
#include "link/LinkTiming.h"
#include "platform/serial/SerialControl.h"
#include "registers/ModemTiming.h"
#include "registers/frmRegSelect.h"
#include "sim/SimHttp.h"
#include "sim/SimObserver.h"
#include "sim/SimRegister.h"
#include "sim/SimSerial.h"
#include "sim/SimSocket.h"
#include "support/LinkOverTransport.h"

#include <QStringList>
#include <QVariantMap>

#include <initializer_list>
#include <memory>

// The serial port number of the registers on a pty.
inline constexpr int kSerialPort = 9;

// The link's time limits of a slow line, for a run on a real display whose replies may wait for a
// screenshot.
comms::LinkTiming onScreenTiming();

// The whole body of a test that runs `testName` (a DISABLED_ case of this program) on a private display
// with a window manager, its shots going to PALQUIN_SCREENSHOT_DIR or else a folder of its own, and
// expects it to pass and to have saved each of `shots`; skipped where Xvfb or openbox is missing.
void expectShotsOnScreen(const char* testName, std::initializer_list<const char*> shots);

// A register of the run: its simulated side on one transport, and its RegisterParameters row.
struct RunRegister {
    RunRegister(int transport, const QByteArray& regno, int regtype = 370);
    ~RunRegister();
    QString regno() const { return QString::fromLatin1(reg.regno); }
    // The directory a 370 needs for the sections of these tests: products, EANs and departments.
    void addSendFiles();
    // The model's directory with `plus` products of department 3 from code `first` on and two
    // departments, every one named after `tag`.
    void fill(int first, int plus, const QByteArray& tag);

    int transport;
    sim::SimRegister reg;
    std::unique_ptr<sim::SimSerialFront> serial;
    std::unique_ptr<sim::SimSocket> mws;
    std::unique_ptr<sim::SimHttp> http;
};

// The main window loaded on a copy of the shipped database, with the link's and the modem's pauses
// shortened and the register selection form installed.
class RunTest : public MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The RegisterParameters row of a register, flagged modified; `columns` adds or replaces.
    void addRegister(const RunRegister& r, const QVariantMap& columns = {});
    // A product of department 7, modified, and the department SALAD.
    void addProductsAndDepartment();
    // Ticks the register selection form's rows of these registers, in the grid's order, and confirms.
    void pickOnNextSelect(const QStringList& regnos);
    void tick(const char* name);

    // The results window's rows without their time column.
    static QStringList resultRows();
    // A row as the results window writes it, without its time column.
    static QString row(const QString& ecr, const QString& operation, bool ok, const QString& comment = {});

    comms::ScopedLinkTiming linkTiming{fastTiming()};
    registers::ScopedModemTiming modemTiming{quickModem()};
    sim::SimObserver observer;
    std::unique_ptr<frmMain> main;

private:
    static registers::ModemTiming quickModem();
};
