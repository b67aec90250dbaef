#pragma once

#include <QString>

// Texts that name a register model and a register's connection.
namespace database {

QString EcrDescription(int register_type);
int NumberOfKeyboardLevels(int reg_Type);

// What CommsSettings needs of the comms record and of the comms parameters of the register last loaded.
struct RegisterConnection {
    QString regno; // stored form
    int regtype = 0;
    int commsType = 0; // 0 serial, 1 HTTP, 2 socket, 3 keyboard file
    int port = 0;
    long baudRate = 0;
    QString parity; // one letter: "E", "N", "O" ...
    int dataBits = 0;
    int stopBits = 0;
};

QString CommsSettings(const RegisterConnection& ct);

} // namespace database
