#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The RegisterParameters row of one register as the register settings form shows and writes it.
namespace registers {

enum RegisterTransport : int16_t { transportSerial = 0, transportWeb = 1, transportMws = 2 };

// The stored values, Null read as "" and 0 (the six firmware columns too).
struct StoredRegister {
    QString name, parity, modemNumber, commsLog;
    int16_t port = 0, dataBits = 0, stopBits = 0, modemTimeout = 0, logoWidth = 0, retries = 0;
    int32_t baudRate = 0;
    int16_t regtype = 0;
    bool modemHangup = false;
    int16_t transport = transportSerial; // as stored; a Null column by the kind of number and the type
    QString netName, netPassword;
    QString ECRDeveloperName, ECRModel, ECRTavikBaseVersion, ECRDeveloperVersion, ECRBuildOptions,
        ECRSoftwareBuildDate;
};

// The register's row on the working database; no value without one.
std::optional<StoredRegister> readStoredRegister(const QString& regno);

// What the form writes: the selected items as their texts ("" for none) and the boxes' texts.
struct RegisterEntries {
    int32_t regtype = 0;
    int16_t transport = transportSerial;
    QString name, port, baudRate, parity, dataBits, stopBits, modemNumber;
    bool modemHangup = false;
    QString modemTimeout, logoWidth, retries, commsLog, netName, netPassword;
};

// Whether regno is a register number or address the settings form accepts, and its stored form (six
// digits for a number, the address as typed); empty when it is not valid.
QString storedRegisterNumber(const QString& regno);

// A new row, marked modified so the next Send reads the register's directory first.
void addRegisterRow(const QString& storedRegno, const RegisterEntries& entries);
// The existing row's details; the type only when writeType (a type change has retyped it already), an
// empty modem number clears the column. Number and modified mark are left alone.
void saveRegisterDetails(const QString& regno, const RegisterEntries& entries, bool writeType);

// The types that may move to TCP/IP (the MC-B370, 390, 890, the KV-5800 and its keyboard-file variant,
// the KV-360 and 380), and the type codes a type change accepts.
bool mayChangeToTcp(int32_t regtype);
bool isAcceptedRegisterType(int32_t code);

// Gives a register an address as its number, in one transaction: the clearing and renumbering of
// ChangeRegisterNumber (nothing cleared when the old number is an address already) and the modified
// mark, so no register ends up renumbered in some tables only, or renumbered but unmarked. The
// transport, realm user name and password stay as they were: the user sets them afterwards.
void renumberToAddress(const QString& newAddress, const QString& oldNumber, int16_t regtype,
                       bool includeSrvAndFuncText);

} // namespace registers
