// Texts of import files converted to the declared type of their field, and stored values as export texts.
#include "datafiles/ImportValues.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace datafiles;

namespace {

// Runs convertForField and exportText over tables of cases while German is the default locale.
// field() supplies the column description a conversion needs, with only name, type and size set.
// On the import side a row passes when the reported problem, the presence of a value and the value
// itself agree with the table; on the export side only the text is compared. The fixture sets the
// locale before each test and puts C in its place afterwards.
platform::dao::FieldInfo field(platform::dao::DataType type, int size = 0) {
    platform::dao::FieldInfo f;
    f.name = QStringLiteral("F");
    f.type = type;
    f.size = size;
    return f;
}

// Numbers are read and written in the C locale whatever the user's locale is.
class GermanLocale : public ::testing::Test {
protected:
    // German takes the comma as decimal sign, so code that went through the default QLocale would
    // read "1,5" as 1.5 and write 1.5 as "1,5". The tables expect NotANumber and "1.5" instead.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST_F(GermanLocale, ConvertsEachTextToItsFieldType) {
    struct Case {
        platform::dao::DataType type;
        int size;
        const char* text;
        QVariant stored; // invalid: Null
        ValueProblem problem;
    };
    // Stands for two outcomes that only the problem tells apart: Null with None, as for an empty
    // integer text, or a refused text.
    const QVariant null;
    // Limits come in pairs: 32767 fits dbInteger and 32768 does not. Size 0 sets no length limit
    // on text, while size 5 takes "abcde" and refuses "abcdef" rather than cutting it. Empty text
    // gives 0 for dbBoolean but Null for dbInteger.
    const Case cases[] = {
        {platform::dao::dbInteger, 0, "", null, ValueProblem::None},
        {platform::dao::dbInteger, 0, " 12 ", qlonglong(12), ValueProblem::None},
        {platform::dao::dbInteger, 0, "12.5", qlonglong(12), ValueProblem::None}, // halves to even
        {platform::dao::dbInteger, 0, "13.5", qlonglong(14), ValueProblem::None},
        {platform::dao::dbInteger, 0, "-32768", qlonglong(-32768), ValueProblem::None},
        {platform::dao::dbInteger, 0, "32767", qlonglong(32767), ValueProblem::None},
        {platform::dao::dbInteger, 0, "32768", null, ValueProblem::OutOfRange},
        {platform::dao::dbInteger, 0, "1e2", qlonglong(100), ValueProblem::None},
        {platform::dao::dbInteger, 0, "1,5", null, ValueProblem::NotANumber},
        {platform::dao::dbInteger, 0, "abc", null, ValueProblem::NotANumber},
        {platform::dao::dbInteger, 0, "+7", qlonglong(7), ValueProblem::None},
        {platform::dao::dbInteger, 0, "inf", null, ValueProblem::NotANumber},
        {platform::dao::dbByte, 0, "255", qlonglong(255), ValueProblem::None},
        {platform::dao::dbByte, 0, "256", null, ValueProblem::OutOfRange},
        {platform::dao::dbLong, 0, "2147483647", qlonglong(2147483647), ValueProblem::None},
        {platform::dao::dbLong, 0, "2147483648", null, ValueProblem::OutOfRange},
        {platform::dao::dbCurrency, 0, "1.23456", 1.2346, ValueProblem::None},
        {platform::dao::dbCurrency, 0, "-0.5", -0.5, ValueProblem::None},
        {platform::dao::dbCurrency, 0, "1,000", null, ValueProblem::NotANumber},
        {platform::dao::dbCurrency, 0, "1e16", null, ValueProblem::OutOfRange},
        {platform::dao::dbBoolean, 0, "", qlonglong(0), ValueProblem::None},
        {platform::dao::dbBoolean, 0, "True", qlonglong(-1), ValueProblem::None},
        {platform::dao::dbBoolean, 0, "false", qlonglong(0), ValueProblem::None},
        {platform::dao::dbBoolean, 0, "Yes", qlonglong(-1), ValueProblem::None},
        {platform::dao::dbBoolean, 0, "2", qlonglong(-1), ValueProblem::None},
        {platform::dao::dbBoolean, 0, "0", qlonglong(0), ValueProblem::None},
        {platform::dao::dbBoolean, 0, "maybe", null, ValueProblem::NotYesNo},
        {platform::dao::dbText, 5, "abcde", QStringLiteral("abcde"), ValueProblem::None},
        {platform::dao::dbText, 5, "abcdef", null, ValueProblem::TooLong},
        {platform::dao::dbText, 0, " kept ", QStringLiteral(" kept "), ValueProblem::None},
        {platform::dao::dbMemo, 0, "any", QStringLiteral("any"), ValueProblem::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.type).arg(QLatin1String(c.text)).toStdString());
        const FieldValue v = convertForField(QString::fromLatin1(c.text), field(c.type, c.size));
        EXPECT_EQ(v.problem, c.problem);
        // Checked on its own because the value comparison below is skipped for Null rows; a
        // refused text that still carried a value would otherwise pass.
        EXPECT_EQ(v.value.isValid(), c.stored.isValid());
        // Rounding 1.23456 to four decimals may miss the literal 1.2346 in the last bits, so
        // doubles are compared with a small tolerance.
        if (c.stored.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(v.value.toDouble(), c.stored.toDouble());
        } else if (c.stored.isValid()) {
            EXPECT_EQ(v.value, c.stored);
        }
    }
}

TEST_F(GermanLocale, WritesStoredValuesInPlainCLocaleText) {
    struct Case {
        QVariant stored;
        platform::dao::DataType type;
        const char* text;
    };
    // The sum 0.1 + 0.2 is 0.30000000000000004 as a double, so the text has to be rounded to give
    // "0.3". Small numbers must come out without an exponent and minus zero without its sign. A
    // Null dbBoolean gives empty text, not "False".
    const Case cases[] = {
        {QVariant(), platform::dao::dbText, ""},
        {QVariant(), platform::dao::dbBoolean, ""},
        {qlonglong(-1), platform::dao::dbBoolean, "True"},
        {qlonglong(0), platform::dao::dbBoolean, "False"},
        {qlonglong(-12), platform::dao::dbInteger, "-12"},
        {2.0, platform::dao::dbCurrency, "2"},
        {1.5, platform::dao::dbCurrency, "1.5"},
        {0.1 + 0.2, platform::dao::dbCurrency, "0.3"},
        {1234567.125, platform::dao::dbCurrency, "1234567.125"},
        {0.000012, platform::dao::dbDouble, "0.000012"},
        {-0.0, platform::dao::dbDouble, "0"},
        {QStringLiteral("as stored"), platform::dao::dbText, "as stored"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exportText(c.stored, c.type), QString::fromLatin1(c.text)) << c.text;
}
