/*
 * Turns an exception that reached a handler into an error report and ends the program.
 * fsHandleException sorts the exception by type, the short fsERROR overloads make a TrappedError
 * with its stack, and fsErrorBranch has the long fsERROR record and report it before it calls
 * EndProgram. The report lives in the shared LayerState: entry 0 of its error list is the local
 * error, and further entries come from a chained remote source. Tables in the code give each
 * number its category and standard text.
 */
#include "errortrap/FailSafeCapture.h"

#include "base/ProgramNames.h"
#include "errortrap/FailSafeHooks.h"
#include "errortrap/FailSafeLayer.h"
#include "errortrap/FailSafeLog.h"
#include "errortrap/FailSafeMail.h"
#include "errortrap/FailSafeState.h"
#include "errortrap/FailSafeSysInfo.h"
#include "errortrap/FailSafeText.h"
#include "errortrap/FailSafeTrace.h"
#include "platform/EndProgram.h"
#include "platform/LogNotice.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <new>

namespace errortrap {

namespace {

constexpr int kErrorExitCode = 1;
constexpr qint32 kAutomationError = 440;
constexpr qint64 kAutomationBase = 2147221504;
constexpr qint32 kInternalError = 51;
constexpr qint32 kOutOfMemory = 7;

// Both ends belong to the range, so a single number is written twice.
struct Range {
    qint64 lo;
    qint64 hi;
};
struct CategoryRow {
    int code;
    std::initializer_list<Range> ranges;
};

// Tried in order; the first row holding the number decides.
const CategoryRow kCategories[] = {
    {64, {{35600, 35618}}},
    {65, {{40000, 40059}}},
    {66, {{40500, 40516}}},
    {63, {{3452, 3453}, {3455, 3461}, {3463, 3463}, {3465, 3465}, {3472, 3472}, {3485, 3492},
          {3499, 3499}, {3510, 3510}, {3515, 3515}, {3520, 3520}, {3532, 3533}, {3545, 3546},
          {3548, 3550}, {3552, 3553}, {3559, 3561}, {3566, 3566}, {3569, 3569}, {3572, 3572},
          {3574, 3577}, {3584, 3584}, {3592, 3595}, {3605, 3605}, {3607, 3607}, {3626, 3626}}},
    {2, {{3, 46}, {50, 51}, {454, 455}}},
    {59,
     {{3006, 3006},
      {3008, 3009},
      {3045, 3046},
      {3050, 3052},
      {3186, 3189},
      {3196, 3197},
      {3211, 3212},
      {3218, 3218},
      {3225, 3225},
      {3260, 3261}}},
    {60, {{70, 70}}},
    {3,
     {{47, 49},
      {52, 76},
      {452, 453},
      {708, 708},
      {712, 713},
      {716, 716},
      {719, 719},
      {722, 722},
      {725, 725},
      {730, 731}}},
    {4, {{91, 95}}},
    {5, {{280, 298}}},
    {6, {{260, 260}, {320, 394}}},
    {7, {{400, 404}, {426, 426}}},
    {8, {{420, 425}}},
    {13, {{429, 430}, {432, 432}, {438, 438}, {440, 440}, {442, 443}, {445, 451}, {458, 458}}},
    {9, {{460, 461}, {520, 521}}},
    {10, {{480, 481}, {485, 485}}},
    {11, {{482, 484}}},
    {46, {{457, 457}, {600, 646}}},
    {54, {{2420, 2448}, {3000, 3463}, {3608, 3622}}},
    {12, {{708, 785}}},
    {45, {{30000, 30019}, {32001, 32015}}},
    {57, {{31003, 31004}, {31006, 31009}, {31017, 31019}, {31021, 31024}, {31026, 31029}, {31031, 31039}}},
    {47, {{20476, 20478}, {24574, 24574}, {28660, 28671}, {32751, 32766}}},
    {14, {{31999, 32767}}},
};

// Reads the number at the start of a text and ignores what follows: "12abc" gives 12, "5 (remote)"
// gives 5, and a text without one gives 0. Exponents are not read, so "1e5" gives 1.
double valueOf(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

void waitWhileBusy() {
    while (layer().busy && QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The innermost frame of the stack: its module and procedure, as the error list shows them.
std::pair<QString, QString> topFrame(const QStringList& stack) {
    // Searched from the end, because openFrames lists the innermost frame last.
    QString frame;
    for (qsizetype i = stack.size() - 1; i >= 0; --i)
        if (!stack[i].isEmpty()) {
            frame = stack[i];
            break;
        }
    if (frame.isEmpty()) return {};
    // Drops the depth and the tabs. "2 : <tab>main.cpp : Sub Load : ()" becomes "main.cpp : Sub
    // Load : ()", which gives the module "main.cpp" and the procedure "Sub Load" below.
    frame = frame.mid(frame.indexOf(QLatin1Char(':')) + 1).trimmed();
    while (frame.contains(QLatin1Char('\t')))
        frame = frame.mid(frame.indexOf(QLatin1Char('\t')) + 1).trimmed();
    const qsizetype colon = frame.indexOf(QLatin1Char(':'));
    // An entry without a separator counts as a module with no procedure.
    if (colon < 0) return {frame.trimmed(), QString()};
    const QString module = frame.left(colon).trimmed();
    const qsizetype next = frame.indexOf(QLatin1Char(':'), colon + 2);
    const QString procedure = frame.mid(colon + 2, next < 0 ? -1 : next - colon - 2).trimmed();
    return {module, procedure};
}

// Names that differ only in case or outer blanks are given once, others as "own << frame". The "
// << " also has a reader: unbalancedMessage takes it as the sign of a recorded error.
QString joined(const QString& own, const QString& frame) {
    return own.trimmed().compare(frame.trimmed(), Qt::CaseInsensitive) == 0
               ? frame
               : own + QStringLiteral(" << ") + frame;
}

// Takes the next "!"-separated field of a chained source; "<unknown>" once the text is used up.
QString nextField(QString& rest, bool& exhausted) {
    // For "a!b" the calls give "a", then "b", then "<unknown>" for each further one. A text ending
    // in "!" still yields one empty field before it counts as used up.
    if (exhausted) return QStringLiteral("<unknown>");
    const qsizetype bang = rest.indexOf(QLatin1Char('!'));
    QString field;
    if (bang < 0) {
        field = rest;
        rest.clear();
        exhausted = true;
    } else {
        field = rest.left(bang);
        rest = rest.mid(bang + 1);
    }
    return field;
}

void parseChain(qint32 localNumber) {
    LayerState& L = layer();
    ErrorEntry& first = L.errors[0];
    QString rest = first.source;
    const qint64 count = qint64(std::llround(valueOf(rest)));
    first.description = QStringLiteral("Remote ") + standardDescription(kAutomationError);
    first.category = fsCategoryName(fsErrorCategory(kAutomationError));
    // The count has no "!" behind it, so it is cut off here; otherwise it would stay in front of
    // the first group's source. With a count of 0 no group is read.
    if (count > 0) {
        static const QRegularExpression digits(QStringLiteral("^\\s*[-+]?\\d*\\.?\\d*"));
        rest.remove(digits);
    }
    // Groups meant for entries above the list's room are consumed and dropped.
    const int stored = int(std::clamp<qint64>(count, 0, kMaxChained));
    // Entries above this index hold nothing, so the count must match what the loop below stores.
    L.errorCount = stored;
    bool exhausted = false;
    for (qint64 a = count; a >= 1; --a) {
        ErrorEntry e;
        e.source = nextField(rest, exhausted) + QStringLiteral(" (remote)");
        e.module = nextField(rest, exhausted);
        e.procedure = nextField(rest, exhausted);
        const double line = valueOf(nextField(rest, exhausted));
        // A missing, unreadable or negative line becomes 0.
        e.lineNumber = line > 0 ? qint32(line) : 0;
        const qint64 raw = qint64(valueOf(nextField(rest, exhausted)));
        // Calculated in 64 bits, so the sum cannot overflow. With a negative number in the text, a
        // local number of -2147221499 gives 5.
        const qint64 number = raw < 0 ? localNumber + kAutomationBase : raw;
        e.errorNumber = qint32(number);
        e.category = fsCategoryName(fsErrorCategory(localNumber));
        e.description = standardDescription(number);
        if (a <= kMaxChained) L.errors[size_t(a)] = e;
    }
    // Overwritten only now, because the chain was read from this very field.
    first.source = L.projectSource + QStringLiteral(" (local)");
    first.errorNumber = kAutomationError;
    first.helpFile.clear();
    first.helpContext = 0;
    // Runs from the last entry down, so each one appends a text that is already complete. With A,
    // B and C in entries 0 to 2, entry 1 becomes "B << C" and then entry 0 "A << B << C"; the
    // other direction would leave entry 0 at "A << B".
    for (int a = stored - 1; a >= 0; --a) {
        ErrorEntry& e = L.errors[size_t(a)];
        const ErrorEntry& next = L.errors[size_t(a) + 1];
        e.source += QStringLiteral(" << ") + next.source;
        e.module += QStringLiteral(" << ") + next.module;
        e.procedure += QStringLiteral(" << ") + next.procedure;
    }
}

// Element 0 holds the number of frames and the frames start at 1, as in the call stack itself. The
// count is taken after the cut to kMaxLevels, so it agrees with what follows.
void copyStack(const QStringList& stack) {
    QStringList& copy = layer().stackCopy;
    const QStringList kept = stack.mid(0, kMaxLevels);
    copy = QStringList{QString::number(kept.size())} + kept;
}

void writeErrorTraceLine(const ErrorEntry& e) {
    fsTraceOut(layer().linePrefix + QStringLiteral("ERROR ") + QString::number(e.errorNumber) +
               QStringLiteral(" at ") + e.module + QStringLiteral(" : ") + e.procedure +
               QStringLiteral(" : Line ") + QString::number(e.lineNumber) + QStringLiteral(" : ") +
               e.description + kCrLf);
}

// An action from 1 to 5 is returned as it is. For others the dialog decides, except in a silent
// run or for -1, where nobody is asked and there is no result.
std::optional<int> resultFor(int action) {
    const Settings& s = layer().settings;
    const bool preset = action >= 1 && action <= 5;
    if (s.silentRun != kOn && action != -1) {
        if (preset) return action;
        return fsShowErrorDialog();
    }
    return preset ? std::optional<int>(action) : std::nullopt;
}

// file and signature of a call-stack entry: "d : <tabs>file : signature : args".
std::pair<QString, QString> entryParts(const QString& entry) {
    // Undoes the layout of writeFrameEntry: "2 : <tab>main.cpp : Sub Load : ()" gives "main.cpp"
    // and "Sub Load". A part that is not there comes back as an empty text.
    QString text = entry.mid(entry.indexOf(QStringLiteral(" : ")) + 3);
    text.remove(QLatin1Char('\t'));
    const QStringList parts = text.split(QStringLiteral(" : "));
    return {parts.value(0), parts.value(1)};
}

// Names the error's place by the innermost frame, or by empty texts when the stack is empty. The
// attribute holds only as long as fsErrorBranch ends in EndProgram::now without returning.
[[noreturn]] void branchFor(const TrappedError& error, const QStringList& stack) {
    const QString innermost = stack.isEmpty() ? QString() : stack.last();
    const auto [file, signature] =
        innermost.isEmpty() ? std::pair<QString, QString>() : entryParts(innermost);
    fsErrorBranch(file, signature, error, stack);
}

// Exceptions other than RuntimeError carry no stack of their own. By the time a handler runs, the
// frames between the throw and the handler have been popped, so the copy saved during unwinding is
// preferred to the frames still open.
QStringList stackOfUnknownError() {
    const QStringList unwound = unwoundFrames();
    return unwound.isEmpty() ? openFrames() : unwound;
}

} // namespace

// Rows overlap, so their order matters: 3260 is found under 59 before the wide range 3000 to 3463
// of 54 is reached, and 70 under 60 before 52 to 76 of 3. A number in no row gives 62 when
// negative, otherwise 15.
int fsErrorCategory(qint64 number) {
    for (const CategoryRow& row : kCategories)
        for (const Range& r : row.ranges)
            if (number >= r.lo && number <= r.hi) return row.code;
    return number < 0 ? 62 : 15;
}

// Each code that fsErrorCategory can return has a case here. A new row in kCategories needs one
// too, or its errors show as "Unknown Error Class".
QString fsCategoryName(int code) {
    switch (code) {
    case 2:
        return QStringLiteral("General run-time");
    case 3:
        return QStringLiteral("File System (disk, directory or file) access");
    case 4:
        return QStringLiteral("Non-initialzed object or variant");
    case 5:
        return QStringLiteral("Dynamic Data Exchange protocol");
    case 6:
        return QStringLiteral("Form, control, property or object value");
    case 7:
        return QStringLiteral("Form or MDI child form");
    case 8:
        return QStringLiteral("Object reference");
    case 9:
        return QStringLiteral("Clipboard access or format");
    case 10:
        return QStringLiteral("Picturebox or image control");
    case 11:
        return QStringLiteral("Printer access");
    case 12:
        return QStringLiteral("Design-time");
    case 13:
        return QStringLiteral("Object Linking and Embedding");
    case 14:
        return QStringLiteral("Custom Control or user defined");
    case 15:
        return QStringLiteral("User defined ");
    case 45:
        return QStringLiteral("Grid control");
    case 46:
        return QStringLiteral("ODBC");
    case 47:
        return QStringLiteral("Common Dialog");
    case 54:
        return QStringLiteral("Data Access");
    case 57:
        return QStringLiteral("OLE Container Control");
    case 59:
        return QStringLiteral("ODBC Network");
    case 60:
        return QStringLiteral("Network ");
    case 62:
        return QStringLiteral("Remote OLE Automation");
    case 63:
        return QStringLiteral("Replication");
    case 64:
        return QStringLiteral("Windows 95 Custom Control");
    case 65:
        return QStringLiteral("Remote Data Object (RDO)");
    case 66:
        return QStringLiteral("Remote Data Control (RDC)");
    default:
        return QStringLiteral("Unknown Error Class");
    }
}

// Also supplies the text of a RuntimeError raised without a description. Numbers without a case
// share the default text.
QString standardDescription(qint64 number) {
    switch (number) {
    case 3:
        return QStringLiteral("Return without GoSub");
    case 5:
        return QStringLiteral("Invalid procedure call or argument");
    case 6:
        return QStringLiteral("Overflow");
    case 7:
        return QStringLiteral("Out of memory");
    case 9:
        return QStringLiteral("Subscript out of range");
    case 10:
        return QStringLiteral("This array is fixed or temporarily locked");
    case 11:
        return QStringLiteral("Division by zero");
    case 13:
        return QStringLiteral("Type mismatch");
    case 14:
        return QStringLiteral("Out of string space");
    case 16:
        return QStringLiteral("Expression too complex");
    case 17:
        return QStringLiteral("Can't perform requested operation");
    case 18:
        return QStringLiteral("User interrupt occurred");
    case 20:
        return QStringLiteral("Resume without error");
    case 28:
        return QStringLiteral("Out of stack space");
    case 35:
        return QStringLiteral("Sub or Function not defined");
    case 47:
        return QStringLiteral("Too many DLL application clients");
    case 48:
        return QStringLiteral("Error in loading DLL");
    case 49:
        return QStringLiteral("Bad DLL calling convention");
    case 51:
        return QStringLiteral("Internal error");
    case 52:
        return QStringLiteral("Bad file name or number");
    case 53:
        return QStringLiteral("File not found");
    case 54:
        return QStringLiteral("Bad file mode");
    case 55:
        return QStringLiteral("File already open");
    case 57:
        return QStringLiteral("Device I/O error");
    case 58:
        return QStringLiteral("File already exists");
    case 59:
        return QStringLiteral("Bad record length");
    case 61:
        return QStringLiteral("Disk full");
    case 62:
        return QStringLiteral("Input past end of file");
    case 63:
        return QStringLiteral("Bad record number");
    case 67:
        return QStringLiteral("Too many files");
    case 68:
        return QStringLiteral("Device unavailable");
    case 70:
        return QStringLiteral("Permission denied");
    case 71:
        return QStringLiteral("Disk not ready");
    case 74:
        return QStringLiteral("Can't rename with different drive");
    case 75:
        return QStringLiteral("Path/File access error");
    case 76:
        return QStringLiteral("Path not found");
    case 91:
        return QStringLiteral("Object variable or With block variable not set");
    case 92:
        return QStringLiteral("For loop not initialized");
    case 93:
        return QStringLiteral("Invalid pattern string");
    case 94:
        return QStringLiteral("Invalid use of Null");
    case 380:
        return QStringLiteral("Invalid property value");
    case 424:
        return QStringLiteral("Object required");
    case 429:
        return QStringLiteral("ActiveX component can't create object");
    case 438:
        return QStringLiteral("Object doesn't support this property or method");
    case 440:
        return QStringLiteral("Automation error");
    case 450:
        return QStringLiteral("Wrong number of arguments or invalid property assignment");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

QString supportRecipient() {
    return platform::setting(QStringLiteral("ErrorReport"), QStringLiteral("SupportRecipient"));
}

// Records the error in the layer's state, then traces, mails and logs it as the settings ask.
// Exceptions raised in the try block stay inside, since the caller is already handling an error. A
// disabled layer records nothing and gives no result.
std::optional<int> fsERROR(const QString& file, const QString& signature, const TrappedError& error,
                           const QStringList& stack) {
    LayerState& L = layer();
    if (L.settings.disabled) return std::nullopt;
    // Declared outside the try, so a failure in the mail or the log still returns the action
    // chosen before it.
    std::optional<int> result;
    try {
        // Started first, so that an error before the first traced call knows the program's own source.
        if (!L.settings.started) fsSTART();
        // Clears the former error entirely, so that none of its chained entries show up under the
        // new one.
        L.errors.fill(ErrorEntry{});
        L.errorCount = 0;
        ErrorEntry& first = L.errors[0];
        // An error without a source is taken as the program's own. The comparison below has to
        // come before the suffix is added; an explicit source equal to projectSource counts as
        // local as well.
        first.source = error.source.isEmpty() ? L.projectSource : error.source;
        first.source +=
            first.source == L.projectSource ? QStringLiteral(" (local)") : QStringLiteral(" (remote)");
        waitWhileBusy();
        first.category = fsCategoryName(fsErrorCategory(error.number)) + fsText(16);
        const auto [module, procedure] = topFrame(stack);
        first.module = joined(file, module);
        first.procedure = joined(signature, procedure);
        first.lineNumber = error.lineNumber;
        first.errorNumber = error.number;
        // "!" separates the fields of a chained remote error, so a source containing it is
        // unpacked by parseChain, which sets the description and help fields itself.
        if (!first.source.contains(QLatin1Char('!'))) {
            first.helpFile = error.helpFile;
            first.helpContext = error.helpContext;
            first.description =
                error.description.isEmpty() ? standardDescription(error.number) : error.description;
        } else {
            parseChain(error.number);
        }
        // Comes after the chain is unpacked, because parseChain rewrites the number, module and
        // procedure that this line shows.
        writeErrorTraceLine(first);
        copyStack(stack);
        const int action = fsPresetAction();
        if (L.settings.displayMode == kOn) fsSystemInfo(L.sysInfoText);
        result = resultFor(action);
        // Set before the attempt, so that fatalMessageText can tell a mail that failed from one
        // that was never due.
        L.mailTried = !L.settings.mailAddress.isEmpty();
        if (L.mailTried) L.mailSent = fsMailErrorReport();
        if (L.settings.writeToDisk) {
            L.logWritten = fsWriteErrorLog();
            // Kept as an absolute path, which shownLogName needs for comparing folders.
            L.logWrittenTo = QFileInfo(L.settings.logFileName).absoluteFilePath();
        }
    } catch (...) {
        // The layer reports what it can and never raises to its caller.
    }
    // Reached after a caught failure as well. If busy stayed set, waitWhileBusy would hold up the
    // next push or pop.
    if (ErrorDialogHost* dialog = errorDialogHost()) dialog->unload();
    L.busy = false;
    return result;
}

// The log as the fatal message names it: by its file name beside the program, by its path elsewhere.
QString shownLogName(const QString& path) {
    // With the program in /opt/app, the log /opt/app/error.log is shown as "error.log", while
    // /var/log/error.log keeps its full path.
    const QFileInfo log(path);
    return log.absolutePath() == QFileInfo(host().programFolder).absoluteFilePath() ? log.fileName() : path;
}

// The message tells where the report really went: the log the settings chose, the mail's recipient only
// once the mail was handed over, and so never a lost report as kept.
QString fatalMessageText() {
    const LayerState& L = layer();
    // The short name may not be set yet this early in the program, so the executable's name stands
    // in for it.
    const QString name = base::programShortName.isEmpty() ? host().exeName : base::programShortName;
    QString text = name + QStringLiteral(" encountered a fatal error and has terminated!  ");
    if (L.logWritten)
        text += QStringLiteral("Information regarding this fault is in the file ") +
                shownLogName(L.logWrittenTo) + QLatin1Char('.');
    else
        text += QStringLiteral("No information regarding this fault could be written to a file.");
    if (L.mailTried) {
        text += L.mailSent
                    ? QStringLiteral(
                          "  If this computer is configured for email, the file has been forwarded to ")
                    : QStringLiteral("  The report could not be mailed to ");
        text += L.settings.mailAddress + QLatin1Char('.');
    }
    return text;
}

void fsErrorBranch(const QString& file, const QString& signature, const TrappedError& error,
                   const QStringList& stack) {
    static bool inBranch = false; // an error while ending must not report itself again
    // If the program is already ending, or the error arose during this very report, nothing is
    // reported again and control goes straight to the end below.
    if (!inBranch && !platform::EndProgram::requested()) {
        inBranch = true;
        fsERROR(file, signature, error, stack);
        platform::tellHeldLogNotices(); // the error log among them, before the program ends
        // The message box appears only while bMainLoaded is unset; afterwards the program ends
        // without this message. It must follow fsERROR, whose log and mail results make up its
        // text.
        if (!base::bMainLoaded)
            platform::prompter().msgBox(fatalMessageText(), platform::vbCritical + platform::vbOKOnly,
                                        host().exeName + QStringLiteral(" stopped"));
        inBranch = false;
    }
    platform::EndProgram::now(kErrorExitCode);
}

// The stack comes from the exception, which copied it when it was built, so later pops do not
// matter here.
void fsERROR(const base::RuntimeError& error) {
    TrappedError e;
    e.number = error.number();
    e.description = error.description();
    e.source = error.source();
    branchFor(e, error.callStack());
}

void fsERROR(const std::exception& error) {
    TrappedError e;
    // The cast on a pointer gives null for another type instead of throwing. Running out of memory
    // gets number 7 and the standard text, other exceptions number 51 and their own message.
    const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
    e.number = outOfMemory ? kOutOfMemory : kInternalError;
    e.description = outOfMemory ? standardDescription(kOutOfMemory) : QString::fromLocal8Bit(error.what());
    branchFor(e, stackOfUnknownError());
}

// For a thrown object that is no std::exception. The description stays empty, so fsERROR fills in
// the standard text of 51, "Internal error".
void fsERROR() {
    TrappedError e;
    e.number = kInternalError;
    branchFor(e, stackOfUnknownError());
}

// Two try blocks are needed because a catch clause does not cover exceptions thrown by its
// siblings: a ProgramEnded raised while an error is being handled is caught by the outer one.
// RuntimeError is tested before std::exception so that it keeps its number and stack. The pointer
// must not be null, as rethrow_exception requires.
void fsHandleException(std::exception_ptr error) {
    try {
        try {
            std::rethrow_exception(error);
        } catch (const platform::ProgramEnded&) {
            return;
        } catch (const base::RuntimeError& e) {
            fsERROR(e);
        } catch (const std::exception& e) {
            fsERROR(e);
        } catch (...) {
            fsERROR();
        }
    } catch (const platform::ProgramEnded&) {
    }
}

} // namespace errortrap
