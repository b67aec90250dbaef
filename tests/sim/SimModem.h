#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

// A dial-up modem on a pseudo-terminal that follows the AT command set as far as the program uses it,
// written from what such a modem does, apart from the program's code. The program opens portPath()
// as its serial port. A dialled number that connects opens a simulated register's pty like a cable
// and passes bytes both ways.
namespace sim {

enum class DialAnswer { Connect, Busy, NoDialtone, NoCarrier, NoAnswer, Error, OkThenNothing, Silence };

struct SimModemTiming {
    int answerDelayMs = 0; // before each command's result
    int dialDelayMs = 20;  // from the dial command to its result
    int guardMs = 40;      // the silence the escape "+++" needs before and after it
    int splitGapMs = 15;   // between the two halves of a split result
    int chatterMs = 5;     // between the lines of endless replies
};

struct SimModemFaults {
    bool noModem = false;         // answers nothing and echoes nothing
    bool splitResults = false;    // every result in two writes, apart in time
    bool highBits = false;        // bit 7 set on every character of a result
    bool endlessReplies = false;  // answers a dial with lines that never end and name no result
    bool outputNeverRead = false; // holds the program's output back (flow control held off)
};

class SimModem : public QObject {
public:
    explicit SimModem(QObject* parent = nullptr);
    ~SimModem() override;

    bool isReady() const { return master >= 0; }
    QString portPath() const { return slaveName; }

    // The phone book: what a dial of `number` gives. A connection opens `cablePath`.
    void addNumber(const QByteArray& number, DialAnswer answer, const QString& cablePath = {},
                   const QByteArray& connectText = "CONNECT 9600");
    QByteArrayList rejected; // command lines containing one of these (upper case) get ERROR

    SimModemFaults faults;
    SimModemTiming timing;

    QList<QByteArray> commands() const { return lines; } // every command line, without its end
    QByteArray received() const { return input; }        // every byte the program wrote
    QByteArray sent() const { return output; }           // every byte the modem wrote
    QList<QByteArray> dialled() const { return numbers; }
    bool programHasPort() const { return portOpen; }
    bool onLine() const { return mode == Mode::OnLine; }
    bool callUp() const { return cable >= 0; }
    bool echoOn() const { return echo; }
    int dtrDrops() const { return drops; } // the program closed its port
    int escapes() const { return escapesTaken; }

    void farEndHangsUp(); // the register's side leaves: NO CARRIER
    void pullCable();     // the program's device goes away: the pty is closed under its port

private:
    enum class Mode { Command, Dialling, OnLine, OnLineCommand };
    struct Entry {
        DialAnswer answer;
        QString cablePath;
        QByteArray connectText;
    };

    void onReadable();
    void watchForOpen();
    void portClosed();
    void portOpened();
    void take(const QByteArray& bytes);
    void takeCommandByte(char c);
    void runLine(const QByteArray& line);
    bool runCommands(const QByteArray& body);
    void dial(const QByteArray& number);
    void dialOutcome();
    void takeOnLine(const QByteArray& bytes);
    void escapeTimeUp();
    void hangUp();
    void result(const QByteArray& word);
    void write(const QByteArray& bytes);
    void flushPending();
    void holdFlow();
    void onCableReadable();
    void chatter();

    int master = -1;
    QString slaveName;
    QSocketNotifier* reader = nullptr;
    QSocketNotifier* writer = nullptr;
    QTimer* openWatch = nullptr;
    QTimer* dialTimer = nullptr;
    QTimer* escapeTimer = nullptr;
    QTimer* chatterTimer = nullptr;
    int cable = -1;
    QSocketNotifier* cableReader = nullptr;

    QMap<QByteArray, Entry> phoneBook;
    QByteArray pendingNumber;
    Mode mode = Mode::Command;
    bool portOpen = false;
    bool echo = true;
    bool quiet = false;
    QByteArray line;
    QByteArray pluses;
    QElapsedTimer sinceLastByte;
    QByteArray pendingOut;

    QList<QByteArray> lines;
    QByteArray input;
    QByteArray output;
    QList<QByteArray> numbers;
    int drops = 0;
    int escapesTaken = 0;
};

} // namespace sim
