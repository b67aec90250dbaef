/*
 * Drives a serial port through QSerialPort and turns its failures into numbered run-time errors.
 * The setters record values that setPortOpen applies to a newly created port; on an open port they
 * also act at once. Device errors arrive by signal in onDeviceError, which either marks the port
 * lost or keeps one fault. The reading, writing and counting calls begin with requireOpen, which
 * raises what was kept.
 */
#include "platform/serial/SerialControl.h"

#include "base/FailSafe.h"
#include "platform/Settings.h"

#include <QMap>
#include <QSerialPort>
#include <QStringList>

#include <poll.h>

namespace platform {
namespace {

// One table for the whole process, shared by every control and built at its first use.
QMap<int, QString>& pathOverrides() {
    static QMap<int, QString> paths;
    return paths;
}

// Callers rely on this not returning: the code after a failed check runs on as if the check had
// passed.
[[noreturn]] void fault(int number, const QString& description) {
    base::raise(number, description, QStringLiteral("MSComm"));
}

struct LineSettings {
    qint32 baud = 0;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// Exactly four parts are needed: "9600,e,7,1" gives 9600 baud, even parity, 7 data bits and one
// stop bit, while "9600,N,8" is refused. On false, `out` may be partly filled and must not be
// used.
bool parseSettings(const QString& text, LineSettings& out) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return false;
    bool ok = false;
    out.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || out.baud <= 0) return false;
    const QString parity = parts[1].trimmed().toUpper();
    if (parity == QLatin1String("N"))
        out.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("E"))
        out.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("O"))
        out.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("M"))
        out.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("S"))
        out.parity = QSerialPort::SpaceParity;
    else
        return false;
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8) return false;
    // The cast holds because the DataBits enumerators have the values 5 to 8, the range just
    // checked.
    out.dataBits = static_cast<QSerialPort::DataBits>(bits);
    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1"))
        out.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        out.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        out.stopBits = QSerialPort::TwoStop;
    else
        return false;
    return true;
}

// QSerialPort takes a single kind of flow control, so the combined mode gets the hardware one.
QSerialPort::FlowControl flowFor(SerialControl::Handshaking h) {
    switch (h) {
    case SerialControl::comXOnXoff:
        return QSerialPort::SoftwareControl;
    case SerialControl::comRTS:
    case SerialControl::comRTSXOnXOff:
        return QSerialPort::HardwareControl;
    default:
        return QSerialPort::NoFlowControl;
    }
}

// A tty whose other end has gone reports a hang-up on every poll; reads then give nothing for ever.
bool lineHungUp(const QSerialPort& port) {
    // The timeout of 0 makes this a look, not a wait. poll reports hang-up and error whether asked
    // for or not, so waiting input alone does not count.
    pollfd p{static_cast<int>(port.handle()), POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace

SerialControl::SerialControl(QObject* parent) : QObject(parent) {}

SerialControl::~SerialControl() = default;

// An override goes before the setting, and the setting before the default, which counts from 0:
// port 1 is /dev/ttyS0.
QString SerialControl::devicePathFor(int port) {
    const auto it = pathOverrides().constFind(port);
    if (it != pathOverrides().constEnd()) return *it;
    return setting(QStringLiteral("Serial"), QStringLiteral("Port%1").arg(port),
                   QStringLiteral("/dev/ttyS%1").arg(port - 1));
}

void SerialControl::setDevicePath(int port, const QString& path) {
    if (path.isEmpty())
        pathOverrides().remove(port);
    else
        pathOverrides().insert(port, path);
}

void SerialControl::setCommPort(int newPort) {
    if (portOpen()) fault(errPortAlreadyOpen, QStringLiteral("Port already open"));
    if (newPort < 1 || newPort > 16) fault(errInvalidPort, QStringLiteral("Invalid port number"));
    port = newPort;
}

// Parsed before it is stored, so a malformed text leaves the former settings in place.
void SerialControl::setSettings(const QString& text) {
    LineSettings parsed;
    if (!parseSettings(text, parsed)) fault(errInvalidSettings, QStringLiteral("Invalid property value"));
    settingsText = text;
    if (portOpen() && !applySettings()) fault(errInvalidSettings, QStringLiteral("Invalid property value"));
}

void SerialControl::setHandshaking(Handshaking h) {
    handshaking = h;
    if (portOpen()) serial->setFlowControl(flowFor(h));
}

void SerialControl::setDTREnable(bool on) {
    dtr = on;
    if (portOpen()) serial->setDataTerminalReady(on);
}

// Needs `serial` to be set. The chain stops at the first value the device refuses.
bool SerialControl::applySettings() {
    LineSettings s;
    if (!parseSettings(settingsText, s)) return false;
    return serial->setBaudRate(s.baud) && serial->setParity(s.parity) && serial->setDataBits(s.dataBits) &&
           serial->setStopBits(s.stopBits) && serial->setFlowControl(flowFor(handshaking));
}

void SerialControl::setPortOpen(bool open) {
    // Closing a closed port does nothing. It leaves `lost` as it is, so a lost port goes on
    // raising errPortLost until an open succeeds.
    if (!open) {
        if (serial) serial->close();
        serial.reset();
        return;
    }
    if (portOpen()) fault(errPortAlreadyOpen, QStringLiteral("Port already open"));
    // Held locally until the device opens, so a failed open leaves the control's state untouched.
    auto s = std::make_unique<QSerialPort>();
    s->setPortName(devicePathFor(port));
    if (!s->open(QIODevice::ReadWrite)) fault(errInvalidPort, QStringLiteral("Invalid port number"));
    // Stored before the settings are applied, as applySettings works on the member.
    serial = std::move(s);
    if (!applySettings()) {
        serial.reset();
        fault(errInvalidSettings, QStringLiteral("Invalid property value"));
    }
    if (dtr) serial->setDataTerminalReady(true);
    writes = 0;
    lost = false;
    pendingFault.reset();
    // Connected last, so errors from opening and from the settings above do not reach
    // onDeviceError.
    connect(serial.get(), &QSerialPort::errorOccurred, this, &SerialControl::onDeviceError);
}

// Errors of opening and of the settings are the open's and the setters' own results; what comes
// here while the port is in use is either the device going away or a read or write it refused.
void SerialControl::onDeviceError(QSerialPort::SerialPortError error) {
    const bool inUse = error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                       error == QSerialPort::WriteError || error == QSerialPort::UnknownError;
    if (!inUse || lost || !portOpen()) return; // the close below may report errors of its own
    // A line that hangs up may show only as a refused read or write, so the line itself is polled
    // as well.
    if (error == QSerialPort::ResourceError || lineHungUp(*serial)) {
        // Closing stops the device's notifiers, which would otherwise fire without end.
        lost = true;
        pendingFault.reset();
        // Closed but not destroyed: this runs inside a signal of that same object. setPortOpen
        // releases or replaces it later.
        serial->close();
        return;
    }
    // The first fault is kept until it is raised; later ones are dropped. Its text is taken before
    // clearError resets it.
    if (!pendingFault) pendingFault = Fault{errDeviceFault, serial->errorString()};
    serial->clearError();
}

bool SerialControl::portOpen() const {
    return serial && serial->isOpen();
}

// Tests the same three conditions as requireOpen, without raising or using up the fault; the two
// must stay in step.
bool SerialControl::faultWaiting() const {
    return lost || !portOpen() || pendingFault.has_value();
}

void SerialControl::requireOpen() const {
    // Asked before the open check: a lost port is closed too and would otherwise raise
    // errPortNotOpen.
    if (lost) fault(errPortLost, QStringLiteral("The device is no longer there (port lost)"));
    if (!portOpen()) fault(errPortNotOpen, QStringLiteral("Operation valid only when the port is open"));
    if (pendingFault) {
        // Copied and cleared first, as fault does not return; otherwise the same fault would be
        // raised at every use.
        const Fault f = *pendingFault;
        pendingFault.reset();
        fault(f.number, f.description);
    }
}

int SerialControl::inBufferCount() const {
    requireOpen();
    return static_cast<int>(serial->bytesAvailable());
}

// Values other than 0 change nothing, though the port must still be open.
void SerialControl::setInBufferCount(int n) {
    requireOpen();
    if (n == 0) {
        serial->readAll(); // what Qt has buffered
        serial->clear(QSerialPort::Input);
    }
}

int SerialControl::outBufferCount() const {
    requireOpen();
    return static_cast<int>(serial->bytesToWrite());
}

// Does not wait for the bytes to leave. A write the device refuses comes back through
// onDeviceError and is raised by the next use.
void SerialControl::output(const QByteArray& bytes) {
    requireOpen();
    ++writes;
    serial->write(bytes);
}

// Does not wait for the full length: with inputLen 8 and 3 bytes there, it returns 3.
QByteArray SerialControl::input() {
    requireOpen();
    return inputLen > 0 ? serial->read(inputLen) : serial->readAll();
}

// The control keeps ownership; the pointer is dead once setPortOpen closes or reopens the port.
QIODevice* SerialControl::device() const {
    return serial.get();
}

} // namespace platform
