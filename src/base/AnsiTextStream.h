#pragma once

#include "base/FileRefusal.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// A text file in the single-byte code page with CR LF line ends, for writing, appending or reading.
// Replace writes beside the file and puts the whole text in its place only on commit, so a reader
// never finds half a file and a failure keeps the file that was there. A write that the disk refuses
// (full, failing) raises nothing: the stream keeps the first refusal and writes nothing more, and flush
// and commit answer false, so that the command tells it where it reports its outcome.
namespace base {

class AnsiTextStream {
public:
    enum class Mode { Create, Append, Read, Replace };

    AnsiTextStream() = default;
    AnsiTextStream(const AnsiTextStream&) = delete;
    AnsiTextStream& operator=(const AnsiTextStream&) = delete;
    ~AnsiTextStream();

    [[nodiscard]] bool open(const QString& path, Mode mode);
    bool isOpen() const { return device().isOpen(); }
    bool failed() const { return bool(refused); } // a write, flush or commit was refused
    // The first refusal when there was one, else what the device says (after a failed open, say).
    FileRefusal refusal() const;
    QFileDevice::FileError error() const { return refusal().error; }
    QString errorString() const { return refusal().reason; }

    void write(const QString& text);     // a piece of a line
    void writeLine(const QString& text); // the text and CR LF
    bool atEnd() const;
    QString readLine(); // without its line end (CR LF, LF or CR)
    // The same for a file that may be damaged: nothing for a line longer than `maxChars`, where the
    // reading stops part way.
    std::optional<QString> readLine(qsizetype maxChars);
    // The text written so far reaches the file (in Replace mode the one beside it); false when refused.
    [[nodiscard]] bool flush();
    // Replace: flushes the text to disk and puts it in place of the file; false when that failed (the
    // file that was there stays). Any other mode: closes the file; false when a write or the close was
    // refused.
    [[nodiscard]] bool commit();
    void close(); // a Replace text not committed is dropped; nothing is checked

private:
    const QFileDevice& device() const;
    QFileDevice& device();
    void keep(const FileRefusal& r); // keeps the first refusal

    QFile file;
    std::unique_ptr<QSaveFile> replacement; // open in Replace mode
    FileRefusal refused;
};

// The lines of the text file f as a line reader counts them; a file that cannot be opened raises
// run-time error 75.
int32_t countLinesInStream(const QString& f);

} // namespace base
