#pragma once

// The shared flags the exports and imports raise while they run, each cleared on every way out.
namespace datafiles {

// bExporting, stepOverallProgress and WantToCommsLog, for the run of an export command.
class ExportFlags {
public:
    ExportFlags();
    ~ExportFlags();
    ExportFlags(const ExportFlags&) = delete;
    ExportFlags& operator=(const ExportFlags&) = delete;
};

// Clears bExporting when the export procedure ends, whichever way.
class ExportingCleared {
public:
    ExportingCleared() = default;
    ~ExportingCleared();
    ExportingCleared(const ExportingCleared&) = delete;
    ExportingCleared& operator=(const ExportingCleared&) = delete;
};

void setOverallProgressStepping(bool on); // stepOverallProgress

// stepOverallProgress, for the run of an import command.
class OverallProgressStepping {
public:
    OverallProgressStepping();
    ~OverallProgressStepping();
    OverallProgressStepping(const OverallProgressStepping&) = delete;
    OverallProgressStepping& operator=(const OverallProgressStepping&) = delete;
};

} // namespace datafiles
