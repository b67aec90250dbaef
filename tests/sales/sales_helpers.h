#pragma once

#include "platform/ScriptedPrompter.h"
#include "platform/dao/Dao.h"
#include "sim/SimSales.h"
#include "support/LinkOverTransport.h"
#include "support/QtPrinters.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

// The sales tests' register: the simulated register with its sales files on one transport, and the
// program's side of it (the working database with the register's directory, the options, the
// results window, a scripted prompter).
namespace salestest {

// The date every golden file carries.
inline const QDateTime salesDay(QDate(2026, 3, 14), QTime(17, 5));

// Options file lines ("multiply sales qty by 1000 = True"); the defaults for the rest.
void setOptions(const QByteArray& lines = {});

class SalesRegister {
public:
    SalesRegister(int transport, int regtype);
    ~SalesRegister();

    LinkOverTransport link;
    sim::SimSales sales{link.reg};
    platform::ScriptedPrompter prompts;

    runstate::comms_t& ct() { return link.ct(); }
    // The register's directory into table fds, as the directory read leaves it.
    void storeDirectory();
    // A sales read into sales.csv of the test's folder.
    bool read(bool zRead, bool clearClerks = true, bool callClerks = true);
    QString salesPath() const;
    QByteArray salesFile() const;
    // Every job the register received, and the report jobs among them.
    QList<QByteArray> jobs() const { return link.reg.jobs; }
    QList<QByteArray> reportJobs() const;
    // The rows of the results window (its headings and started line left out).
    QStringList rows() const;
    // The operation and comment columns of each row: "Clearing PLU Sales|Failed|User Aborted".
    QStringList rowSummaries() const;

private:
    platform::ScopedPrompter scoped{&prompts};
    platform::dao::Workspace ws;
    platform::dao::Database db;
};

// The sales of each model that the golden files hold; the report table of what each report resets.
void loadMcB370Sales(sim::SimSales& s);
void loadKv380Sales(sim::SimSales& s);
void loadTerminalSales(sim::SimSales& s); // a KV-890 (type 890): terminal group, no cashier file

// What the progress form shows: its caption, current command and information text, joined by "|".
QString progressShown();

// The golden file of a fixture with the register's number put in (the sim's address differs per run).
QByteArray golden(const QString& name, const QString& regno, const QString& ecrColumn);

} // namespace salestest
