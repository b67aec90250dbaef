/*
 * Builds a plain-text report on the running program and its machine. One function per topic
 * returns its lines, and fsSystemInfo joins them in a fixed order and hands the result to the
 * error dialog. The figures come from Qt, uname, sysconf and the files under /proc. Reading is
 * kept apart from parsing: parseMemInfo and parseCpuInfo take bytes, and memorySection and cpuLine
 * turn the parsed values into lines. A /proc file that cannot be read gives a shorter section or
 * an unknown value and does not stop the report.
 */
#include "errortrap/FailSafeSysInfo.h"

#include "errortrap/FailSafeHooks.h"
#include "errortrap/FailSafeLayer.h"
#include "errortrap/FailSafeState.h"
#include "errortrap/FailSafeText.h"
#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <QSysInfo>

#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>

namespace errortrap {

namespace {

constexpr char kUnknown[] = "<Unknown>";

// Read from the kernel's own files; what the process may not read counts as missing.
QByteArray readProcFile(const QString& path) {
    // Files under /proc report a size of zero, so the content is read to its end, not by size.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString computerName20() {
    // The width is fixed at 20: a longer host name is cut, and "alpha" gets 15 blanks behind it.
    // Cutting first keeps the blank count from going negative.
    QString name = QSysInfo::machineHostName().left(20);
    return name + QString(20 - name.size(), QLatin1Char(' '));
}

QString applicationSection() {
    const HostInfo& h = host();
    QString t;
    auto line = [&t](const QString& s) { t += s + kCrLf; };
    const QString hostName = QSysInfo::machineHostName();
    line(hostName.isEmpty() ? QStringLiteral("Application")
                            : QStringLiteral("Application running on computer ") + computerName20());
    line(QStringLiteral("   Title...............") + h.title);
    line(QStringLiteral("   Path................") + h.programFolder);
    line(QStringLiteral("   Project Version.....") + versionWithDatabase());
    line(QStringLiteral("   OLE Server..........NO"));
    line(QStringLiteral("   Previous Instance...False"));
    if (!layer().inIDE) {
        // Without an application object there is no path to ask for. The empty QFileInfo then
        // fails exists(), which drops the time stamp and size lines but keeps the name line.
        const QFileInfo exe(QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                         : QString());
        line(QStringLiteral("  EXE Name............") + h.exeName);
        if (exe.exists()) {
            line(QStringLiteral("  EXE Time Stamp......") +
                 QLocale::system().toString(exe.lastModified(), QLocale::ShortFormat));
            line(QStringLiteral("  EXE Size............") + formatThousands(exe.size()) +
                 QStringLiteral(" bytes"));
        }
        line({});
    }
    return t;
}

// Linux names no platform of the table, so the version line starts with its blank.
QString operatingSystemSection() {
    QString t;
    auto line = [&t](const QString& s) { t += s + kCrLf; };
    line(QStringLiteral("Operating System"));
    utsname u{};
    if (uname(&u) == 0) {
        // A release of "6.8.0-45-generic" splits into "6", "8" and "0-45-generic" and prints as "
        // 6.8". value() gives an empty array element for a part that is not there, and toInt turns
        // that into 0.
        const QStringList release = QString::fromLocal8Bit(u.release).split(QLatin1Char('.'));
        line(QLatin1Char(' ') + QString::number(release.value(0).toInt()) + QLatin1Char('.') +
             QString::number(release.value(1).toInt()));
        line(QStringLiteral("   Service Pack........<none installed>"));
        line(QStringLiteral("   Debug Kernel........No"));
    }
    line(QStringLiteral("   Language............") + QString::fromLatin1(kUnknown));
    line(QStringLiteral("   Windows Directory...") + QString::fromLatin1(kUnknown));
    line(QStringLiteral("   Current Path........") + QDir::currentPath());
    line({});
    return t;
}

// Counts whole units of 1024 bytes, rounded down: 1536 bytes give "1K".
QString inK(qint64 bytes) {
    return formatThousands(bytes / 1024) + QLatin1Char('K');
}

QString processorSection() {
    QString t;
    t += QStringLiteral("Processor") + kCrLf;
    // An unreadable cpuinfo arrives as empty bytes, parses to processor type 0 and prints as
    // "Unknown".
    t += cpuLine(parseCpuInfo(readProcFile(QStringLiteral("/proc/cpuinfo")))) + kCrLf;
    t += QStringLiteral("   Number of CPUs......") + QString::number(sysconf(_SC_NPROCESSORS_ONLN)) + kCrLf;
    return t;
}

// The file system type decides the kind of drive, and free space is shown for the last kind alone.
// A type in neither list, such as ext4 or tmpfs, counts as fixed.
QString driveText(const QStorageInfo& volume) {
    const QByteArray type = volume.fileSystemType();
    static const QList<QByteArray> network = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs"};
    static const QList<QByteArray> cd = {"iso9660", "udf"};
    if (network.contains(type)) return QStringLiteral("...........Network   ");
    if (cd.contains(type)) return QStringLiteral("...........CD        ");
    // A KB is 1000 bytes here, unlike the 1024 of inK, and the result is rounded to the nearest:
    // 1234567 bytes become 1235.
    const qint64 freeKb = qint64(std::llround(double(volume.bytesAvailable()) / 1000.0));
    return QStringLiteral("...........Fixed     ") + formatThousands(freeKb) + QStringLiteral(" KB Free");
}

// Linux has no drive letters and no floppies by letter: each mounted volume is one disk.
QString driveSection() {
    QList<QStorageInfo> volumes;
    // Volumes are filtered before they are counted, so the disk count matches the number of drive
    // lines below it.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady()) volumes.append(v);
    QString t;
    t += QStringLiteral("Drives") + kCrLf;
    t += QStringLiteral("   Floppies............0") + kCrLf;
    t += QStringLiteral("   Disks...............") + QString::number(volumes.size()) + kCrLf;
    for (const QStorageInfo& v : volumes)
        t += QStringLiteral("   Drive ") + v.rootPath() + QLatin1Char(':') + driveText(v) + kCrLf;
    return t;
}

// The values the system would read from the Windows INI files, which Linux has not.
QString unknownLine(const char* label) {
    return QString::fromLatin1(label) + QString::fromLatin1(kUnknown) + kCrLf;
}

QString devicesSection() {
    QString t;
    // Without a screen the lines for colours, screen size and mouse presence are left out; the
    // rest of the section is fixed text.
    const auto screen = screenInfo();
    t += QStringLiteral("Printer") + kCrLf + unknownLine("   Description.........");
    t += QStringLiteral("Ports") + kCrLf + unknownLine("   Serial Driver.......") +
         unknownLine("   Com1................") + unknownLine("   Com2................") +
         unknownLine("   Com3................") + unknownLine("   Com4................");
    t += QStringLiteral("Network") + kCrLf + unknownLine("   Driver..............") +
         unknownLine("   Description.........");
    t += QStringLiteral("General Video Information") + kCrLf + unknownLine("   Driver..............") +
         unknownLine("   Description.........");
    if (screen) {
        // A depth of 24 bits gives 16777216 colours. Depths outside 0 to 62 give 0, because a
        // signed 64-bit value cannot hold 1 shifted by 63 or more, and a negative shift is
        // undefined.
        const qint64 colors =
            screen->bitsPerPixel >= 0 && screen->bitsPerPixel < 63 ? (qint64(1) << screen->bitsPerPixel) : 0;
        t += QStringLiteral("   Colors..............") + QString::number(colors) + kCrLf;
        t += QStringLiteral("   Screen size.........") + QString::number(screen->width) +
             QStringLiteral(" X ") + QString::number(screen->height) + kCrLf;
    }
    t += QStringLiteral("Mouse") + kCrLf;
    if (screen)
        t += QStringLiteral("   Mouse Present.......") +
             (screen->mousePresent ? QStringLiteral("Yes") : QStringLiteral("No")) + kCrLf;
    t += unknownLine("   Driver..............") + unknownLine("   Description.........");
    t += QStringLiteral("Keyboard") + kCrLf + unknownLine("   Driver..............") +
         unknownLine("   Description.........") + kCrLf;
    return t;
}

QString processBlock(qint64 pid, const QString& path) {
    QString t;
    t += QStringLiteral("   Module Name.........") + path + kCrLf;
    // The prefix stays outside toUpper, so the "x" remains small while the digits are capitals:
    // 44031 prints as 0xABFF.
    t += QStringLiteral("   Process ID..........0x") + QString::number(pid, 16).toUpper() + kCrLf;
    t += QStringLiteral("   Thread Count........") + kCrLf;
    t += QStringLiteral("   Full Path...........") + path + kCrLf;
    return t + kCrLf;
}

// Every process whose executable this user may read, in the order of their ids.
QString processSection() {
    QString t;
    t += QStringLiteral("////////////////////////////////////////////") + kCrLf;
    t += QStringLiteral("/// Processes Running Concurrently with  ///") + kCrLf;
    t += QStringLiteral("/// ") + host().title + QStringLiteral(" at Time of Error            ///") + kCrLf;
    t += QStringLiteral("////////////////////////////////////////////") + kCrLf + kCrLf;
    QList<qint64> pids;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        // Process directories are named by number; a name such as "sys" fails the conversion and
        // drops out.
        const qint64 pid = name.toLongLong(&ok);
        if (ok) pids.append(pid);
    }
    // The listing comes in name order, where "10" stands before "9", so the numbers are sorted
    // themselves.
    std::sort(pids.begin(), pids.end());
    for (qint64 pid : pids) {
        // The target is empty for kernel threads, for processes this user may not inspect and for
        // those that ended after the listing. They get no block.
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (!exe.isEmpty()) t += processBlock(pid, exe);
    }
    return t;
}

// Returns the number of one "Key:   value kB" line, still in kB. The found flag tells a missing
// key from a real 0, since both return 0.
qint64 meminfoKb(const QByteArray& text, const QByteArray& key, bool* found) {
    for (const QByteArray& line : text.split('\n')) {
        // The colon belongs to the match, so a key cannot hit a longer one that starts the same
        // way, as "Active" would hit "Active(anon)".
        if (!line.startsWith(key + ':')) continue;
        *found = true;
        // simplified() folds the run of blanks, so "   16384 kB" splits into "16384" and "kB".
        const QList<QByteArray> parts = line.mid(key.size() + 1).simplified().split(' ');
        return parts.value(0).toLongLong();
    }
    *found = false;
    return 0;
}

} // namespace

// Both physical figures are required, and nullopt is returned when either is missing; a missing
// virtual figure counts as 0. The load is 100 minus the free percentage rounded down: with 3000 of
// 8000 kB available, 37 percent is free and the load is 63.
std::optional<MemoryStatus> parseMemInfo(const QByteArray& meminfo) {
    bool haveTotal = false, haveAvail = false, haveLimit = false, haveCommitted = false;
    MemoryStatus m;
    // The file counts in kB while the struct holds bytes, hence the factor on each figure.
    m.totalPhys = meminfoKb(meminfo, "MemTotal", &haveTotal) * 1024;
    m.availPhys = meminfoKb(meminfo, "MemAvailable", &haveAvail) * 1024;
    if (!haveTotal || !haveAvail) return std::nullopt;
    m.totalVirtual = meminfoKb(meminfo, "CommitLimit", &haveLimit) * 1024;
    const qint64 committed = meminfoKb(meminfo, "Committed_AS", &haveCommitted) * 1024;
    // With overcommit the committed amount can exceed the limit, so the difference is held at 0: a
    // limit of 8 GB with 10 GB committed leaves 0 available.
    m.availVirtual = std::max<qint64>(0, m.totalVirtual - committed);
    // A zero total has no load to speak of.
    m.memoryLoad = m.totalPhys > 0 ? int(100 - (m.availPhys * 100) / m.totalPhys) : 0;
    return m;
}

std::optional<MemoryStatus> readMemoryStatus() {
    return parseMemInfo(readProcFile(QStringLiteral("/proc/meminfo")));
}

// An empty status leaves just the heading and a blank line.
QString memorySection(const std::optional<MemoryStatus>& m) {
    QString t;
    t += QStringLiteral("Memory Information") + kCrLf;
    if (m) {
        t += QStringLiteral("   Total Physical......") + inK(m->totalPhys) + kCrLf;
        // Below 1024 bytes inK would print a bare "K", because formatThousands returns an empty
        // text for 0.
        t += m->availPhys < 1024 ? QStringLiteral("   Available Physical..<none>")
                                 : QStringLiteral("   Available Physical..") + inK(m->availPhys);
        t += kCrLf;
        t += QStringLiteral("   Virtual Memory......") + inK(m->totalVirtual) + kCrLf;
        t += QStringLiteral("   Available Virtual...") + inK(m->availVirtual) + kCrLf;
        // The test avoids a division by zero. 3000 of 8000 kB prints as "37.5" and the percent
        // sign, with the decimal separator of the system's locale.
        if (m->totalPhys > 0)
            t += QStringLiteral("   Pct Physical Free...") +
                 formatTwoDecimals(double(m->availPhys) / double(m->totalPhys) * 100.0) + QLatin1Char('%') +
                 kCrLf;
    }
    return t + kCrLf;
}

// Collects the "key : value" lines of the first processor. A vendor_id line marks the text as x86;
// without one the collected values are dropped and a default CpuInfo of type 0 is returned.
CpuInfo parseCpuInfo(const QByteArray& cpuinfo) {
    CpuInfo cpu;
    int model = 0, stepping = 0;
    bool x86 = false;
    for (const QByteArray& raw : cpuinfo.split('\n')) {
        const qsizetype colon = raw.indexOf(':');
        if (colon < 0) {
            if (x86 && raw.trimmed().isEmpty()) break; // the first processor is enough
            continue;
        }
        const QByteArray key = raw.left(colon).trimmed();
        const QByteArray value = raw.mid(colon + 1).trimmed();
        if (key == "vendor_id")
            x86 = true;
        else if (key == "cpu family")
            cpu.level = value.toInt();
        else if (key == "model")
            model = value.toInt();
        else if (key == "stepping")
            stepping = value.toInt();
    }
    if (!x86) return {};
    cpu.processorType = 586;
    // Model and stepping get one byte each, so model 8 with stepping 6 gives 0x0806. cpuLine takes
    // the two apart again.
    cpu.revision = ((model & 0xFF) << 8) | (stepping & 0xFF);
    return cpu;
}

// Type 586 alone gets past the first switch. parseCpuInfo yields 586 or 0, so the other named
// types appear just for a CpuInfo filled in elsewhere.
QString cpuLine(const CpuInfo& cpu) {
    const QString head = QStringLiteral("   CPU.................");
    switch (cpu.processorType) {
    case 386:
        return head + QStringLiteral("Intel 386");
    case 486:
        return head + QStringLiteral("Intel 486");
    case 4000:
        return head + QStringLiteral("MIPS R4000");
    case 21064:
        return head + QStringLiteral("DEC Alpha 21064");
    case 586:
        break;
    default:
        return head + QStringLiteral("Unknown");
    }
    if (cpu.level != 6) return head + QStringLiteral("Intel Pentium");
    // Four digits with leading zeros put the model in the left pair and the stepping in the right:
    // 0x0806 becomes "0806", then "08" and "06".
    const QString hex = QStringLiteral("%1").arg(cpu.revision & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
    const QString modelDigits = hex.left(2);
    const QString stepping = QStringLiteral(", Stepping ") + hex.right(2);
    // The mask clears the low four bits, where steppings 0 to 15 sit, so they do not affect the
    // choice: 0x0806 becomes 0x0800 and names the Pentium III with model 08.
    switch (cpu.revision & 0x0FF0) {
    case 0x100:
        return head + QStringLiteral("Intel Pentium Pro, Model 1") + stepping;
    case 0x300:
        return head + QStringLiteral("Intel Pentium II, Model 3") + stepping;
    case 0x400:
        return head + QStringLiteral("Intel Pentium II, Model 4") + stepping;
    case 0x500:
        return head +
               QStringLiteral("Intel Pentium II Model 5, Pentium II Xeon Model 5, or Celeron Model 5") +
               stepping;
    case 0x600:
        return head + QStringLiteral("Intel Celeron, Model 6") + stepping;
    case 0x700:
    case 0x800:
        return head + QStringLiteral("Intel Pentium III or Pentium III Xeon Model, ") + modelDigits +
               stepping;
    default:
        return head + QStringLiteral("Type Unknown, Model ") + modelDigits + stepping;
    }
}

// Replaces whatever the caller's text held, and shows the same report in the dialog if there is
// one.
void fsSystemInfo(QString& text) {
    showBusyPointer(true);
    // Pending events are dispatched before the gathering starts, so handlers of other events can
    // run inside this call. It needs an application object.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    text.clear();
    text += applicationSection();
    text += operatingSystemSection();
    text += memorySection(readMemoryStatus());
    text += processorSection();
    text += driveSection();
    text += devicesSection();
    text += processSection();
    text += kCrLf;
    fsShowSystemInfo(text);
    // Must pair with the call at the top: showHourglass stacks its cursors, so leaving this out
    // would keep the wait cursor on.
    showBusyPointer(false);
}

// The local text is thrown away; the refresh takes effect through the dialog, which fsSystemInfo
// updates as its last step but one.
void fsRefreshSystemInfo() {
    QString text;
    fsSystemInfo(text);
}

// With no dialog registered this does nothing, so fsSystemInfo can also be called for its text
// alone.
void fsShowSystemInfo(const QString& text) {
    if (ErrorDialogHost* dialog = errorDialogHost()) dialog->showSystemInfo(text);
}

} // namespace errortrap
