#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <QSerialPort>

#include <memory>
#include <optional>

class QIODevice;

// The serial communications control of the main window, over QSerialPort. A port number maps to
// a device path through the setting [Serial] PortN (tests give a pty path). Faults raise a
// run-time error with the control's number and description, as the link expects of the control.
// A device that goes away (a USB adapter pulled, a line hung up) closes the port: it reads as not
// open from then on, and every use raises errPortLost until it is opened again. Other faults the
// device reports are raised by the next use of the control.
namespace platform {

class SerialControl : public QObject {
    Q_OBJECT

public:
    enum Handshaking { comNone = 0, comXOnXoff = 1, comRTS = 2, comRTSXOnXOff = 3 };

    // Error numbers of the control.
    static constexpr int errInvalidPort = 8002;
    static constexpr int errPortAlreadyOpen = 8005;
    static constexpr int errPortNotOpen = 8018;
    static constexpr int errInvalidSettings = 380;
    static constexpr int errPortLost = 8012;    // the device went away while the port was open
    static constexpr int errDeviceFault = 8020; // a read or write the device refused

    explicit SerialControl(QObject* parent = nullptr);
    ~SerialControl() override;

    void setCommPort(int port); // 1..16; refused while the port is open
    int commPort() const { return port; }
    void setSettings(const QString& text); // "9600,N,8,1": baud, parity letter, data bits, stop bits
    QString settings() const { return settingsText; }
    void setHandshaking(Handshaking h);
    void setDTREnable(bool on);
    void setParityReplace(const QByteArray& ch) { parityReplace = ch; }

    void setPortOpen(bool open); // opening a missing device or with bad settings raises
    bool portOpen() const;
    bool portLost() const { return lost; } // lost since it was last opened
    // True when the next use will raise (port closed or lost, or a fault waiting): the link's
    // waits end on it at once instead of waiting for input that cannot come.
    bool faultWaiting() const;

    int inBufferCount() const;
    void setInBufferCount(int n); // 0 discards every received byte not yet read
    int outBufferCount() const;
    void setInputLen(int n) { inputLen = n; } // bytes per Input, 0 = everything waiting
    void output(const QByteArray& bytes);
    QByteArray input();

    QIODevice* device() const;                  // wakes the link's waits; null while closed
    int outputWrites() const { return writes; } // Output assignments since the port was opened

    static QString devicePathFor(int port);
    static void setDevicePath(int port, const QString& path); // overrides the setting; empty clears

private:
    struct Fault {
        int number;
        QString description;
    };

    void requireOpen() const;
    [[nodiscard]] bool applySettings();
    void onDeviceError(QSerialPort::SerialPortError error);

    std::unique_ptr<QSerialPort> serial;
    int port = 1;
    QString settingsText = QStringLiteral("9600,N,8,1");
    Handshaking handshaking = comNone;
    bool dtr = false;
    QByteArray parityReplace;
    int inputLen = 0;
    int writes = 0;
    bool lost = false;
    mutable std::optional<Fault> pendingFault; // raised once by the next use
};

} // namespace platform
