#pragma once

#include "platform/dao/Dao.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// Which registers may receive which things of a source register: the families of register types, the
// exclusions a ticked thing adds, and the registers the target grid lists.
namespace copydata {

// The things the copy form offers, numbered as its check boxes.
enum Thing : int {
    thingFreeKeys = 1,
    thingAutoKeys = 2,
    thingCondiments = 3,
    thingPluMenus = 4,
    thingTouchScreen = 5,
    thingSrvParameters = 6,
    thingFunctionText = 7,
    thingTcpConfig = 8,
    thingLogo = 9,
};
inline constexpr int thingCount = 9;

// A thing's check-box caption as stored (a doubled ampersand shows as one), its log text (followed by
// the source, " to " and the target) and the table whose rows of the source offer it (none: the thing
// is offered for every source).
struct ThingInfo {
    QString caption;
    QString logText;
    QString sourceTable;
};
const ThingInfo& thingInfo(int thing); // 1..thingCount

// The types that may receive a copy from a source of this type; empty: every type of the table.
QList<int32_t> familyOf(int32_t sourceType);
// The types a ticked thing excludes for a source of this type (none for most).
QList<int32_t> thingExclusions(int thing, int32_t sourceType);

// One register type of the form's table.
struct RegTypeEntry {
    int32_t code = 0;
    bool excluded = false;                            // outside the source's family
    std::array<bool, thingCount + 1> thingExcluded{}; // [i]: cannot take ticked thing i; [0] unused
};

// The form's table of register types, one entry per row of tblRegisterTypes in ascending code order.
class RegTypeTable {
public:
    explicit RegTypeTable(const QList<int32_t>& codes = {});
    static RegTypeTable load(platform::dao::Database& db);

    // A new source: clears every exclusion and excludes the types outside the source's family.
    void pickSource(int32_t sourceType);
    // A thing ticked / unticked for the current source.
    void tick(int thing, int32_t sourceType);
    void untick(int thing);

    void ExcludeThisType(int32_t reg_Type);
    void ExcludeThisThing(int32_t reg_Type, int Index);
    // In the table, in the source's family and excluded by no ticked thing. A code the table does not
    // hold is never allowed.
    [[nodiscard]] bool isAllowedRegType(int32_t reg_Type) const;
    // The allowed codes in table order.
    [[nodiscard]] QList<int32_t> allowedTypes() const;

    const QList<RegTypeEntry>& entries() const { return types; }

private:
    QList<RegTypeEntry> types;
};

// A register the target grid lists.
struct TargetRow {
    QString regno; // as stored
    int32_t regtype = 0;
    bool ticked = false; // RegisterTicked
};
// The registers of the allowed types other than the source, in register-number order; none for an
// empty type list.
QList<TargetRow> targetRows(platform::dao::Database& db, const QString& sourceRegno,
                            const QList<int32_t>& types);

// Whether the source register has rows that offer the thing: rows in the thing's table, and for the
// touch-screen keyboard a KV-5800 source. The logo is offered for every source: from one without logo
// lines its copy empties the target's logo.
[[nodiscard]] bool thingOffered(platform::dao::Database& db, int thing, const QString& sourceRegno,
                                int32_t sourceType);

} // namespace copydata
