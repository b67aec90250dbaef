/*
 * Works out which register types may take which things from a source, and which registers and
 * things can be offered. Copy families and abilities from the model table become lists of type
 * codes to shut out, and RegTypeTable keeps the outcome as flags per type, one for the family and
 * one for each thing. For a new source pickSource comes first, because it wipes the flags; tick
 * and untick then adjust them, and allowedTypes yields the codes that targetRows looks up. An
 * empty list from familyOf means no restriction, while an empty list given to targetRows means no
 * registers.
 */
#include "copydata/CopyRules.h"

#include "base/ModelGroups.h"
#include "base/TlMiscNullSafe.h"

#include <algorithm>

namespace copydata {

namespace {

using base::CopyFamily;

// A code the model table does not hold gets the family none, just like a model listed without a
// family.
CopyFamily copyFamilyOf(int32_t code) {
    const base::ModelTraits* m = base::modelTraitsOf(code);
    return m ? m->copyFamily : CopyFamily::none;
}

bool inTouchFamily(CopyFamily f) {
    return f == CopyFamily::kv380 || f == CopyFamily::mc870 || f == CopyFamily::kv890 ||
           f == CopyFamily::kv5800;
}

bool has(int32_t code, base::Ability a) {
    return base::modelHas(code, a);
}

// The types of the table that pass `keep`, in the table's order.
template <typename Keep> QList<int32_t> typesWhere(Keep keep) {
    QList<int32_t> out;
    for (const base::ModelTraits& m : base::registerModels)
        if (keep(m)) out << m.code;
    return out;
}

// The types of the touch-screen family left once a source's own group is taken out.
QList<int32_t> touchFamilyWithout(const QList<int32_t>& keep) {
    return typesWhere(
        [&](const base::ModelTraits& m) { return inTouchFamily(m.copyFamily) && !keep.contains(m.code); });
}

QList<int32_t> copyFamilyMembers(CopyFamily f) {
    // Without this return, none would match the models that have no family and turn them into a
    // family of their own.
    if (f == CopyFamily::none) return {};
    return typesWhere([&](const base::ModelTraits& m) { return m.copyFamily == f; });
}

// The exclusions of the auto keys, which the SRV parameters and the function texts share.
QList<int32_t> autoKeyExclusions(int32_t sourceType) {
    const CopyFamily f = copyFamilyOf(sourceType);
    // For a kv890 source this yields the kv380, mc870 and kv5800 types, so of the touch-screen
    // types only the kv890 ones remain. A source outside that group excludes nothing.
    return inTouchFamily(f) ? touchFamilyWithout(copyFamilyMembers(f)) : QList<int32_t>{};
}

// The order of the tests matters: a source without such keys excludes nothing, whatever its
// family. The smart-card rule works one way only, since a plain mc370 source falls through to the
// empty list.
QList<int32_t> freeKeyExclusions(int32_t sourceType) {
    const CopyFamily f = copyFamilyOf(sourceType);
    if (has(sourceType, base::Ability::noFreeOrDirectKeys)) return {};
    // The smart-card MC-B370s keep their keys from the plain ones.
    if (f == CopyFamily::mc370 && has(sourceType, base::Ability::smartCardVariant))
        return typesWhere([](const base::ModelTraits& m) {
            return m.copyFamily == CopyFamily::mc370 && !has(m.code, base::Ability::smartCardVariant);
        });
    if (!inTouchFamily(f)) return {};
    // An 870 may pass its keys to the 871 and 872, an 890 to the 891; the others keep them to their own type.
    if (has(sourceType, base::Ability::freeKeysToFamily)) return touchFamilyWithout(copyFamilyMembers(f));
    // Keeps only the source's own code among the touch-screen types, so even types of the same
    // copy family are excluded.
    return touchFamilyWithout({sourceType});
}

} // namespace

const ThingInfo& thingInfo(int thing) {
    static const std::array<ThingInfo, thingCount> things = {{
        {QStringLiteral("Free Keys && Direct Keys"), QStringLiteral("Copy: Free & Direct Keys - ECR "),
         QStringLiteral("FreeKey")},
        {QStringLiteral("Auto Sequencing Keys"), QStringLiteral("Copy: Auto Keys - ECR "),
         QStringLiteral("tblAutoKey")},
        {QStringLiteral("Condiment Tables"), QStringLiteral("Copy: Condiment Tables - ECR "),
         QStringLiteral("CondimentTables")},
        {QStringLiteral("PLU Menu Presets"), QStringLiteral("Copy: PLU Menu Presets - ECR "),
         QStringLiteral("PluMenuPreset")},
        {QStringLiteral("Touch Screen Keyboard"), QStringLiteral("Copy: Touch Screen Keyboard - ECR "),
         QStringLiteral("FreeKey5800")},
        {QStringLiteral("SRV Parameters"), QStringLiteral("Copy: Service Parameters - ECR "),
         QStringLiteral("SRVparameter")},
        {QStringLiteral("Function Text"), QStringLiteral("Copy: Function Text - ECR "),
         QStringLiteral("FuncText")},
        {QStringLiteral("TCP/IP Configuration"), QStringLiteral("Copy: TCP/IP Configuration - ECR "),
         QStringLiteral("tblTcpConfig")},
        {QStringLiteral("ECR Logo"), QStringLiteral("Copy: Logo - ECR "), {}},
    }};
    // The lookup is by position, so the entries must stay in the order of the Thing numbers: thing
    // 3 reads index 2. Numbers out of range are pulled to the nearest end, so 0 gives the free
    // keys and 12 the logo.
    return things.at(std::clamp(thing, 1, thingCount) - 1);
}

QList<int32_t> familyOf(int32_t sourceType) {
    const CopyFamily f = copyFamilyOf(sourceType);
    // The four touch-screen families count as one here, so a kv890 source also admits kv380 types
    // until a ticked thing narrows that.
    if (inTouchFamily(f)) return touchFamilyWithout({});
    return copyFamilyMembers(f);
}

QList<int32_t> thingExclusions(int thing, int32_t sourceType) {
    switch (thing) {
    case thingFreeKeys:
        return freeKeyExclusions(sourceType);
    case thingAutoKeys:
    case thingSrvParameters:
    case thingFunctionText:
        return autoKeyExclusions(sourceType);
    case thingPluMenus:
        if (has(sourceType, base::Ability::pluMenuCopySource)) return copyFamilyMembers(CopyFamily::mc870);
        return {};
    case thingTouchScreen:
        if (copyFamilyOf(sourceType) == CopyFamily::kv5800) return touchFamilyWithout({sourceType});
        return {};
    case thingTcpConfig:
        if (has(sourceType, base::Ability::tcpConfigToTouchFamily)) return touchFamilyWithout({});
        return {};
    // The condiment tables and the logo end up here, as does an unknown number: no exclusions
    // beyond the family.
    default:
        return {};
    }
}

RegTypeTable::RegTypeTable(const QList<int32_t>& codes) {
    for (int32_t code : codes)
        types.push_back(RegTypeEntry{code, false, {}});
}

RegTypeTable RegTypeTable::load(platform::dao::Database& db) {
    QList<int32_t> codes;
    platform::dao::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT RegisterCode FROM tblRegisterTypes ORDER BY RegisterCode"));
    for (; !rs.eof(); rs.MoveNext())
        codes << int32_t(base::NullSafeNum(rs.value(0)).toLongLong());
    return RegTypeTable(codes);
}

// The flags of the things go too, so things that stay ticked must be passed to tick again with the
// new source type. A source without a copy family leaves every entry allowed.
void RegTypeTable::pickSource(int32_t sourceType) {
    for (RegTypeEntry& e : types) {
        e.excluded = false;
        e.thingExcluded.fill(false);
    }
    const QList<int32_t> family = familyOf(sourceType);
    if (family.isEmpty()) return;
    // The const view keeps this loop from detaching the list while ExcludeThisType writes to it;
    // only flags change, so no entry moves.
    for (const RegTypeEntry& e : std::as_const(types))
        if (!family.contains(e.code)) ExcludeThisType(e.code);
}

void RegTypeTable::tick(int thing, int32_t sourceType) {
    for (int32_t t : thingExclusions(thing, sourceType))
        ExcludeThisThing(t, thing);
}

// Needs no source type, as it clears the thing's flag on every entry. Flags of other things stay,
// so a type that two ticked things exclude is allowed again only after both are unticked.
void RegTypeTable::untick(int thing) {
    if (thing < 1 || thing > thingCount) return;
    for (RegTypeEntry& e : types)
        e.thingExcluded[size_t(thing)] = false;
}

void RegTypeTable::ExcludeThisType(int32_t reg_Type) {
    for (RegTypeEntry& e : types)
        if (e.code == reg_Type) e.excluded = true;
}

void RegTypeTable::ExcludeThisThing(int32_t reg_Type, int Index) {
    // Slot 0 is refused as well, because isAllowedRegType never looks at it; a higher number than
    // thingCount would write past the array.
    if (Index < 1 || Index > thingCount) return;
    for (RegTypeEntry& e : types)
        if (e.code == reg_Type) e.thingExcluded[size_t(Index)] = true;
}

bool RegTypeTable::isAllowedRegType(int32_t reg_Type) const {
    // The search runs from the end, so the last entry with a code decides. The Exclude methods
    // mark every entry with that code, so duplicates agree.
    const auto it = std::find_if(types.crbegin(), types.crend(),
                                 [reg_Type](const RegTypeEntry& e) { return e.code == reg_Type; });
    if (it == types.crend() || it->excluded) return false;
    return std::none_of(it->thingExcluded.begin() + 1, it->thingExcluded.end(), [](bool x) { return x; });
}

QList<int32_t> RegTypeTable::allowedTypes() const {
    QList<int32_t> allowed;
    for (const RegTypeEntry& e : types)
        if (isAllowedRegType(e.code)) allowed << e.code;
    return allowed;
}

QList<TargetRow> targetRows(platform::dao::Database& db, const QString& sourceRegno,
                            const QList<int32_t>& types) {
    if (types.isEmpty()) return {};
    QStringList marks;
    platform::dao::Params params{sourceRegno};
    // The parameters must follow the order of the placeholders: the source number first, then one
    // per type. Two types give IN (?,?) and three parameters in all.
    for (int32_t t : types) {
        marks << QStringLiteral("?");
        params << t;
    }
    const QString sql =
        QStringLiteral("SELECT RegisterNumber, RegType, RegisterTicked FROM RegisterParameters "
                       "WHERE RegisterNumber <> ? AND RegType IN (%1) ORDER BY RegisterNumber")
            .arg(marks.join(QLatin1Char(',')));
    QList<TargetRow> rows;
    platform::dao::Recordset rs = db.OpenRecordset(sql, params);
    for (; !rs.eof(); rs.MoveNext())
        rows.push_back({base::NullSafeStr(rs.value(0)).toString(),
                        int32_t(base::NullSafeNum(rs.value(1)).toLongLong()),
                        platform::dao::isYes(rs.value(2))});
    return rows;
}

bool thingOffered(platform::dao::Database& db, int thing, const QString& sourceRegno, int32_t sourceType) {
    if (thing < 1 || thing > thingCount) return false;
    if (thing == thingTouchScreen && copyFamilyOf(sourceType) != CopyFamily::kv5800) return false;
    const QString& table = thingInfo(thing).sourceTable;
    if (table.isEmpty()) return true;
    // A table name cannot be bound as a parameter, so it goes into the text; it comes from the
    // fixed list in thingInfo. The query selects the constant 1, so a null result means that no
    // row matched.
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE RegisterNumber = ? LIMIT 1").arg(table);
    return !db.scalar(sql, {sourceRegno}).isNull();
}

} // namespace copydata
