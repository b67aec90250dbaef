#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QIODevice;

// The 41 numbered options: the fixed option table, the value store read from the options file, and
// the file itself ("key = value" lines). Everything else asks for an option by number.
namespace startup {

enum ConfigKind : int { kindBoolean = 0, kindWhole = 1, kindReal = 2, kindText = 3, kindTransport = 4 };

struct ConfigOption {
    qint16 id = 0;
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

// Option numbers read by name.
enum ConfigId : int {
    cfgQldPharmacyCode = 1,
    cfgDebuggingMode = 2,
    cfgEnableGetAllFiles = 20,
    cfgConvertToTavikSmart = 24,
    cfgOverrideRs232WithTcp = 26,
    cfgExitConfirmation = 30,
    cfgSynchronousTcpipComms = 31,
    cfgDuzuzPluGroupFile = 32,
    cfgCommsResultOnErrorOnly = 33,
    cfgDefaultDirectory = 35,
};

// Rows in position order: element 0 is position 1.
const QList<ConfigOption>& configData();
void initConfigDataArray();
QString fixConfDesc(const QString& desc);

// Loads the defaults, then the file (empty name: the program folder's options file). False when
// mustExist is set and the file is missing, and when the file could not be read to its end.
[[nodiscard]] bool readConfigFile(bool mustExist, const QString& fileName = {});
// The same read from an open device; fileName is only remembered for a later rewrite.
[[nodiscard]] bool readConfigDevice(QIODevice& device, bool mustExist, const QString& fileName);

QVariant getConfig(int conf);
// A Boolean option is on only when it reads True (a text or a number that converts is not True).
bool optionIsOn(int conf);
QString MungRealmPassword(const QString& pass_word);

QString configFileName(); // as the last read was given it
bool configMustExist();

// The name of the option whose text is stored scrambled.
inline const QString realmPasswordName = QStringLiteral("Realm Password");

} // namespace startup
