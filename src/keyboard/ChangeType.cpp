#include "keyboard/ChangeType.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "database/Session.h"
#include "keyboard/KbdUpdate.h"
#include "registers/RegSelectList.h"

namespace keyboard {

namespace {

constexpr int16_t keyboardModel = base::kv5800;

void markChanged(platform::dao::Database& db, const QString& regno, int16_t to) {
    const int changed = db.Execute(
        QStringLiteral(
            "UPDATE RegisterParameters SET RegType = ?, RegisterModified = -1 WHERE RegisterNumber = ?"),
        {to, regno});
    if (changed != 1) platform::dao::noCurrentRecord();
}

void rewriteTables(platform::dao::Database& db, const QString& regno, int16_t from, int16_t to) {
    db.Execute(QStringLiteral("DELETE FROM fds WHERE RegisterNumber = ?"), {regno});
    db.Execute(QStringLiteral("DELETE FROM allram WHERE RegisterNumber = ?"), {regno});
    markChanged(db, regno, to);
    QStringList tables{QStringLiteral("tblLogoText")};
    if (from == base::mcB870) tables << QStringLiteral("CondimentTables");
    tables << QStringLiteral("FreeKey") << QStringLiteral("tblAutoKey") << QStringLiteral("FuncText")
           << QStringLiteral("DirectKey");
    for (const QString& t : tables)
        db.Execute(QStringLiteral("UPDATE ") + t +
                       QStringLiteral(" SET RegType = ? WHERE RegisterNumber = ?"),
                   {to, regno});
}

// The keyboard goes to the TavikSmart set, whatever target the Tools menu left.
class TavikSmartTarget {
public:
    TavikSmartTarget() : previous(registers::kbdConversion) {
        registers::kbdConversion = registers::kbdConversionTavikSmart;
    }
    ~TavikSmartTarget() { registers::kbdConversion = previous; }

private:
    int32_t previous;
};

// The change itself; a disk that refuses a write raises, and the transaction takes the rows back.
bool changedInOneTransaction(platform::dao::Workspace& ws, const QString& regno, int16_t from, int16_t to) {
    platform::dao::Database& db = database::dbWorking;
    platform::dao::Transaction transaction(ws);
    if (from != keyboardModel) {
        rewriteTables(db, regno, from, to);
        transaction.commit();
        return true;
    }
    const int32_t attributes =
        db.scalar(QStringLiteral("SELECT count(*) FROM KeyAttribute5800 WHERE RegisterNumber = ?"), {regno})
            .toInt();
    const bool alreadySmart = attributes == 609 || attributes == 610;
    bool upgraded = false;
    {
        TavikSmartTarget target;
        upgraded = KBDupgrade(ws, db, regno, alreadySmart, true, true);
    }
    if (!upgraded) return false;
    markChanged(db, regno, to);
    transaction.commit();
    return true;
}

} // namespace

std::optional<int16_t> smartCardType(int regtype) {
    if (!base::modelHas(regtype, base::Ability::hasSmartCardType)) return std::nullopt;
    return int16_t(regtype + 1);
}

bool changeToSmartCard(platform::dao::Workspace& ws, const QString& regno, int16_t from) {
    FS_FUNC_ARGS("changeToSmartCard", regno);
    const std::optional<int16_t> to = smartCardType(from);
    if (!to) return false;
    bool changed = false;
    return !platform::dao::refusalOf([&] { changed = changedInOneTransaction(ws, regno, from, *to); }) &&
           changed;
}

} // namespace keyboard
