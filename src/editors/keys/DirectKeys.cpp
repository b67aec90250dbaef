/*
 * Reads a register's preset direct keys, turns their level codes into grid text, builds codes from
 * what is typed, and writes the changed ones back. levelCode and kindOfCode are two halves of one
 * format: the prefix the first puts on is the one the second reads, and levelCell picks its text
 * by it. The width from levelCodeWidth is what levelCode and checkLevelEntry expect as w.
 */
#include "editors/keys/DirectKeys.h"

#include "base/FailSafe.h"
#include "database/Session.h"

namespace editors::keys {

QList<DirectKeyEntry> loadPresetDirectKeys(const QString& reg, int levels) {
    FS_FUNC_ARGS("loadPresetDirectKeys", reg);
    QString columns;
    for (int j = 1; j <= kDirectKeyLevels; ++j)
        columns += QStringLiteral(", d.CodeLevel%1").arg(j);
    QList<DirectKeyEntry> out;
    // The inner join gives one row per pair: a direct key on two free keys comes twice, one on no
    // free key not at all.
    for (platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
             QStringLiteral("SELECT d.KeyNumber, f.KeyNumber, d.IsPreset") + columns +
                 QStringLiteral(
                     " FROM DirectKey AS d JOIN FreeKey AS f ON f.RegisterNumber = d.RegisterNumber "
                     "AND f.KeyValue = d.KeyNumber WHERE d.RegisterNumber = ? AND d.IsPreset <> 0 "
                     "ORDER BY d.KeyNumber, f.KeyNumber"),
             {reg});
         !rs.eof(); rs.MoveNext()) {
        DirectKeyEntry e;
        e.keyNumber = int16_t(rs.value(0).toInt());
        e.freeKeyNumber = int16_t(rs.value(1).toInt());
        e.isPreset = platform::dao::isYes(rs.value(2));
        // Three fixed columns come first, so level j sits at index 2 + j (level 1 at 3, level 10
        // at 12). Levels above `levels` stay empty although the query fetches them.
        for (int j = 1; j <= levels && j <= kDirectKeyLevels; ++j)
            e.codeLevel[j] = rs.value(2 + j).toString();
        out << e;
    }
    return out;
}

QString levelCell(const QString& code) {
    switch (kindOfCode(code)) {
    case LevelKind::Inhibit:
        return QStringLiteral("Inh.");
    case LevelKind::Dept:
        return code.right(2);
    default:
        return code;
    }
}

// An empty code, as loaded from a Null level, falls through to Plu, so levelCell shows it as an
// empty cell.
LevelKind kindOfCode(const QString& code) {
    if (code.startsWith(QLatin1String("FF"))) return LevelKind::Inhibit;
    if (code.startsWith(QLatin1String("FE"))) return LevelKind::Dept;
    return LevelKind::Plu;
}

std::optional<int> levelCodeWidth(int16_t labelSize) {
    const int w = 2 * labelSize;
    // Sizes 1 to 7 pass, giving 2 to 14; zero, negative and larger sizes give no width.
    if (w < 2 || w > 14) return std::nullopt;
    return w;
}

QString levelCode(LevelKind kind, const QString& box, int w) {
    const auto filled = [&box](int width) {
        // Pads on the left, then keeps the rightmost characters, so the result has exactly `width`
        // of them: "12" at 4 becomes "0012", "12345" becomes "2345".
        return box.rightJustified(width, QLatin1Char('0')).right(width);
    };
    switch (kind) {
    case LevelKind::Inhibit:
        return QStringLiteral("FF") + QString(w - 2, QLatin1Char('0'));
    case LevelKind::Dept:
        return QStringLiteral("FE") + filled(w - 2);
    case LevelKind::Plu:
        return filled(w);
    default:
        return {};
    }
}

LevelCheck checkLevelEntry(const QString& text, LevelKind kind, int w) {
    if (text.isEmpty()) return {true, {}, text};
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {false, QStringLiteral("Value must be blank or contain only digits"), {}};
    QString digits = text;
    // Leading zeros don't count towards the length, and the last digit stays: "007" becomes "7",
    // "000" becomes "0". With w = 4 a PLU "007" is then shown as "0007".
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    const int width = kind == LevelKind::Dept ? 2 : w;
    if (kind == LevelKind::Plu || kind == LevelKind::Dept) {
        // The largest value is `width` nines, so a value fits exactly when it has at most `width` digits.
        if (digits.size() > width)
            return {false,
                    QStringLiteral("Value must be greater than 0 and less than ") + QStringLiteral("1") +
                        QString(width, QLatin1Char('0')),
                    {}};
        return {true, {}, digits.rightJustified(width, QLatin1Char('0'))};
    }
    return {true, {}, text};
}

bool writeDirectKeyLevels(const QString& reg, int16_t keyNumber,
                          const std::array<std::optional<QString>, kDirectKeyLevels + 1>& codes) {
    FS_FUNC_ARGS("writeDirectKeyLevels", reg + QStringLiteral(", ") + QString::number(keyNumber));
    QStringList sets;
    platform::dao::Params params;
    for (int j = 1; j <= kDirectKeyLevels; ++j) {
        if (!codes[j]) continue;
        // Clauses and parameters grow in step, so each placeholder meets its own code; the two key
        // values follow for the WHERE. Element 0 of `codes` is not read.
        sets << QStringLiteral("CodeLevel%1 = ?").arg(j);
        params << *codes[j];
    }
    const bool exists =
        !database::dbWorking
             .scalar(QStringLiteral("SELECT 1 FROM DirectKey WHERE RegisterNumber = ? AND KeyNumber = ?"),
                     {reg, keyNumber})
             .isNull();
    // With no level to write, an UPDATE would have an empty SET list, so only the row's existence
    // is reported.
    if (!exists || sets.isEmpty()) return exists;
    params << reg << keyNumber;
    database::dbWorking.Execute(QStringLiteral("UPDATE DirectKey SET ") + sets.join(QStringLiteral(", ")) +
                                    QStringLiteral(" WHERE RegisterNumber = ? AND KeyNumber = ?"),
                                params);
    return true;
}

} // namespace editors::keys
