#include "database/upgrade/Conversions.h"

#include "base/FailSafe.h"
#include "database/upgrade/UpgradeSupport.h"

#include <QList>

#include <functional>

namespace database::upgrade {

namespace {

const QString kRegisterNumber = QStringLiteral("RegisterNumber");

struct FieldRebuild {
    QString field;
    platform::dao::FieldSpec temp;
    QString valueSql; // the new value, an expression over the old field
};

using FieldFilter = std::function<bool(const QString& indexFieldName)>;

bool isTextType(platform::dao::DataType t) {
    return t == platform::dao::dbText || t == platform::dao::dbMemo;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A number as its decimal text (a whole number without ".0"), any other value as its text.
QString asText(const QString& column) {
    return QStringLiteral(
               "CASE WHEN typeof(%1) IN ('integer', 'real') THEN CAST(CAST(%1 AS INTEGER) AS TEXT) "
               "ELSE CAST(%1 AS TEXT) END")
        .arg(column);
}

QList<platform::dao::IndexInfo> indexesOver(const platform::dao::TableDef& td, const FieldFilter& matches) {
    QList<platform::dao::IndexInfo> out;
    for (const auto& ix : td.Indexes()) {
        for (const auto& f : ix.fields) {
            if (matches(f.name)) {
                out << ix;
                break;
            }
        }
    }
    return out;
}

// The shared rebuild: temporary fields appended, values copied in one statement, indexes in the way
// taken off, old fields deleted and the temporary ones renamed, the indexes put back.
void rebuildFields(platform::dao::TableDef td, const QList<FieldRebuild>& rebuilds,
                   const FieldFilter& indexInTheWay) {
    if (rebuilds.isEmpty()) return;
    QStringList assignments;
    for (const auto& r : rebuilds) {
        td.AppendField(r.temp);
        assignments << ident(r.temp.name) + QStringLiteral(" = ") + r.valueSql;
    }
    working().Execute(QStringLiteral("UPDATE ") + ident(td.Name()) + QStringLiteral(" SET ") +
                      assignments.join(QStringLiteral(", ")));
    const QList<platform::dao::IndexInfo> saved = indexesOver(td, indexInTheWay);
    for (const auto& ix : saved)
        td.DeleteIndex(ix.name);
    for (const auto& r : rebuilds) {
        td.DeleteField(r.field);
        td.RenameField(r.temp.name, r.field);
    }
    for (const auto& ix : saved)
        td.CreateIndex(ix);
}

FieldFilter oneOf(const QList<FieldRebuild>& rebuilds) {
    return [rebuilds](const QString& name) {
        for (const auto& r : rebuilds)
            if (sameName(r.field, name)) return true;
        return false;
    };
}

platform::dao::FieldSpec textSpec(const QString& name, bool allowZeroLength) {
    platform::dao::FieldSpec fieldDef;
    fieldDef.name = name;
    fieldDef.type = platform::dao::dbText;
    fieldDef.allowZeroLength = allowZeroLength;
    return fieldDef;
}

} // namespace

void setAllowZeroLength(platform::dao::TableDef& td, const QString& field) {
    td.SetAllowZeroLength(field, true);
}

void removeZeroLengthConstraintsFromDatabase(platform::dao::Database& db) {
    FS_SUB("removeZeroLengthConstraintsFromDatabase");
    for (auto td : db.TableDefs()) {
        if (td.Name().left(4) == QLatin1String("MSys")) continue;
        for (const auto& f : td.Fields())
            if (isTextType(f.type) && !f.allowZeroLength) setAllowZeroLength(td, f.name);
    }
}

void convertKeyValueLongFieldsToText(platform::dao::TableDef td) {
    FS_SUB_ARGS("convertKeyValueLongFieldsToText", td.Name());
    QList<FieldRebuild> rebuilds;
    for (const char* name : {"KeyValue1", "KeyValue2", "KeyValue3"}) {
        const platform::dao::FieldInfo f = td.field(QString::fromLatin1(name)); // every one must be there
        if (f.type != platform::dao::dbLong) continue;
        // Null stays Null, so a unique index over the field can be put back; it reads as the empty text.
        rebuilds << FieldRebuild{f.name, textSpec(QStringLiteral("Temp") + f.name, true),
                                 asText(ident(f.name))};
    }
    rebuildFields(td, rebuilds,
                  [](const QString& name) { return sameName(name.left(8), QStringLiteral("KeyValue")); });
}

void DeleteIndex(platform::dao::TableDef td, const QString& fieldname, bool limitNameSize, int nameSize) {
    FS_SUB_ARGS("DeleteIndex", td.Name() + QStringLiteral(", ") + fieldname);
    const auto matches = [&](const QString& name) {
        return sameName(limitNameSize ? name.left(nameSize) : name, fieldname);
    };
    for (;;) {
        const QList<platform::dao::IndexInfo> hits = indexesOver(td, matches);
        if (hits.isEmpty()) return;
        td.DeleteIndex(hits.first().name);
    }
}

void removeTextFieldLengthRestrictions(platform::dao::TableDef td) {
    FS_SUB_ARGS("removeTextFieldLengthRestrictions", td.Name());
    QList<FieldRebuild> rebuilds;
    for (const auto& f : td.Fields()) {
        if (f.type != platform::dao::dbText) continue;
        // Null is kept as Null rather than turned into the empty text: several rows without a value
        // must still fit a unique index over the field.
        rebuilds << FieldRebuild{f.name, textSpec(QStringLiteral("Temp") + f.name, true), ident(f.name)};
    }
    rebuildFields(td, rebuilds, oneOf(rebuilds));
}

void convertIntegerFieldToLong(platform::dao::TableDef td, const QString& integerFieldName) {
    FS_SUB_ARGS("convertIntegerFieldToLong", td.Name() + QStringLiteral(", ") + integerFieldName);
    const platform::dao::FieldInfo f = td.field(integerFieldName);
    platform::dao::FieldSpec fieldDef;
    fieldDef.name = QStringLiteral("Temp") + f.name;
    fieldDef.type = platform::dao::dbLong;
    const QList<FieldRebuild> rebuilds{
        {f.name, fieldDef, QStringLiteral("COALESCE(CAST(%1 AS INTEGER), 0)").arg(ident(f.name))}};
    rebuildFields(td, rebuilds, oneOf(rebuilds));
}

int16_t dbuChangeRegisterNumberFieldsToText(const QString& dbName) {
    FS_FUNC_ARGS("dbuChangeRegisterNumberFieldsToText", dbName);
    return trapped([] {
        for (const auto& td : working().TableDefs()) {
            if (td.isSystem() || !fieldNamed(td, kRegisterNumber)) continue;
            if (isTextType(td.field(kRegisterNumber).type)) continue;
            const QString column = ident(kRegisterNumber);
            const qint64 tooLong = working()
                                       .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE length(%2) > 6")
                                                   .arg(ident(td.Name()), asText(column)))
                                       .toLongLong();
            if (tooLong > 0)
                notes::add(
                    QStringLiteral("Maint: %1 register number(s) of more than six digits kept whole in %2")
                        .arg(tooLong)
                        .arg(td.Name()));
            const QString value =
                QStringLiteral("CASE WHEN %1 IS NULL THEN '000000' WHEN length(%2) < 6 THEN "
                               "substr('000000' || %2, -6) ELSE %2 END")
                    .arg(column, asText(column));
            const QList<FieldRebuild> rebuilds{
                {kRegisterNumber, textSpec(QStringLiteral("TempRegisterNumber"), false), value}};
            rebuildFields(td, rebuilds, oneOf(rebuilds));
        }
    });
}

int padPluNumbersTo14(const QString& table, const QString& field) {
    const QString t = ident(table);
    const QString f = ident(field);
    // Every PLU number shorter than 14 digits is padded, the empty text to fourteen zeros; a menu
    // link keeps its "FC" in front of a 12-digit number.
    int changed = working().Execute(QStringLiteral("UPDATE %1 SET %2 = substr('00000000000000' || %2, -14) "
                                                   "WHERE %2 IS NOT NULL AND length(%2) < 14 AND "
                                                   "%2 NOT GLOB '*[^0-9]*'")
                                        .arg(t, f));
    changed +=
        working().Execute(QStringLiteral("UPDATE %1 SET %2 = 'FC' || substr('000000000000' || substr(%2, 3), "
                                         "-12) WHERE %2 GLOB 'FC[0-9]*' AND length(%2) < 14 AND "
                                         "substr(%2, 3) NOT GLOB '*[^0-9]*'")
                              .arg(t, f));
    return changed;
}

int16_t AddLeadingZerosToPluNumbers(const QString& table_Name, const QString& field_Name) {
    FS_FUNC_ARGS("AddLeadingZerosToPluNumbers", table_Name + QStringLiteral(", ") + field_Name);
    return trapped([&] { padPluNumbersTo14(table_Name, field_Name); });
}

void convertFieldToText(platform::dao::TableDef td, const QString& field) {
    const platform::dao::FieldInfo f = td.field(field);
    if (isTextType(f.type)) return;
    const QList<FieldRebuild> rebuilds{
        {f.name, textSpec(QStringLiteral("Temp") + f.name, true), asText(ident(f.name))}};
    rebuildFields(td, rebuilds, oneOf(rebuilds));
}

} // namespace database::upgrade
