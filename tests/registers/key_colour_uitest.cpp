// The key colour palette against the shipped colour table, and a colour box painted by it.
#include "registers_helpers.h"

#include "registers/KeyColours.h"
#include "registers/QtKeyColour.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace registers;

namespace {

// The shipped table keeps the engine's colour values (0x00BBGGRR, written "&H...").
uint32_t rgbOfEngineValue(const QString& hex) {
    // The first two characters, "&H", are dropped before parsing; text that is not hex gives 0, so
    // it would be compared as black.
    const uint32_t bgr = hex.mid(2).toUInt(nullptr, 16);
    // Swaps the outer bytes and leaves green in place: 0x00004080 has red 0x80, green 0x40 and
    // blue 0x00, and comes out as 0x804000.
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

TEST(KeyColours, PaletteMatchesTheShippedColourTable) {
    regtest::ShippedDatabase shipped;
    platform::dao::Recordset rs = shipped.db().OpenRecordset(QStringLiteral("SELECT * FROM KeyColours5800"));
    int rows = 0;
    for (; !rs.eof(); rs.MoveNext(), ++rows) {
        const int number = rs.value(QStringLiteral("KeyColourValueDec")).toInt();
        SCOPED_TRACE(rs.value(QStringLiteral("KeyColour")).toString().toStdString());
        EXPECT_EQ(keyColourRgb(number),
                  rgbOfEngineValue(rs.value(QStringLiteral("KeyColourValueHex")).toString()));
    }
    // Without the count, a table that came back empty would pass with nothing compared.
    EXPECT_EQ(rows, 16);
    // Numbers just outside 1 to 16 give black.
    for (int outside : {-1, 0, 17})
        EXPECT_EQ(keyColourRgb(outside), 0x000000u) << outside;
}

TEST(KeyColours, GetKeyColourPaintsTheBoxAndRaisesTheIndex) {
    struct Case {
        int16_t listPosition;
        QColor colour;
    };
    const Case cases[] = {
        {0, QColor(0x00, 0x00, 0xFF)},  // Blue
        {5, QColor(0x80, 0x40, 0x00)},  // Brown
        {14, QColor(0xFF, 0xFF, 0xFF)}, // White
        {15, QColor(0x00, 0x00, 0x00)}, // Black
        {-1, QColor(0x00, 0x00, 0x00)}, // nothing selected
        {16, QColor(0x00, 0x00, 0x00)}, // past the list
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.listPosition);
        QComboBox box;
        // A copy, because GetKeyColour changes its argument: position 0 comes back as number 1,
        // and the -1 of an empty selection as 0.
        int16_t index = k.listPosition;
        GetKeyColour(&box, index);
        EXPECT_EQ(index, k.listPosition + 1);
        EXPECT_EQ(box.palette().color(QPalette::Button), k.colour);
        EXPECT_EQ(box.palette().color(QPalette::Base), k.colour);
        // The text roles take the background's colour too, so the words do not stand out from it.
        EXPECT_EQ(box.palette().color(QPalette::ButtonText), k.colour);
        EXPECT_EQ(box.palette().color(QPalette::Text), k.colour);
    }
}

} // namespace
