#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cstdint>
#include <memory>

// A text file in the single-byte code page with CR LF line ends, for writing, appending or reading.
// Replace writes beside the file and puts the whole text in its place only on commit, so a reader
// never finds half a file and a failure keeps the file that was there.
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
    QFileDevice::FileError error() const { return device().error(); }
    QString errorString() const { return device().errorString(); }

    void write(const QString& text);     // a piece of a line
    void writeLine(const QString& text); // the text and CR LF
    bool atEnd() const;
    QString readLine(); // without its line end (CR LF, LF or CR)
    // Replace: flushes the text to disk and puts it in place of the file; false when that failed (the
    // file that was there stays). Any other mode: closes the file, true.
    [[nodiscard]] bool commit();
    void close(); // a Replace text not committed is dropped

private:
    const QFileDevice& device() const;
    QFileDevice& device();

    QFile file;
    std::unique_ptr<QSaveFile> replacement; // open in Replace mode
};

// The lines of the text file f as a line reader counts them; a file that cannot be opened raises
// run-time error 75.
int32_t countLinesInStream(const QString& f);

} // namespace base
