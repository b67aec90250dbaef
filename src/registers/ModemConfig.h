#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The stored modem setups of table ModemConfig: what the setups editor shows, lists, saves and deletes.
// Port, baud rate, data bits, stop bits and profile are stored as positions in the editor's fixed lists,
// the parity as its word.
namespace registers {

inline const QStringList modemPorts = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                       "9", "10", "11", "12", "13", "14", "15", "16"};
inline const QStringList modemBaudRates = {"115200", "57600", "38400", "19200",
                                           "9600",   "4800",  "2400",  "1200"};
inline const QStringList modemParities = {"Odd", "Even", "None"};
inline const QStringList modemDataBits = {"7", "8"};
inline const QStringList modemStopBits = {"1", "2"};
inline const QStringList modemProfiles = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
inline constexpr int preambleCount = 4;  // Nothing, Z, &F, &F.
inline constexpr int postambleCount = 3; // Nothing, &W, &W with the profile

struct ModemSetup {
    QString name;
    int preamble = 0;
    bool preambleWait = true;
    std::array<QString, 3> strings;
    std::array<bool, 3> stringWaits{true, true, true};
    int postamble = 0;
    bool postambleWait = true;
    int profile = 0; // positions in the lists above
    int port = 0;
    int baudRate = 3;
    std::optional<int> parity = 0; // none: a stored word that is not in the list
    int dataBits = 0;
    int stopBits = 0;
};

QStringList modemSetupNames(); // in ascending order
// The first row of that name, read as the editor shows it (out-of-range positions give 0).
std::optional<ModemSetup> loadModemSetup(const QString& name);
[[nodiscard]] bool modemSetupExists(const QString& name); // without regard to letter case
// Adds a row named setup.name, or rewrites every column but the name of the first row of `name`.
void saveModemSetup(const ModemSetup& setup, bool add, const QString& name = {});
void deleteModemSetup(const QString& name);

// The name rules of a new setup: the message that refuses it, or empty when it may be added.
QString modemSetupNameProblem(const QString& name);
// The width of a text column of ModemConfig, from the schema.
int modemConfigWidth(const QString& column);

} // namespace registers
