#include "errortrap/FailSafe.h"

#include <QFileInfo>

#include <vector>

namespace fs {

namespace {
constexpr int kMaxDepth = 1000;

std::vector<QString>& frames() {
    static std::vector<QString> f;
    return f;
}
int depth = 0; // may exceed the stored frames when calls nest past the limit
} // namespace

RuntimeError::RuntimeError(int number, QString description, QString source)
    : num(number), desc(std::move(description)), src(std::move(source)), stack(openFrames()),
      whatText(QStringLiteral("%1: %2").arg(num).arg(desc).toUtf8()) {}

void raise(int number, const QString& description, const QString& source) {
    throw RuntimeError(number, description, source);
}

Frame::Frame(const char* sourceFile, const char* kind, const char* name, const QString& args) : pushed(false) {
    ++depth;
    if (depth <= kMaxDepth) {
        const QString file = QFileInfo(QString::fromUtf8(sourceFile)).fileName();
        frames().push_back(file + QStringLiteral(" : ") + QString::fromLatin1(kind) + QLatin1Char(' ') +
                           QString::fromUtf8(name) + QStringLiteral(" : ") + args);
        pushed = true;
    }
}

Frame::~Frame() {
    if (pushed) frames().pop_back();
    --depth;
}

QStringList openFrames() {
    QStringList out;
    for (const auto& f : frames()) out.append(f);
    return out;
}

int stackDepth() { return depth; }

} // namespace fs
