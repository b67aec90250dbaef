/*
 * Translates typed characters into a register model's key codes, names stored codes, and reads and
 * writes the 25 steps of an auto key in tblAutoKey. The same key has different codes on different
 * models, so the typed character is always resolved together with the register type. An unused
 * step holds the INHIBIT code, and closeGaps moves such steps to the end. No state is kept between
 * calls: each database function finds its rows by register number, and by key number where one key
 * is meant.
 */
#include "editors/keys/AutoKeys.h"

#include "base/FailSafe.h"
#include "database/Session.h"
#include "editors/keys/KeyFunctions.h"
#include "runstate/ModelGroups.h"

namespace keys {

namespace {

// A model without a known family gives an empty optional, which compares unequal, so it is treated
// like the larger models.
bool isLz107OrMc160(int regtype) {
    return keyFamilyOf(regtype) == KeyFamily::Lz107Mc160;
}

// Two models are tested by type first because they share code 262 under different captions. The
// rest go by family: 2561 for TwoByte, 1537 for others, and none when the family is unknown.
std::optional<Keystroke> tlCash(int regtype) {
    if (regtype == comms::lzC107) return Keystroke{QStringLiteral("TL / NS"), 262};
    if (regtype == comms::mcB160) return Keystroke{QStringLiteral("NS / CA/AT"), 262};
    const std::optional<KeyFamily> family = keyFamilyOf(regtype);
    if (!family) return std::nullopt;
    return Keystroke{QStringLiteral("TL/CASH"), *family == KeyFamily::TwoByte ? 2561 : 1537};
}

// The names come out in step order, which lets autoKeyCodes read by position: value 0 is SKSN1 and
// value 24 is SKSN25.
QString sksnColumns() {
    QStringList names;
    for (int i = 1; i <= kAutoKeySteps; ++i)
        names << QStringLiteral("SKSN%1").arg(i);
    return names.join(QStringLiteral(", "));
}

} // namespace

// The digit codes are calculated. For 3 the small models get 3 * 256 + 1 = 769 and the others 256
// + 3 = 259; 0 gives 1 and 256.
std::optional<Keystroke> quickEditKey(QChar typed, int regtype) {
    const bool small = isLz107OrMc160(regtype);
    const QChar c = typed.toUpper();
    // isDigit also accepts digits of other scripts. The limit of 128 keeps to 0 to 9, and the
    // others end in the default case with no keystroke.
    if (c.isDigit() && c.unicode() < 128) {
        const int d = c.digitValue();
        const QString caption = QString::number(d) + QStringLiteral("     KEY");
        if (small) return Keystroke{caption, d == 0 ? 1 : d * 256 + 1};
        return Keystroke{caption, 256 + d};
    }
    switch (c.unicode()) {
    case '.':
        return Keystroke{QStringLiteral("DEC POINT"), small ? 3 : 512};
    case 'X':
        return Keystroke{QStringLiteral("X"), small ? 4 : 1024};
    case 'S':
        return Keystroke{small ? QStringLiteral("SUB-TOTAL / #") : QStringLiteral("SUB TOTAL"),
                         small ? 5 : 1280};
    case 'Z':
        return Keystroke{QStringLiteral("00"), small ? 2561 : 266};
    case 'I':
        return Keystroke{QStringLiteral("INHIBIT"), kInhibitCode};
    case 'T':
        return tlCash(regtype);
    default:
        return std::nullopt;
    }
}

// Works in place in one pass. With A, INHIBIT, B the A stays, B moves to step 2 and step 3 becomes
// INHIBIT. The write position never passes the read position, so no unread step is overwritten.
void closeGaps(KeySequence& keys) {
    int kept = 0;
    for (int j = 0; j < kAutoKeySteps; ++j) {
        if (keys[j].code == kInhibitCode) continue;
        // A keystroke already in its place must be left alone; without this test it would be
        // copied onto itself and then replaced by INHIBIT.
        if (j != kept) {
            keys[kept] = keys[j];
            keys[j] = Keystroke{QStringLiteral("INHIBIT"), kInhibitCode};
        }
        ++kept;
    }
}

QHash<int32_t, QString> keyNames(const QString& table) {
    QHash<int32_t, QString> names;
    // If two entries have the same value, the later one's name stays.
    for (const KeyFunctionEntry& e : keyFunctions(table))
        names.insert(e.keyValue, e.keyFunction);
    return names;
}

QString captionOf(const QHash<int32_t, QString>& names, int32_t code) {
    const auto it = names.constFind(code);
    if (it != names.constEnd()) return *it;
    // Code 300 becomes "0x012C". The unsigned cast keeps a negative code from being written with a
    // minus sign.
    return QStringLiteral("0x") +
           QString::number(uint32_t(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QList<int> autoKeyNumbers(const QString& reg) {
    FS_FUNC_ARGS("autoKeyNumbers", reg);
    QList<int> out;
    for (dao::Recordset rs = database::dbWorking.OpenRecordset(
             QStringLiteral("SELECT KeyNumber FROM tblAutoKey WHERE RegisterNumber = ? ORDER BY KeyNumber"),
             {reg});
         !rs.eof(); rs.MoveNext())
        out << rs.value(0).toInt();
    return out;
}

std::optional<KeyCodes> autoKeyCodes(const QString& reg, int keyNumber) {
    FS_FUNC_ARGS("autoKeyCodes", reg + QStringLiteral(", ") + QString::number(keyNumber));
    dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT ") + sksnColumns() +
            QStringLiteral(" FROM tblAutoKey WHERE RegisterNumber = ? AND KeyNumber = ?"),
        {reg, keyNumber});
    // An absent row is told apart from a row whose codes are all 0.
    if (rs.eof()) return std::nullopt;
    KeyCodes codes{};
    for (int i = 0; i < kAutoKeySteps; ++i)
        codes[i] = rs.value(i).toInt();
    return codes;
}

bool writeAutoKeyCodes(const QString& reg, int keyNumber, const KeyCodes& codes) {
    FS_FUNC_ARGS("writeAutoKeyCodes", reg + QStringLiteral(", ") + QString::number(keyNumber));
    QStringList sets;
    dao::Params params;
    for (int i = 0; i < kAutoKeySteps; ++i) {
        sets << QStringLiteral("SKSN%1 = ?").arg(i + 1);
        params << codes[i];
    }
    // The parameters must follow the question marks: 25 codes first, then the register and the key
    // number.
    params << reg << keyNumber;
    // An UPDATE does not create a row, so a missing auto key changes 0 rows and gives false.
    return database::dbWorking.Execute(QStringLiteral("UPDATE tblAutoKey SET ") +
                                           sets.join(QStringLiteral(", ")) +
                                           QStringLiteral(" WHERE RegisterNumber = ? AND KeyNumber = ?"),
                                       params) > 0;
}

} // namespace keys
