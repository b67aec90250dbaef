#pragma once

#include <QString>

#include <optional>

// The system state report: the program, the operating system, memory, processor, drives, the
// screen and the processes running at the moment of the call.
namespace errortrap {

struct MemoryStatus {
    int memoryLoad = 0; // percent of physical memory in use
    qint64 totalPhys = 0;
    qint64 availPhys = 0;
    qint64 totalVirtual = 0;
    qint64 availVirtual = 0;
};
std::optional<MemoryStatus> readMemoryStatus();
// The figures of /proc/meminfo, apart for tests.
std::optional<MemoryStatus> parseMemInfo(const QByteArray& meminfo);

void fsSystemInfo(QString& text);
void fsRefreshSystemInfo();
void fsShowSystemInfo(const QString& text);

struct CpuInfo {
    int processorType = 0; // 586 for the x86 family, 0 when unknown
    int level = 0;         // the family
    int revision = 0;      // model << 8 | stepping
};
CpuInfo parseCpuInfo(const QByteArray& cpuinfo);
QString cpuLine(const CpuInfo& cpu);
QString memorySection(const std::optional<MemoryStatus>& m);

} // namespace errortrap
