#pragma once

#include <QFile>
#include <QString>

// A text file in the single-byte code page with CR LF line ends, for writing, appending or reading.
namespace linkutil {

class AnsiTextStream {
public:
    enum class Mode { Create, Append, Read };

    AnsiTextStream() = default;
    AnsiTextStream(const AnsiTextStream&) = delete;
    AnsiTextStream& operator=(const AnsiTextStream&) = delete;
    ~AnsiTextStream();

    [[nodiscard]] bool open(const QString& path, Mode mode);
    bool isOpen() const { return file.isOpen(); }
    QFileDevice::FileError error() const { return file.error(); }
    QString errorString() const { return file.errorString(); }

    void write(const QString& text);     // a piece of a line
    void writeLine(const QString& text); // the text and CR LF
    bool atEnd() const;
    QString readLine(); // without its line end (CR LF, LF or CR)
    void close();

private:
    QFile file;
};

} // namespace linkutil
