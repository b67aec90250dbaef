#pragma once

#include "copydata/CopyProgress.h"
#include "platform/ScriptedPrompter.h"
#include "platform/dao/Dao.h"
#include "support/QtPrinters.h"
#include "support/TestSupport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <ostream>

// The registers of the copy fixture: two families and a 350, by type.
namespace reg {
inline const QString r370 = QStringLiteral("000001");
inline const QString r371 = QStringLiteral("000002");
inline const QString r390 = QStringLiteral("000003");
inline const QString r391 = QStringLiteral("000004");
inline const QString r870 = QStringLiteral("000011");
inline const QString r871 = QStringLiteral("000012");
inline const QString r871b = QStringLiteral("10.0.0.5"); // numbered by its address
inline const QString r890 = QStringLiteral("000013");
inline const QString r5800 = QStringLiteral("000014");
inline const QString r5801 = QStringLiteral("000015");
inline const QString r350 = QStringLiteral("000020");
} // namespace reg

// A copy of the shipped working database, opened as the session's working database, holding the copy
// fixture: the registers above with rows of their own in every per-register table; tblRegisterTypes
// with 32 types; file directories of two shapes (S = 20, T = 10 for most; S = 10, T = 30 for the 890);
// 000004 (the 391) without file 17; 000003 (the 390) with RegisterTicked set.
struct CopyFixture {
    testsupport::WorkDir dir;
    platform::ScriptedPrompter prompts;
    platform::ScopedPrompter scoped{&prompts};

    CopyFixture();
    ~CopyFixture();

    platform::dao::Database& db();
    void exec(const QString& sql, const QVariantList& params = {});
    int count(const QString& table, const QString& where = {}, const QVariantList& params = {});
    QVariant value(const QString& sql, const QVariantList& params = {});
    // The rows of a query as texts, fields joined by "|", Null as "<null>".
    QStringList rows(const QString& sql, const QVariantList& params = {});

    void addRegister(const QString& regno, int type, const QString& name = {}, bool ticked = false);
    // Rows of the register in every per-register table, their values marked with `tag`.
    void fillRegister(const QString& regno, int type, const QString& tag);
    // Directory entries 17, 20 and 171 of one shape: S = slotCount, T = tables.
    void addShape(const QString& regno, int slotCount, int tables, int labelSize = 7);
    // An insert into the table for `regno` fails (where `also` holds too, e.g. "NEW.LogoLine = 2").
    void failInsertOf(const QString& table, const QString& regno, const QString& also = {});

    QString commsLog() const;
    QStringList messageTitles() const;
};

// Records what the operations show.
struct RecordedProgress : copydata::CopyProgress {
    QStringList statuses;
    QList<int> maxima;
    int lastValue = -1;
    bool cleared = false;
    int resets = 0;
    void start(int rows, const QString& status) override {
        maxima << rows;
        statuses << status;
        cleared = false;
    }
    void step(int rowsCopied) override { lastValue = rowsCopied; }
    void clearStatus() override { cleared = true; }
    void reset() override { ++resets; }
};
