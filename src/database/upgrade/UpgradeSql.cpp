/*
 * Builds the SQL text and the fixed starting rows that the schema upgrade runs; nothing here opens
 * or changes a database. The create functions return one statement each, and the row functions
 * return an insert statement together with the values for its placeholders. Those inserts name no
 * columns, so the order of columns in a create statement and the order of values in its rows must
 * be changed together. The last function builds a query that lists menus and products side by
 * side.
 */
#include "database/upgrade/UpgradeSql.h"

#include <QStringList>

namespace database::upgrade::sql {

namespace {

// The suffix carries its own space where one is needed: CodeLevel from 1 to 3 with " TEXT" gives
// "CodeLevel1 TEXT, CodeLevel2 TEXT, CodeLevel3 TEXT", while "Size INTEGER" joins straight on to
// the number. There is no comma at either end, so the caller adds those around it.
QString numbered(const QString& base, int from, int to, const QString& suffixAndType) {
    QStringList cols;
    for (int i = from; i <= to; ++i)
        cols << base + QString::number(i) + suffixAndType;
    return cols.join(QStringLiteral(", "));
}

// For 3 this gives "?, ?, ?". The number must equal the count of values in each row bound to the
// statement.
QString placeholders(int n) {
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

} // namespace

QString createMyobInvoice() {
    return QStringLiteral(
        "Create table MYOBInvoice (UserCode TEXT, RegisterNumber LONG, SumOfSaleQty DOUBLE, "
        "SumOfSaleDlrs CURRENCY)");
}

// TransNumber is text here, the same type myobSalesTrans gives that field in a table it finds
// already there.
QString createMyobSalesTrans() {
    return QStringLiteral(
        "Create table tblMYOBsalesTRANS (RegisterNumber LONG, TransNumber TEXT, SaleQty DOUBLE, "
        "SaleDlrs CURRENCY)");
}

QString createMyobSalesPlu() {
    return QStringLiteral(
        "Create table tblMYOBsalesPLU (RegisterNumber LONG, ProductCode TEXT, SaleQty DOUBLE, "
        "SaleDlrs CURRENCY)");
}

// Six leading columns and F1Size to F15Size make 21, the number of values in each row of
// fds160Rows.
QString createFds160() {
    return QStringLiteral("Create table FDS160 (RegisterNumber LONG, RegType INTEGER, FileNumber INTEGER, "
                          "NumFields INTEGER, NumRecords INTEGER, LabelSize INTEGER, ") +
           numbered(QStringLiteral("F"), 1, 15, QStringLiteral("Size INTEGER")) + QStringLiteral(")");
}

// The five register tables of the touch-screen keyboard hold the register number as text and the time a
// row was retrieved, as their retrieval writes them.
QString createDirectKey5800() {
    // The constraint allows one row for each key position in a block of a register. RegType and
    // RowType are part of the layout, so the later steps that add them to older tables pass a new
    // one over.
    return QStringLiteral(
               "Create table DirectKey5800 (RegisterNumber TEXT, RegType INTEGER, BlockNumber INTEGER, "
               "KeyPosition INTEGER, RowType INTEGER, ") +
           numbered(QStringLiteral("CodeLevel"), 1, 10, QStringLiteral(" TEXT")) +
           QStringLiteral(", DateUpdated DATETIME, CONSTRAINT MyTableConstraint UNIQUE (RegisterNumber, "
                          "BlockNumber, KeyPosition))");
}

// The same Keye may occur again under another KeySize or KeyBoard of the same register, since all
// four columns together have to be unique.
QString createFreeKey5800() {
    return QStringLiteral(
        "Create table FreeKey5800 (RegisterNumber TEXT, RegType INTEGER, KeySize INTEGER, "
        "KeyBoard INTEGER, Keye INTEGER, Xpos INTEGER, Ypos INTEGER, Height INTEGER, "
        "Width INTEGER, DataHeight INTEGER, DataWidth INTEGER, SKSN LONG, AttributeIndex LONG, "
        "DateUpdated DATETIME, "
        "CONSTRAINT MyTableConstraint UNIQUE (RegisterNumber, KeySize, KeyBoard, Keye))");
}

QString createKeyAttribute5800() {
    return QStringLiteral("Create table KeyAttribute5800 (RegisterNumber TEXT, RegType INTEGER, "
                          "AttributeIndex LONG, Attribute INTEGER, Keyname TEXT, DateUpdated DATETIME, "
                          "CONSTRAINT MyTableConstraint UNIQUE (RegisterNumber, AttributeIndex))");
}

QString createKeyboardName5800() {
    return QStringLiteral(
        "Create table KeyboardName5800 (RegisterNumber TEXT, RegType INTEGER, KeyBoard INTEGER, "
        "Description TEXT, DateUpdated DATETIME, CONSTRAINT MyTableConstraint UNIQUE (RegisterNumber, "
        "KeyBoard))");
}

// Has no register number, so one set of colours serves all registers. The five columns are filled
// by position from keyColourRows.
QString createKeyColours5800() {
    return QStringLiteral("Create table KeyColours5800 (KeyColour TEXT, KeyColourValueDec INTEGER, "
                          "KeyColourValueHex STRING, KeyColourOrder INTEGER, Colour TEXT)");
}

QString createKeySize5800() {
    return QStringLiteral(
        "Create table KeySize5800 (RegisterNumber TEXT, RegType INTEGER, Address INTEGER, "
        "Data INTEGER, DateUpdated DATETIME, CONSTRAINT MyTableConstraint UNIQUE (RegisterNumber, Address))");
}

// CondoPluNum is text because the upgrade pads it with zeros in front, which a number column would
// lose.
QString createCondimentTables() {
    return QStringLiteral(
        "Create table CondimentTables (RegisterNumber LONG, RegType INTEGER, CondoTable INTEGER, "
        "CondoLink INTEGER, CondoDesc TEXT, CondoPluSeq INTEGER, CondoPluNum TEXT)");
}

// A menu takes one row per MenuPluSeq, with MenuDesc on each; menuPlusQuery reads only the row
// with sequence 1.
QString createPluMenuPreset() {
    return QStringLiteral(
        "Create table PluMenuPreset (RegisterNumber LONG, RegType INTEGER, MenuNumber INTEGER, "
        "MenuDesc TEXT, MenuPluSeq INTEGER, MenuPluNum TEXT)");
}

QString createProgramTypes() {
    return QStringLiteral("Create table tblProgramTypes (ProgramType INTEGER, ProgramDesc TEXT)");
}

QString createSrvParameter() {
    return QStringLiteral("Create table SRVParameter (RegisterNumber LONG, SRVjob INTEGER, SRVvalue TEXT, "
                          "RegType INTEGER)");
}

// The optional part brings its own comma and space, so the statement stays well formed when it is
// left out. With 890 and false the columns are RegType, KeyFunction and KeyValue in
// FreeKeyFunction890. The primary key allows one function per key value.
QString createFreeKeyFunction(int typeCode, bool withKeyGroups) {
    return QStringLiteral(
               "Create table FreeKeyFunction%1 (RegType INTEGER, KeyFunction TEXT, KeyValue LONG, %2"
               "CONSTRAINT MyFieldConstraint PRIMARY KEY (KeyValue))")
        .arg(typeCode)
        .arg(withKeyGroups ? QStringLiteral("SKG LONG, ") : QString());
}

// The name goes into the statement as it is given, without quoting, so the caller must pass one
// that can stand there.
QString createSkgTable(const QString& tableName) {
    return QStringLiteral("Create table %1 (TavikSmart YESNO, Description TEXT, SKGt TEXT, SKG LONG, "
                          "CONSTRAINT MyFieldConstraint PRIMARY KEY (SKG))")
        .arg(tableName);
}

// Only makes the table; the row with the version number has to be inserted separately.
QString createDatabaseVersion() {
    return QStringLiteral("Create table DatabaseVersion (DatabaseVersionNumber LONG)");
}

// No key is declared, so the table itself does not refuse a second row for the same register.
QString createRegisterParameters() {
    return QStringLiteral("Create table RegisterParameters (RegisterNumber TEXT, RegisterName TEXT, "
                          "RegisterPort INTEGER, RegisterBaudRate LONG, RegisterParity TEXT, "
                          "RegisterDataBits INTEGER, RegisterStopBits INTEGER, RegisterModemNumber TEXT, "
                          "RegisterModemHangup YESNO, RegType INTEGER, RegisterTicked YESNO, "
                          "RegisterKbdCopied YESNO, RegisterModified YESNO, RegisterLogoWidth TEXT, "
                          "RegisterCommsLog TEXT, RegisterCommsRetries TEXT, RegisterLocationNumber INTEGER, "
                          "RegisterModemTimeout INTEGER)");
}

QString createMyobParameters() {
    return QStringLiteral("Create table MyobParameters (PathToMYOB TEXT, MYOBcr TEXT, MYOBdr TEXT)");
}

// The primary key limits this to one row per register, unlike RegisterParameters.
QString createTcpConfig() {
    return QStringLiteral("Create table tblTcpConfig (RegisterNumber TEXT, GamingInterface TEXT, "
                          "GamingSystemID INTEGER, GamingMcrTrack INTEGER, GatewayAddress TEXT, "
                          "DNSServerAddress TEXT, Modemretries INTEGER, ModemTimeout INTEGER, "
                          "ModemHoldoff INTEGER, UseModem INTEGER, ISPPhoneNumber TEXT, ISPUserName TEXT, "
                          "ISPPassword TEXT, SMTPServer TEXT, EmailRecipient TEXT, GamingServerAddress TEXT, "
                          "GamingAccrueAcc INTEGER, GamingRedeemAcc INTEGER,GamingAccrueConv INTEGER,"
                          "GamingRedeemConv INTEGER,GamingConfig INTEGER,"
                          "CONSTRAINT MyFieldConstraint PRIMARY KEY (RegisterNumber))");
}

QString createLocationMaintenance() {
    return QStringLiteral("Create table tblLocationMaintenance (LocationNumber INTEGER, LocationName TEXT)");
}

// Both numbers are text, which keeps leading zeros, and no key is declared, so one PluNum can be
// linked to several EanNum values.
QString createLinkedBarcodes() {
    return QStringLiteral("Create table tblLinkedBarcodes (PluNum TEXT, EanNum TEXT, LocationNumber INTEGER, "
                          "DateUpdated TEXT)");
}

QString createLocationMaster() {
    return QStringLiteral("Create table LocationMaster (LocNum Integer, LocDesc TEXT, LocDatabaseName TEXT, "
                          "DateUpdated TEXT)");
}

FixedRows fds160Rows() {
    // FileNumber, NumRecords, LabelSize, then F1Size .. F15Size.
    static const int files[9][18] = {
        {1, 15, 1, 5, 0, 3, 16, 0, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0},
        {17, 500, 2, 2, 0, 3, 16, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0},
        {33, 0, 2, 0, 0, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0},
        {81, 0, 1, 2, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {82, 0, 2, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0},
        {97, 24, 1, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0},
        {113, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0},
        {160, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {164, 0, 2, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    FixedRows out;
    out.insertSql = QStringLiteral("INSERT INTO FDS160 VALUES (%1)").arg(placeholders(21));
    for (const auto& f : files) {
        // Puts the constants in their column places: register 0, type 160 and 15 fields for every
        // file. The first entry therefore begins 0, 160, 1, 15, 15, 1, where the second 15 is its
        // NumRecords, and its sizes follow from F1Size on.
        QVariantList row{0, 160, f[0], 15, f[1], f[2]};
        for (int i = 3; i < 18; ++i)
            row << f[i];
        out.rows.push_back(row);
    }
    return out;
}

FixedRows keyColourRows() {
    struct Colour {
        const char* name;
        int dec;
        // Kept as text with its &H prefix. Blue stands in the high byte and red in the low one:
        // BLUE is &HFF0000 and RED is &HFF.
        const char* hex;
    };
    static const Colour colours[16] = {
        {"LIGHT BLUE", 3, "&HFF8080"},
        {"BLUE", 1, "&HFF0000"},
        {"LIGHT GREEN", 10, "&H80FF80"},
        {"GREEN", 2, "&HFF00"},
        {"LIGHT RED", 12, "&H8080FF"},
        {"RED", 4, "&HFF"},
        {"LIGHT MAGENTA", 13, "&HFF80FF"},
        {"MAGENTA", 5, "&HFF00FF"},
        {"BROWN", 6, "&H4080"},
        {"LIGHT GREY", 7, "&HC0C0C0"},
        {"GREY", 8, "&H808080"},
        {"LIGHT CYAN", 11, "&HFFFF80"},
        {"CYAN", 9, "&HFFFF00"},
        {"YELLOW", 14, "&HFFFF"},
        {"WHITE", 15, "&HFFFFFF"},
        {"BLACK", 16, "&H0"},
    };
    FixedRows out;
    out.insertSql = QStringLiteral("INSERT INTO KeyColours5800 VALUES (%1)").arg(placeholders(5));
    // KeyColourOrder comes from the place in the list, counted from 1, and not from dec: LIGHT
    // BLUE gets order 1 with value 3. Moving an entry therefore changes its order.
    int order = 0;
    for (const auto& c : colours)
        out.rows.push_back(
            {QString::fromLatin1(c.name), c.dec, QString::fromLatin1(c.hex), ++order, QString()});
    return out;
}

FixedRows programTypeRows() {
    FixedRows out;
    out.insertSql = QStringLiteral("INSERT INTO tblProgramTypes VALUES (?, ?)");
    // The values combine like bits: 1 is open, 2 is preset, and 3 is both.
    out.rows = {{0, QStringLiteral("Inhibited")},
                {1, QStringLiteral("Open")},
                {2, QStringLiteral("Preset")},
                {3, QStringLiteral("Open & Preset")}};
    return out;
}

// Menus and products come out in the same five columns, so a caller can show them in one list.
// menuDigits is the least width of the number behind FC, and productDigits the least width of a
// numeric product code.
QString menuPlusQuery(int menuDigits, int productDigits) {
    // Format() of a number pads and never cuts; a code that is not a number is shown as it is.
    const QString n = QString::number(productDigits);
    const QString code = QStringLiteral("trim(tblPluRetail.Code)");
    // Leading zeros go first so that the width is judged by the digits that count. With
    // productDigits 6, 00000000000123 becomes 000123, and 1234567 is shown whole because it is
    // already longer.
    const QString digits = QStringLiteral("ltrim(") + code + QStringLiteral(", '0')");
    // The GLOB test alone would let an empty code through, as it holds no character other than a
    // digit; hence the separate test for ''. A code such as 12A falls to the last ELSE and is
    // returned untrimmed, and a code of zeros only comes out as productDigits zeros.
    const QString productCode =
        QStringLiteral("CASE WHEN tblPluRetail.Code IS NULL THEN NULL WHEN ") + code +
        QStringLiteral(" <> '' AND ") + code + QStringLiteral(" NOT GLOB '*[^0-9]*' THEN ") +
        QStringLiteral("(CASE WHEN length(") + digits + QStringLiteral(") >= ") + n +
        QStringLiteral(" THEN ") + digits + QStringLiteral(" ELSE substr('") +
        QString(productDigits, QLatin1Char('0')) + QStringLiteral("' || ") + digits + QStringLiteral(", -") +
        n + QStringLiteral(") END) ELSE tblPluRetail.Code END");
    // For menuDigits 3 this is '%03d', quotes included, so menu 7 is listed as FC007. MenuCode
    // below keeps its own fixed width of two, here 07.
    const QString menuFormat = QStringLiteral("'%0") + QString::number(menuDigits) + QStringLiteral("d'");
    // UNION also drops rows that are equal in all columns, so two products with the same shown
    // code and Description1 appear once. IsMenu tells the halves apart, -1 for a menu and 0 for a
    // product. A menu without a number gets the bare code FC and a Null MenuCode. Column names
    // come from the first SELECT, so Description1 is read as Description.
    return QStringLiteral("SELECT 'FC' || CASE WHEN MenuNumber IS NULL THEN '' ELSE printf(") + menuFormat +
           QStringLiteral(
               ", MenuNumber) END AS Code, "
               "CASE WHEN MenuNumber IS NULL THEN NULL ELSE printf('%02d', MenuNumber) END AS MenuCode, "
               "'Menu - ' || COALESCE(PluMenuPreset.MenuDesc, '') AS Description, -1 AS IsMenu, "
               "RegisterNumber FROM PluMenuPreset WHERE PluMenuPreset.MenuPluSeq = 1 UNION SELECT ") +
           productCode + QStringLiteral(" AS Code, ") + productCode +
           QStringLiteral(" AS MenuCode, Description1, 0 AS IsMenu, '0' AS RegisterNumber FROM tblPluRetail");
}

} // namespace database::upgrade::sql
