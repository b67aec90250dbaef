/*
 * Keeps the program's own call stack as text and links it to C++ exceptions. A base::Frame pushes
 * an entry when it is built and pops it when it is destroyed; the first push starts the layer
 * through fsSTART, which reads the INI file or falls back to defaults. A RuntimeError copies the
 * open frames when it is built, and for other exceptions the first Frame destroyed by unwinding
 * saves them, so the stack outlives the pops. The shared state is one LayerState reached through
 * layer(), with the facts about the program in a separate slot behind host().
 */
#include "errortrap/FailSafeLayer.h"

#include "base/ProgramNames.h"
#include "errortrap/FailSafeCapture.h"
#include "errortrap/FailSafeState.h"
#include "errortrap/FailSafeText.h"
#include "errortrap/FailSafeTrace.h"
#include "errortrap/Redact.h"
#include "platform/IniFile.h"
#include "platform/LogNotice.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QLocalSocket>
#include <QRegularExpression>

#include <algorithm>

namespace errortrap {

LayerState::LayerState() = default;
LayerState::~LayerState() = default;

namespace {

// Built on the first call, so it can be used from any point of start-up. It hands out the pointer
// itself, which lets resetLayerForTests put a new state in place; references obtained from layer()
// before that are then dangling.
std::unique_ptr<LayerState>& layerPtr() {
    static std::unique_ptr<LayerState> p = std::make_unique<LayerState>();
    return p;
}

// The flag is kept apart from the values because an empty text is a possible result and cannot
// mean "not yet filled".
struct HostSlot {
    HostInfo info;
    bool filled = false;
};
HostSlot& hostSlot() {
    static HostSlot s;
    return s;
}

// Accepts both kinds of slash. "src/a/b.cpp" has its last slash at 5, so the text from 6 on,
// "b.cpp", remains; without a slash both searches give -1 and the whole path is returned.
QString baseName(const char* path) {
    const QString p = QString::fromUtf8(path);
    const qsizetype slash = std::max(p.lastIndexOf(QLatin1Char('/')), p.lastIndexOf(QLatin1Char('\\')));
    return p.mid(slash + 1);
}

// The brackets pass literals, so each text of a frame is made once and shared by every entry into
// that procedure; the bytes are compared too, in case a pointer ever comes back with other contents.
struct LiteralText {
    QByteArray first;
    QByteArray second;
    QString text;
};

template <typename Make>
const QString& madeOnce(QHash<const void*, LiteralText>& made, const char* first, const char* second,
                        Make make) {
    // The name's address is the key where there is one, because many procedures share the same
    // kind literal. LiteralText holds copies of the bytes, so the comparison below notices changed
    // contents behind an unchanged address and makes the text again.
    auto it = made.find(second ? static_cast<const void*>(second) : first);
    if (it == made.end() || qstrcmp(it->first, first) != 0 || (second && qstrcmp(it->second, second) != 0))
        it = made.insert(second ? static_cast<const void*>(second) : first,
                         LiteralText{first, second, make()});
    return it->text;
}

const QString& sourceFileText(const char* sourceFile) {
    static QHash<const void*, LiteralText> made;
    return madeOnce(made, sourceFile, nullptr, [&] { return baseName(sourceFile); });
}

// Has a hash of its own, so that a literal's address can stand for a file in one and for a
// procedure in the other.
const QString& signatureText(const char* kind, const char* name) {
    static QHash<const void*, LiteralText> made;
    return madeOnce(made, kind, name,
                    [&] { return QString::fromLatin1(kind) + QLatin1Char(' ') + QString::fromUtf8(name); });
}

// The call stack's text of a level: depth-1 tabs, file, " : ", signature, " : ", argument dump; with
// `numbered` the depth and " : " before it. Written into the level's own string, reusing its room.
void writeFrameEntry(QString& entry, int depth, bool numbered, const QString& file, const QString& signature,
                     const QString& args) {
    // Digits come out lowest first and are written back in reverse: 12 is stored as '2', '1' and
    // shown as "12". The test on digitCount lets a depth of 0 still give one digit.
    char16_t digits[12];
    qsizetype digitCount = 0;
    for (unsigned n = unsigned(depth); numbered && (digitCount == 0 || n != 0); n /= 10)
        digits[digitCount++] = char16_t(u'0' + n % 10);
    // The size must equal exactly what is written below, since the text is filled through a bare
    // pointer. Depth 2, numbered, with "file", "sig" and "()" needs 4 + 1 + 4 + 3 + 3 + 3 + 2 = 20
    // characters. The threes are the separators.
    const qsizetype tabs = std::max(depth - 1, 0);
    const qsizetype size =
        (numbered ? digitCount + 3 : 0) + tabs + file.size() + 3 + signature.size() + 3 + args.size();
    entry.resize(size);
    // Taken after the resize, which may move the characters elsewhere.
    QChar* out = entry.data();
    const auto put = [&out](const QString& text) { out = std::copy(text.cbegin(), text.cend(), out); };
    const auto separator = [&out] {
        *out++ = u' ';
        *out++ = u':';
        *out++ = u' ';
    };
    if (numbered) {
        while (digitCount > 0)
            *out++ = digits[--digitCount];
        separator();
    }
    out = std::fill_n(out, tabs, QChar(u'\t'));
    put(file);
    separator();
    put(signature);
    separator();
    put(args);
}

// Whether a level's entry holds "file : signature", without putting that text together.
bool entryHolds(const QString& entry, const QString& file, const QString& signature) {
    // The search goes on after a hit that lacks the separator and signature behind it, because the
    // file's name can also turn up elsewhere in the entry.
    const QStringView text(entry);
    for (qsizetype at = text.indexOf(file); at >= 0; at = text.indexOf(file, at + 1)) {
        const QStringView rest = text.sliced(at + file.size());
        if (rest.startsWith(u" : ") && rest.sliced(3).startsWith(signature)) return true;
    }
    return false;
}

// Keeps events running until something they call clears busy. Without an application object there
// is no event processing to wait on, so it returns at once.
void waitWhileBusy() {
    while (layer().busy && QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The decimal number at the start of a value; 0 when it does not start with one.
int leadingNumber(const QString& value) {
    // " 12abc" gives 12, "yes" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d+)"));
    const auto m = number.match(value);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

int oneCharFlag(const QString& value) {
    return value.startsWith(QLatin1Char('1')) ? kOn : 0;
}

QString read(const platform::IniFile& ini, const char* section, const char* key, const QString& def,
             int limit) {
    return ini.value(QString::fromLatin1(section), QString::fromLatin1(key), def).left(limit);
}

// The whole trimmed value has to be a 16-bit number: "40000" or "10 kB" gives 0, not the default.
// The default is only what the INI lookup falls back to.
qint64 readShort(const platform::IniFile& ini, const char* section, const char* key, const char* def) {
    bool ok = false;
    const short v = read(ini, section, key, QString::fromLatin1(def), 127).trimmed().toShort(&ok);
    return ok ? v : 0;
}

QString inProgramFolder(const QString& name) {
    return host().programFolder + QLatin1Char('/') + name;
}

// A name without a folder goes beside the program; one with a folder is used as written.
QString logPathFrom(const QString& name) {
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.contains(QLatin1Char('/')) ? path : inProgramFolder(path);
}

// Called by fsSTART whether or not an INI file was loaded. The path is set even with the circular
// log off, while sizes are read and the log opened only when it is on.
void readCircularSettings(const platform::IniFile& ini) {
    Settings& s = layer().settings;
    s.circularLog = read(ini, "Log File", "CircularLog", QStringLiteral("0"), 4).startsWith(QLatin1Char('1'));
    s.circPath = inProgramFolder(read(ini, "CircularLog", "FileName", QStringLiteral("circ0001.log"), 127));
    if (!s.circularLog) return;
    s.circRecordSize = readShort(ini, "CircularLog", "RecordSize", "1024");
    s.circMaxRecords = readShort(ini, "CircularLog", "MaxRecords", "10");
    openCircularLog();
}

// Two kinds of switch are read here. Those through leadingNumber are on for a number above 0,
// those through oneCharFlag only for a value starting with "1", so "2" turns on Write To Disk but
// not Silent Run.
void readSettingsFile(const platform::IniFile& ini) {
    Settings& s = layer().settings;
    s.forceSystemInfo = leadingNumber(read(ini, "preferences", "Force System Info", {}, 7)) > 0;
    s.mailAddress = read(ini, "email", "Address", {}, 254);
    s.writeToDisk = leadingNumber(read(ini, "log file", "Write To Disk", {}, 7)) > 0;
    s.captureToDisk = leadingNumber(read(ini, "log file", "Capture To Disk", {}, 7)) > 0;
    if (s.writeToDisk) {
        QString name = read(ini, "log file", "Log File", QStringLiteral("error.log"), 127);
        // The default above covers a missing key; this covers a key that is present with nothing
        // after it.
        if (name.isEmpty()) name = QStringLiteral("error.log");
        s.logFileName = logPathFrom(name);
    }
    s.silentRun = oneCharFlag(read(ini, "preferences", "Silent Run", QStringLiteral("0"), 1));
    s.displayMode = oneCharFlag(read(ini, "preferences", "Display Mode", QStringLiteral("0"), 1));
    s.includeResources = oneCharFlag(read(ini, "include", "Resources", QStringLiteral("1"), 1));
    s.includeMemory = oneCharFlag(read(ini, "include", "Memory", QStringLiteral("1"), 1));
    s.includeArguments = oneCharFlag(read(ini, "include", "Arguments", QStringLiteral("1"), 1));
    s.includeUser = oneCharFlag(read(ini, "include", "User", QStringLiteral("1"), 1));
}

// Used when no INI file could be loaded. Settings not named here keep their initial values. The
// error report then goes to the configured support recipient, and fsERROR mails nothing if that is
// empty.
void useDefaultSettings() {
    Settings& s = layer().settings;
    s.forceSystemInfo = true;
    s.writeToDisk = true;
    s.displayMode = kOn;
    s.includeArguments = kOn;
    s.logFileName = inProgramFolder(host().exeName + QStringLiteral("Error.log"));
    s.mailAddress = supportRecipient();
}

// Shown only inside a development host, where a mismatched exit is a programming fault.
void unbalancedMessage(const QString& file, const QString& signature) {
    ErrorEntry& first = layer().errors[0];
    // " << " in both fields means that an error was recorded with joined names, and a mismatched
    // exit is then no news. The fields are cleared afterwards, so the next mismatch does show its
    // message.
    const bool chained =
        first.module.contains(QStringLiteral(" << ")) && first.procedure.contains(QStringLiteral(" << "));
    if (!chained) {
        const QString text = fsText(19) + QLatin1Char('\t') + file + kCrLf + fsText(30) + QLatin1Char('\t') +
                             signature + kCrLf + kCrLf + fsText(48) + kCrLf + kCrLf + fsText(49) + kCrLf +
                             kCrLf + fsText(50) + kCrLf + fsText(51);
        platform::prompter().msgBox(text, platform::vbOKCancel + platform::vbExclamation, fsText(53));
    }
    first.module.clear();
    first.procedure.clear();
}

} // namespace

LayerState& layer() {
    return *layerPtr();
}

// Filled on the first call and kept. A first call before the application object exists leaves the
// program name and command line empty until the slot is reset, so the application has to come
// first.
HostInfo& host() {
    HostSlot& s = hostSlot();
    if (!s.filled) {
        s.filled = true;
        HostInfo& h = s.info;
        const QString exe =
            QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
        h.programFolder =
            !base::programFolder.isEmpty() ? base::programFolder : QFileInfo(exe).absolutePath();
        h.exeName = QFileInfo(exe).completeBaseName();
        h.commandLine = QCoreApplication::instance()
                            ? QCoreApplication::arguments().mid(1).join(QLatin1Char(' '))
                            : QString();
        h.title = base::programTitle; // the build's title, whichever edition's names the executable chose
        h.monitorName = QString::fromLatin1(kMonitorTitle);
#ifdef PALQUIN_VERSION_MAJOR
        h.major = PALQUIN_VERSION_MAJOR;
        h.minor = PALQUIN_VERSION_MINOR;
        h.revision = PALQUIN_VERSION_PATCH;
#endif
    }
    return s.info;
}

// A clock set in HostInfo replaces the system's, so that times in the output can be fixed.
QDateTime hostNow() {
    return host().now ? host().now() : QDateTime::currentDateTime();
}

void resetLayerForTests() {
    layerPtr() = std::make_unique<LayerState>();
    hostSlot() = HostSlot{};
}

} // namespace errortrap

// The procedure bracket and the run-time error that the base layer declares.
base::RuntimeError::RuntimeError(int number, QString description, QString source)
    : num(number),
      desc(description.isEmpty() ? errortrap::standardDescription(number) : std::move(description)),
      src(std::move(source)), stack(errortrap::openFrames()),
      whatText(QStringLiteral("%1: %2").arg(num).arg(desc).toUtf8()) {}

void base::raise(int number, const QString& description, const QString& source) {
    throw RuntimeError(number, description, source);
}

// Remembers how many exceptions are in flight at entry. The destructor compares with that count
// instead of testing for any exception, so a procedure called during unwinding and left normally
// is not taken for a failed one. Entering a procedure also drops the frames saved for an earlier
// error, and the arguments are redacted before they reach the stack.
base::Frame::Frame(const char* sourceFile, const char* kind, const char* name, const QString& args)
    : file(errortrap::sourceFileText(sourceFile)), signature(errortrap::signatureText(kind, name)),
      exceptionsAtEntry(std::uncaught_exceptions()) {
    errortrap::layer().unwoundValid = false;
    errortrap::fsPUSH(file, signature, args.isEmpty() ? QStringLiteral("()") : errortrap::redact(args));
}

base::Frame::~Frame() {
    errortrap::LayerState& L = errortrap::layer();
    // The innermost Frame is destroyed first, while the stack is still complete, so it alone saves
    // the frames; outer ones find unwoundValid set. This must come before the pop below, which
    // removes the entry.
    if (std::uncaught_exceptions() > exceptionsAtEntry && !L.unwoundValid) {
        L.unwound = errortrap::openFrames();
        L.unwoundValid = true;
    }
    errortrap::fsPOP(file, signature);
    // The command has ended: what its logs could not take is told now, never while an error unwinds.
    if (errortrap::stackDepth() == 0 && std::uncaught_exceptions() == 0) {
        try {
            platform::tellHeldLogNotices();
        } catch (...) {
            // a destructor does not throw; the notice is lost
        }
    }
}

namespace errortrap {

// Counts every entry but stores text only up to kMaxLevels. Deeper levels still raise the depth,
// so that their pops balance.
void fsPUSH(const QString& file, const QString& signature, const QString& args) {
    LayerState& L = layer();
    if (L.settings.disabled) return;
    // Started before the depth is raised, because the settings and the trace decide what happens
    // with this very entry.
    if (!L.settings.started) fsSTART();
    if (L.traceCount == 0 && L.monitorFound) startOverheadMeasurement();
    waitWhileBusy();
    const int depth = ++L.stackDepth;
    const bool sink = traceSinkActive();
    if (depth <= kMaxLevels) {
        QString& entry = L.callStack[depth];
        if (sink) {
            // The trace line shows the entry before its depth is put in front.
            writeFrameEntry(entry, depth, false, file, signature, args);
            ++L.traceCount;
            fsTraceOut(fsFormatTraceLine(L.pushOverhead, false));
        }
        writeFrameEntry(entry, depth, true, file, signature, args);
    } else if (sink) {
        ++L.traceCount; // no time slot above the last level: counted, not written
    }
    if (L.measuring) endOverheadMeasurement(L.pushOverhead);
}

// Removes the innermost level. Above kMaxLevels there is no text to compare, so only the count
// goes down. Otherwise the stored entry must belong to the procedure that is leaving.
void fsPOP(const QString& file, const QString& signature, const QString&) {
    LayerState& L = layer();
    if (L.settings.disabled) return;
    if (L.traceCount == 1 && L.monitorFound) startOverheadMeasurement();
    waitWhileBusy();
    if (L.stackDepth > kMaxLevels) {
        --L.stackDepth;
    } else if (L.stackDepth >= 1 && entryHolds(L.callStack[L.stackDepth], file, signature)) {
        // Traced before the entry is emptied and the depth lowered.
        if (traceSinkActive()) {
            ++L.traceCount;
            fsTraceOut(fsFormatTraceLine(L.popOverhead, true));
        }
        L.callStack[L.stackDepth].resize(0); // keeps its room for the next entry at this level
        --L.stackDepth;
    } else {
        // With a mismatch the remaining levels cannot be matched to their procedures any more, so
        // the whole stack is dropped. Later pops of procedures still open arrive here as well,
        // until new pushes build it up again.
        L.stackDepth = 0;
        if (L.inIDE) unbalancedMessage(file, signature);
    }
    if (L.measuring) endOverheadMeasurement(L.popOverhead);
}

// Runs its body once; later calls return at the first test. Settings come first, then the line
// prefix and the monitor search, because the first trace line needs them.
void fsSTART() {
    LayerState& L = layer();
    if (L.settings.disabled || L.settings.started) return;
    const QString iniPath = inProgramFolder(fsIniName());
    platform::IniFile ini;
    const bool haveIni = ini.load(iniPath);
    readCircularSettings(ini);
    L.settings.started = true;
    const QDateTime now = hostNow();
    // Level 0 is no procedure but the start time; real frames begin at 1, where openFrames starts
    // too.
    L.callStack[0] = fsText(32) + QStringLiteral(" <") + fsDate(now) + QStringLiteral(", ") + fsTime(now) +
                     QLatin1Char('>');
    if (haveIni)
        readSettingsFile(ini);
    else
        useDefaultSettings();
    L.inIDE = false; // no development host runs this build
    L.linePrefix = QLatin1Char('[') + host().exeName + QStringLiteral("] ");
    L.entryTimes[0] = tickNow();
    findMonitor();
    fsTraceOut(L.linePrefix + fsText(20) + kCrLf);
    L.projectSource = host().exeName; // the source the program's own errors carry
}

QString fsIniName() {
    return host().exeName + QStringLiteral(".INI");
}

// A value from 1 to 5 makes resultFor return it without asking; another one, such as 0, would
// bring up the error dialog unless the run is silent.
int fsPresetAction() {
    return 5;
}

void pfErr(int errNumber, const QString& where) {
    const QString text = where + QLatin1Char(' ') + fsText(23) + QLatin1Char(' ') +
                         QString::number(errNumber) + QStringLiteral(", '") + standardDescription(errNumber) +
                         QStringLiteral("', inside FAILSAFE") + kCrLf;
    platform::prompter().msgBox(text, platform::vbCritical + platform::vbOKOnly,
                                QStringLiteral("FailSafe") + fsText(24));
}

// Copies the open frames, outermost first. The depth can exceed what is stored, hence the limit.
QStringList openFrames() {
    const LayerState& L = layer();
    QStringList out;
    const int stored = std::min(L.stackDepth, kMaxLevels);
    for (int d = 1; d <= stored; ++d)
        out.append(L.callStack[d]);
    return out;
}

int stackDepth() {
    return layer().stackDepth;
}

// An empty list tells the caller that no unwinding was recorded; it then has to use the frames
// still open.
QStringList unwoundFrames() {
    return layer().unwoundValid ? layer().unwound : QStringList();
}

} // namespace errortrap
