#include "database/upgrade/Conversions.h"

#include "base/FailSafe.h"
#include "database/upgrade/UpgradeSupport.h"

#include <QList>

#include <functional>

namespace database::upgrade {

namespace {

const QString kRegisterNumber = QStringLiteral("RegisterNumber");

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

platform::dao::FieldSpec textSpec(const QString& name, bool allowZeroLength) {
    platform::dao::FieldSpec fieldDef;
    fieldDef.name = name;
    fieldDef.type = platform::dao::dbText;
    fieldDef.allowZeroLength = allowZeroLength;
    return fieldDef;
}

// The shared rebuild: each field takes its new definition and the value of its expression over the
// old one and moves to the end of the table, all in one rewrite of the rows; its indexes stay.
void rebuildFields(platform::dao::TableDef td, const QList<platform::dao::FieldMove>& rebuilds) {
    if (rebuilds.isEmpty()) return;
    platform::dao::FieldChanges changes;
    changes.moveToEnd = rebuilds;
    td.RewriteRows(changes);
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
    QList<platform::dao::FieldMove> rebuilds;
    for (const char* name : {"KeyValue1", "KeyValue2", "KeyValue3"}) {
        const platform::dao::FieldInfo f = td.field(QString::fromLatin1(name)); // every one must be there
        if (f.type != platform::dao::dbLong) continue;
        // Null stays Null; it reads as the empty text.
        rebuilds << platform::dao::FieldMove{f.name, textSpec(f.name, true), asText(ident(f.name))};
    }
    if (rebuilds.isEmpty()) return;
    DeleteIndex(td, QStringLiteral("KeyValue"), true, 8);
    rebuildFields(td, rebuilds);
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

platform::dao::FieldMove textFieldFreedOfItsLength(const QString& field) {
    // Null is kept as Null rather than turned into the empty text: several rows without a value must
    // still fit a unique index over the field.
    return {field, textSpec(field, true), ident(field)};
}

void removeTextFieldLengthRestrictions(platform::dao::TableDef td) {
    FS_SUB_ARGS("removeTextFieldLengthRestrictions", td.Name());
    QList<platform::dao::FieldMove> rebuilds;
    for (const auto& f : td.Fields())
        if (f.type == platform::dao::dbText) rebuilds << textFieldFreedOfItsLength(f.name);
    rebuildFields(td, rebuilds);
}

void convertIntegerFieldToLong(platform::dao::TableDef td, const QString& integerFieldName) {
    FS_SUB_ARGS("convertIntegerFieldToLong", td.Name() + QStringLiteral(", ") + integerFieldName);
    const platform::dao::FieldInfo f = td.field(integerFieldName);
    platform::dao::FieldSpec fieldDef;
    fieldDef.name = f.name;
    fieldDef.type = platform::dao::dbLong;
    rebuildFields(
        td, {{f.name, fieldDef, QStringLiteral("COALESCE(CAST(%1 AS INTEGER), 0)").arg(ident(f.name))}});
}

// Every index of the table but the one named PrimaryKey goes, and is not made again.
void deleteIndexesButPrimaryKey(platform::dao::TableDef& td) {
    for (const auto& ix : td.Indexes())
        if (ix.name != QLatin1String("PrimaryKey")) td.DeleteIndex(ix.name);
}

int16_t dbuChangeRegisterNumberFieldsToText(const QString& dbName) {
    FS_FUNC_ARGS("dbuChangeRegisterNumberFieldsToText", dbName);
    return trapped([] {
        for (auto td : working().TableDefs()) {
            if (td.isSystem() || !fieldNamed(td, kRegisterNumber)) continue;
            if (isTextType(td.field(kRegisterNumber).type)) continue;
            deleteIndexesButPrimaryKey(td);
            const QString number = asText(ident(kRegisterNumber));
            // A register number has six digits: the program finds a register by the last six of its number.
            const qint64 cut = working()
                                   .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE length(%2) > 6")
                                               .arg(ident(td.Name()), number))
                                   .toLongLong();
            if (cut > 0)
                notes::add(QStringLiteral("Maint: %1 register number(s) of more than six digits cut to their "
                                          "last six in %2")
                               .arg(cut)
                               .arg(td.Name()));
            const QString value = QStringLiteral("substr('000000' || COALESCE(%1, ''), -6)").arg(number);
            rebuildFields(td, {{kRegisterNumber, textSpec(kRegisterNumber, false), value}});
        }
    });
}

int padPluNumbersTo14(const QString& table, const QString& field) {
    const QString t = ident(table);
    const QString f = ident(field);
    // A menu link is "FC" and the menu number, which the 14-digit menu codes write with 12 digits: padded
    // in front of its "FC" like a PLU number, the link would name no menu at all.
    const QString menuLink =
        QStringLiteral("%1 GLOB 'FC[0-9]*' AND substr(%1, 3) NOT GLOB '*[^0-9]*'").arg(f);
    int changed = working().Execute(QStringLiteral("UPDATE %1 SET %2 = 'FC' || substr('000000000000' || "
                                                   "substr(%2, 3), -12) WHERE %3 AND length(%2) < 14")
                                        .arg(t, f, menuLink));
    // A number of up to six characters becomes fourteen digits, the empty text fourteen zeros; longer
    // ones and Null stay as they are.
    changed +=
        working().Execute(QStringLiteral("UPDATE %1 SET %2 = substr('00000000000000' || %2, -14) WHERE "
                                         "length(%2) <= 6 AND NOT (%3)")
                              .arg(t, f, menuLink));
    return changed;
}

int16_t AddLeadingZerosToPluNumbers(const QString& table_Name, const QString& field_Name) {
    FS_FUNC_ARGS("AddLeadingZerosToPluNumbers", table_Name + QStringLiteral(", ") + field_Name);
    return trapped([&] { padPluNumbersTo14(table_Name, field_Name); });
}

void convertFieldToText(platform::dao::TableDef td, const QString& field) {
    const platform::dao::FieldInfo f = td.field(field);
    if (isTextType(f.type)) return;
    rebuildFields(td, {{f.name, textSpec(f.name, true), asText(ident(f.name))}});
}

} // namespace database::upgrade
