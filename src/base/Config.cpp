/*
 * Keeps the options in one static state: a table that describes them and a value store indexed by
 * option number. A read rebuilds the table, puts the defaults in the store and then applies the
 * lines of the file over them in order, so the last line for a key wins. When the whole text was
 * read, the link file named by option 32 is loaded as the final step. Callers then fetch values by
 * number, and before the first read those values are all invalid.
 */
#include "base/Config.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "base/NumberText.h"
#include "base/ProgramNames.h"
#include "base/TlMiscSplit.h"
#include "base/DuzuzLinks.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace startup {

namespace {

// The two containers are ordered differently: table is in position order, values is indexed by
// ConfigId. Go from one to the other through a row's id, not through its index.
struct ConfigState {
    QList<ConfigOption> table;
    std::array<QVariant, configSlotCount> values;
    QString fileName;
    bool mustExist = false;
};

ConfigState& state() {
    // Built on first use, so it does not depend on the order in which static objects of other
    // files are initialised.
    static ConfigState s;
    return s;
}

ConfigOption row(ConfigId id, const char* name, int kind, QVariant defaultValue, quint16 mask,
                 bool separator = false) {
    ConfigOption o;
    o.id = id;
    o.name = QString::fromLatin1(name);
    o.type = kind;
    o.value = std::move(defaultValue);
    o.editionMask = mask;
    o.separatorAfter = separator;
    return o;
}

// The texts stand in option-number order, not in table order: the first table row is option 2 and
// takes the third text. A new option needs its text at the index equal to its number.
QString descriptionOf(int id) {
    static const char* const texts[configOptionCount] = {
        "When doing X & Z reads use the X/Z2 totals instead of X/Z1 totals",
        "[Hospital Only]",
        "Enable writing of Comms trace to the log file",
        "Display parameter/progress form when Brask starts",
        "Setup string used when dialling the modem",
        "Whether to send the Modem Setup String before software setup",
        "Enable retrieval of register FDS data before every command",
        "[Hospital Only]",
        "For TCP/IP comms, the name of the proxy server to use. Blank = no proxy",
        "For TCP/IP comms, the port on the proxy server to connect to",
        "For TCP/IP comms, the number of seconds timeout for communications",
        "[Hospital Only]",
        "Handshaking style for serial comms: 0=none, 1=xon/xoff, 2=rts, 3=rts/xon/xoff",
        "Enables the DTR line during serial communications - will be ignored during modem communications",
        "Enable the RTS output line during serial communications",
        "",
        "For TCP/IP comms, this number is forced into the first quad of the TCP/IP address",
        "For TCP/IP comms, this number is forced into the second quad of the TCP/IP address",
        "For TCP/IP comms, this number is forced into the third quad of the TCP/IP address",
        "For TCP/IP comms, this number is forced into the fourth quad of the TCP/IP address",
        "Enable Suck & Blow",
        "Enables printing of Z reports at the cash register: 0=R&J, 1=R, 2=J, 3=Neither",
        "Do a communications test before every command",
        "Gaming Support: 0=No pointsX or pointsF, 1=pointsX only, 2=both",
        "Allow convert Non-TavikSmart to TavikSmart ECR",
        "Do not apply Tavik Barcode Entry Format",
        "Add ForceTCPpart(0-2) to the ECR number to use an IP Address instead",
        "The Realm User Name for Kelvoran TCP/IP Comms",
        "The Realm Password for Kelvoran TCP/IP Comms",
        "The Department assigned to Condiment PLUs (DUZUZ)",
        "Display Exit Confirmation Dialog when Program Exits",
        "Have TCP/IP comms behave Synchronously",
        "Read file containing Department to PLU-Group Links",
        "Display Comms Result Form only when an error has occured",
        "Trim the PLU Description to 15 Characters",
        "The default database directory (eg. 'c:\\directory' NB: no trailing backslash.))",
        "Enables printing of PLU Z reports at the cash register: 0=R&J, 1=R, 2=J, 3=Neither",
        "Enables printing of EAN Z reports at the cash register: 0=R&J, 1=R, 2=J, 3=Neither",
        "Depends on 417-P - be careful!",
        "Stops the Duzuz End-Of-Day clearing the register - be careful!",
        "Name and Location of the TLog server's database",
    };
    return QString::fromLatin1(texts[id]);
}

QList<ConfigOption> buildTable() {
    // An invalid QVariant means "no value", while the rows with QString() or 0 have a real default
    // that is empty or zero.
    const QVariant none;
    QList<ConfigOption> t = {
        row(cfgDebuggingMode, "Debugging Mode", kindBoolean, false, 0x7FFF),
        row(cfgDisplayForm, "Display Form", kindBoolean, false, 0x0001),
        row(cfgAlwaysGetFds, "Always Get Fds", kindBoolean, true, 0x0001),
        row(cfgAlwaysDoCommsTest, "Always Do Comms Test", kindBoolean, false, 0x0001),
        row(cfgQldPharmacyCode, "Qld Pharmacy Code", kindText, none, 0x0004),
        row(cfgConcessionPrice, "Concession Price", kindReal, 0.0, 0x0004),
        row(cfgPharmacyMiscPluCode, "Pharmacy Misc Plu Code", kindWhole, 9999, 0x0004),
        row(cfgExitConfirmation, "Exit Confirmation", kindBoolean, true, 0x0002),
        row(cfgUseTermFile, "Use Term File", kindBoolean, false, 0x7FFF, true),
        row(cfgTcpProxyName, "TCP Proxy Name", kindText, none, 0x7FFF),
        row(cfgTcpProxyPort, "TCP Proxy Port", kindWhole, none, 0x7FFF),
        row(cfgTcpTimeout, "TCP Timeout", kindWhole, 60, 0x7FFF),
        row(cfgRealmUserName, "Realm User Name", kindText, QStringLiteral("register"), 0x0009),
        row(cfgRealmPassword, "Realm Password", kindText, QStringLiteral("qowlem"), 0x0009),
        row(cfgForceTcpPart0, "Force TCP Part 0", kindWhole, none, 0x0009),
        row(cfgForceTcpPart1, "Force TCP Part 1", kindWhole, none, 0x0009),
        row(cfgForceTcpPart2, "Force TCP Part 2", kindWhole, none, 0x0009),
        row(cfgForceTcpPart3, "Force TCP Part 3", kindWhole, none, 0x0009),
        row(cfgOverrideRs232WithTcp, "Override RS232 with TCP", kindTransport, 0, 0x0009),
        row(cfgSynchronousTcpipComms, "Synchronous TCPIP Comms", kindBoolean, false, 0x7FFF, true),
        row(cfgMultiplySalesQtyBy1000, "Multiply Sales Qty By 1000", kindBoolean, false, 0x0009),
        row(cfgSkipDuzuzZric, "Skip Duzuz ZRIC", kindBoolean, false, 0x0009),
        row(cfgDuzuzCondimentDept, "Duzuz Condiment Dept", kindWhole, 1, 0x0000),
        row(cfgSendRn0, "Send RN0", kindBoolean, false, 0x0008),
        row(cfgDuzuzPluGroupFile, "Duzuz PLU Group File", kindText, QString(), 0x0008, true),
        row(cfgEnableGetAllFiles, "Enable Get All Files", kindBoolean, false, 0x7FFF),
        row(cfgReportPrintControl, "Report Print Control", kindWhole, 3, 0x7FFF),
        row(cfgPluReportPrintControl, "PLU Report Print Control", kindWhole, 3, 0x7FFF),
        row(cfgEanReportPrintControl, "EAN Report Print Control", kindWhole, 3, 0x7FFF),
        row(cfgGamingConfiguration, "Gaming Configuration", kindWhole, 0, 0x7FFF),
        row(cfgConvertToTavikSmart, "Convert To TavikSmart", kindBoolean, false, 0x0002),
        row(cfgSkipBarcodeFormating, "Skip Barcode Formating", kindBoolean, false, 0x7FFF),
        row(cfgCommsResultOnErrorOnly, "Comms Result On Error Only", kindBoolean, false, 0x0002),
        row(cfgTrimPluDescTo15, "Trim PLU Desc To 15", kindBoolean, false, 0x0009),
        row(cfgDefaultDirectory, "Default Directory", kindText, QString(), 0x0002),
        row(cfgModemSetupString, "Modem Setup String", kindText, none, 0x7FFF),
        row(cfgModemStringFirst, "Modem String First", kindBoolean, false, 0x7FFF),
        row(cfgSerialHandshaking, "Serial Handshaking", kindWhole, 0, 0x7FFF),
        row(cfgSerialDtrEnable, "Serial DTR Enable", kindBoolean, false, 0x7FFF),
        row(cfgSerialRtsEnable, "Serial RTS Enable", kindBoolean, true, 0x7FFF),
        row(cfgLocationOfTheTLogDatabase, "Location of the TLog Database", kindText, QString(), 0x0002),
    };
    for (auto& o : t)
        o.description = descriptionOf(o.id);
    return t;
}

// The substitution maps 32..126 onto itself by reflection about its middle, so it is its own inverse.
int mungCode(int code) {
    // For example "A" (65) becomes "]" (93), and 158 - 93 gives 65 again.
    return 158 - code;
}

// Only blanks are removed; a tab stays part of the text.
QString leftTrimmed(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString blankTrimmed(const QString& s) {
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
        --end;
    return leftTrimmed(s.left(end));
}

QVariant booleanValue(const QString& text) {
    const QString t = blankTrimmed(text).toLower();
    // Case does not matter: "True", "yes" and "1" turn an option on. Any other text, such as "on"
    // or an empty one, gives False, so a Boolean line never leaves the option without a value.
    return t.startsWith(QLatin1Char('t')) || t.startsWith(QLatin1Char('y')) || t == QLatin1String("1");
}

QVariant wholeValue(const ConfigOption& o, const QString& text) {
    const QString t = blankTrimmed(text);
    // The transport option also takes a lone lower-case "y" for 1; other texts go through the
    // number conversion.
    if (o.id == cfgOverrideRs232WithTcp && t == QLatin1String("y")) return 1;
    const auto n = textToLong(t);
    // A text that does not convert gives an invalid QVariant, which applyLine stores over the
    // default: the option then has no value.
    return n ? QVariant(*n) : QVariant();
}

QVariant realValue(const QString& text) {
    const auto d = textToDouble(text);
    return d ? QVariant(*d) : QVariant();
}

QVariant textValue(const ConfigOption& o, const QString& afterEquals) {
    const QString t = leftTrimmed(afterEquals);
    // Trailing blanks are kept, as they may belong to the value. The password stands scrambled in
    // the file, and since the substitution is its own inverse, the same function restores it.
    return o.name == realmPasswordName ? MungRealmPassword(t) : t;
}

QVariant valueOf(const ConfigOption& o, const QStringList& parts) {
    // Part 0 is the key. When there is no part 1, value(1) gives an empty text instead of failing,
    // so a Boolean key alone on its line reads as False.
    const QString firstValue = parts.value(1);
    switch (o.type) {
    case kindBoolean:
        return booleanValue(firstValue);
    case kindWhole:
    case kindTransport:
        return wholeValue(o, firstValue);
    case kindReal:
        return realValue(firstValue);
    default:
        // A text may itself contain "=", so the parts after the key are joined again: "key=a=b"
        // gives "a=b". The other kinds use only the part up to a second "=".
        return textValue(o, QStringList(parts.mid(1)).join(QLatin1Char('=')));
    }
}

// The option's name is compared without its blanks and in lower case, but the key keeps its inner
// blanks: "DebuggingMode" finds the option, "Debugging Mode" does not. The pointer leads into the
// table and is valid only until the table is rebuilt.
ConfigOption* optionForKey(const QString& key) {
    for (auto& o : state().table)
        if (fixConfDesc(o.name) == key) return &o;
    return nullptr;
}

void applyLine(const QString& line) {
    // "#" marks a comment only in the first column.
    if (blankTrimmed(line).isEmpty() || line.startsWith(QLatin1Char('#'))) return;
    const QStringList parts = linkutil::SSplit(line, QStringLiteral("="));
    ConfigOption* o = optionForKey(blankTrimmed(parts.first()).toLower());
    // An unknown key is skipped without an error, and the read goes on.
    if (!o) return;
    // Records that the file names this option, even when its value did not convert.
    o->included = true;
    state().values[o->id] = valueOf(*o, parts);
}

void loadDefaults() {
    auto& s = state();
    // Clears all 256 slots, including those that belong to no option, so nothing from an earlier
    // read stays.
    for (auto& v : s.values)
        v = QVariant();
    for (auto& o : s.table) {
        s.values[o.id] = o.value;
        // Needed because initConfigDataArray carries these marks over a rebuild; without it an
        // option from an earlier file would still count as included.
        o.included = false;
    }
}

// Reads to the end of the device; on a read error the complete lines read so far still count.
bool readAllLines(QIODevice& device, QStringList& lines) {
    QByteArray bytes;
    char chunk[4096];
    bool ok = true;
    for (;;) {
        const qint64 n = device.read(chunk, sizeof chunk);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0 && device.atEnd()) break;
        // Nothing to read yet, but not at the end: the zero timeout means the loop does not wait
        // for more data. Ending here still counts as a complete read.
        if (n == 0 && !device.waitForReadyRead(0)) break;
        bytes.append(chunk, n);
    }
    if (!ok) {
        // A last line cut short could carry a wrong value, so it is dropped: "a=1\r\nb=2" keeps
        // only "a=1\r\n". Without any line end lastIndexOf gives -1, and the truncation to 0 drops
        // everything.
        const qsizetype lastEnd = qMax(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
        bytes.truncate(lastEnd + 1);
    }
    lines = linkutil::textLines(linkutil::fromAnsi(bytes));
    return ok;
}

void loadLinkFileOfOption32() {
    auto& slot = state().values[cfgDuzuzPluGroupFile];
    const QString linkFile = slot.toString();
    if (linkFile.isEmpty()) return;
    // When the link file cannot be used, the option is blanked, so it does not name a file whose
    // links were not fully read. The result of the options read does not change.
    if (!ReadDuzuzDeptToPluGroupLinkFile(linkFile)) slot = QString();
}

void beginRead(bool mustExist, const QString& fileName) {
    auto& s = state();
    s.mustExist = mustExist;
    // The table must be there before loadDefaults, which walks its rows to fill the store.
    initConfigDataArray();
    loadDefaults();
    // Remembered before the file is looked for, so configFileName() answers even when it is
    // missing.
    s.fileName = fileName.isEmpty()
                     ? programFolder + QStringLiteral("/") + programShortName + QStringLiteral(".cfg")
                     : fileName;
}

bool readOpenDevice(QIODevice& device) {
    QStringList lines;
    const bool complete = readAllLines(device, lines);
    for (const QString& line : lines)
        applyLine(line);
    // Runs after all lines, since option 32 may stand anywhere in the file and a later line may
    // replace its value. A read cut short leaves the link table as it was.
    if (complete) loadLinkFileOfOption32();
    return complete;
}

} // namespace

const QList<ConfigOption>& configData() {
    // Lets a caller see the rows before any file was read; only the table is built here, not the
    // values.
    if (state().table.isEmpty()) initConfigDataArray();
    return state().table;
}

void initConfigDataArray() {
    FS_SUB("initConfigDataArray");
    auto& t = state().table;
    // The included marks are the one part of a row that changes after building, so they are saved
    // by index and put back. This works because buildTable gives the rows in the same order each
    // time; on the first call there is nothing to restore.
    QList<bool> included;
    for (const auto& o : t)
        included.append(o.included);
    t = buildTable();
    for (qsizetype i = 0; i < included.size() && i < t.size(); ++i)
        t[i].included = included[i];
}

QString fixConfDesc(const QString& desc) {
    FS_FUNC_ARGS("fixConfDesc", QStringLiteral("(desc=") + desc + QStringLiteral(")"));
    return QString(desc).remove(QLatin1Char(' ')).toLower();
}

bool readConfigFile(bool mustExist, const QString& fileName) {
    FS_FUNC_ARGS("readConfigFile",
                 QStringLiteral("(mustExist=%1, FileName=%2)").arg(mustExist).arg(fileName));
    beginRead(mustExist, fileName);
    const QString name = state().fileName;
    // A missing file is a success when it is optional: the defaults are already loaded by
    // beginRead.
    if (!QFileInfo::exists(name)) return !mustExist;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return readOpenDevice(file);
}

bool readConfigDevice(QIODevice& device, bool mustExist, const QString& fileName) {
    FS_FUNC("readConfigDevice");
    beginRead(mustExist, fileName);
    return readOpenDevice(device);
}

QVariant getConfig(ConfigId conf) {
    FS_FUNC_ARGS("getConfig", QStringLiteral("(conf=%1)").arg(conf));
    // A number outside 0..255 gives False, while a slot within the range but without a value gives
    // an invalid QVariant.
    if (conf < 0 || conf >= configSlotCount) return false;
    return state().values[conf];
}

bool optionIsOn(ConfigId conf) {
    const QVariant value = getConfig(conf);
    // The type is checked first because toBool alone would also turn a number such as 3 into true.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

QString MungRealmPassword(const QString& pass_word) {
    // The argument dump goes on the call stack that a run-time error carries, so the password
    // itself is left out.
    FS_FUNC_ARGS("MungRealmPassword", QStringLiteral("(pass_word=<not shown>)"));
    const QByteArray codes = linkutil::toAnsi(pass_word);
    QString out;
    out.reserve(codes.size());
    for (const char c : codes) {
        int code = static_cast<unsigned char>(c);
        // Only 32..126 can be mirrored within the printable range. Any other character becomes "?"
        // (63), which is written as "_" (95), so it does not survive a round trip.
        if (code < 32 || code > 126) code = '?';
        out.append(QChar(mungCode(code)));
    }
    return out;
}

QString configFileName() {
    return state().fileName;
}
bool configMustExist() {
    return state().mustExist;
}

} // namespace startup
