#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QIODevice;

// The 41 numbered options: the fixed option table, the value store read from the options file, and
// the file itself ("key = value" lines). Everything else asks for an option by its ConfigId.
namespace base {

enum ConfigKind : int { kindBoolean = 0, kindWhole = 1, kindReal = 2, kindText = 3, kindTransport = 4 };

// The option numbers, each named after its option (the option table gives its name, kind and default).
enum ConfigId : int {
    cfgUseTermFile = 0,
    cfgQldPharmacyCode = 1,
    cfgDebuggingMode = 2,
    cfgDisplayForm = 3,
    cfgModemSetupString = 4,
    cfgModemStringFirst = 5,
    cfgAlwaysGetFds = 6,
    cfgConcessionPrice = 7,
    cfgTcpProxyName = 8,
    cfgTcpProxyPort = 9,
    cfgTcpTimeout = 10,
    cfgPharmacyMiscPluCode = 11,
    cfgSerialHandshaking = 12,
    cfgSerialDtrEnable = 13,
    cfgSerialRtsEnable = 14,
    cfgSendRn0 = 15,
    cfgForceTcpPart0 = 16,
    cfgForceTcpPart1 = 17,
    cfgForceTcpPart2 = 18,
    cfgForceTcpPart3 = 19,
    cfgEnableGetAllFiles = 20,
    cfgReportPrintControl = 21,
    cfgAlwaysDoCommsTest = 22,
    cfgGamingConfiguration = 23,
    cfgConvertToTavikSmart = 24,
    cfgSkipBarcodeFormating = 25,
    cfgOverrideRs232WithTcp = 26,
    cfgRealmUserName = 27,
    cfgRealmPassword = 28,
    cfgDuzuzCondimentDept = 29,
    cfgExitConfirmation = 30,
    cfgSynchronousTcpipComms = 31,
    cfgDuzuzPluGroupFile = 32,
    cfgCommsResultOnErrorOnly = 33,
    cfgTrimPluDescTo15 = 34,
    cfgDefaultDirectory = 35,
    cfgPluReportPrintControl = 36,
    cfgEanReportPrintControl = 37,
    cfgMultiplySalesQtyBy1000 = 38,
    cfgSkipDuzuzZric = 39,
    cfgLocationOfTheTLogDatabase = 40,
};

struct ConfigOption {
    ConfigId id = cfgUseTermFile;
    QString name;
    int type = kindBoolean;
    QVariant value; // the default; an invalid QVariant is "no value"
    bool included = false;
    QString description;
    quint16 editionMask = 0;
    bool separatorAfter = false;
};

constexpr int configOptionCount = 41;
constexpr int configSlotCount = 256;

// Rows in position order: element 0 is position 1.
const QList<ConfigOption>& configData();
void initConfigDataArray();
QString fixConfDesc(const QString& desc);

// Loads the defaults, then the file (empty name: the program folder's options file). False when
// mustExist is set and the file is missing, and when the file could not be read to its end: a read
// cut short keeps the lines read so far, but is no success.
[[nodiscard]] bool readConfigFile(bool mustExist, const QString& fileName = {});
// The same read from an open device; fileName is only remembered for a later rewrite.
[[nodiscard]] bool readConfigDevice(QIODevice& device, bool mustExist, const QString& fileName);

QVariant getConfig(ConfigId conf);
// A Boolean option is on only when it reads True (a text or a number that converts is not True).
bool optionIsOn(ConfigId conf);
QString MungRealmPassword(const QString& pass_word);

QString configFileName(); // as the last read was given it
bool configMustExist();

// The name of the option whose text is stored scrambled.
inline const QString realmPasswordName = QStringLiteral("Realm Password");

} // namespace base
