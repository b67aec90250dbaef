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

// The MC-B models' change: a disk that refuses a write raises, and the transaction takes the rows back.
void rewrittenInOneTransaction(platform::dao::Workspace& ws, const QString& regno, int16_t from, int16_t to) {
    platform::dao::Transaction transaction(ws);
    rewriteTables(database::dbWorking, regno, from, to);
    transaction.commit();
}

// The KV-5800's change: its keyboard upgraded and its type changed in one transaction. The upgrade is
// told only once that transaction is over: a commit the disk refused was told as an upgrade done.
TypeChange upgradedInOneTransaction(platform::dao::Workspace& ws, const QString& regno, int16_t to) {
    platform::dao::Database& db = database::dbWorking;
    KeyboardConversion conversion;
    const std::optional<platform::dao::DaoError> refused = platform::dao::refusalOf([&] {
        platform::dao::Transaction transaction(ws);
        {
            // The upgrade reads the keyboard's version from its attribute count itself.
            TavikSmartTarget target;
            conversion = convertKeyboard(ws, db, regno, true);
        }
        if (!conversion.converted) return;
        markChanged(db, regno, to);
        transaction.commit();
    });
    if (refused) {
        conversion.converted = false;
        conversion.refusal = refused;
    }
    reportConversion(conversion);
    return {conversion.converted, conversion.refusal};
}

} // namespace

std::optional<int16_t> smartCardType(int regtype) {
    if (!base::modelHas(regtype, base::Ability::hasSmartCardType)) return std::nullopt;
    return int16_t(regtype + 1);
}

TypeChange changeToSmartCard(platform::dao::Workspace& ws, const QString& regno, int16_t from) {
    FS_FUNC_ARGS("changeToSmartCard", regno);
    const std::optional<int16_t> to = smartCardType(from);
    if (!to) return {};
    if (from == keyboardModel) return upgradedInOneTransaction(ws, regno, *to);
    std::optional<platform::dao::DaoError> refusal =
        platform::dao::refusalOf([&] { rewrittenInOneTransaction(ws, regno, from, *to); });
    return {!refusal, std::move(refusal)};
}

} // namespace keyboard
