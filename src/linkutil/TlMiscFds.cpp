#include "linkutil/TlMiscFds.h"

#include "errortrap/FailSafe.h"

namespace linkutil {

QString fdsSizeColumn(int n) {
    return u'F' + QString::number(n) + QStringLiteral("Size");
}

void invalidateFdsCache(comms_t& ct) {
    ct.fds.registerNumber = fdsCacheInvalid;
}

bool GetFDSEntry(comms_t& ct, int16_t file) {
    FS_FUNC_ARGS("GetFDSEntry", ct.regno + QStringLiteral(", ") + QString::number(file));
    if (ct.fds.registerNumber == ct.regno && ct.fds.fileNumber == file) return true;
    return getTLFDSEntry(ct.regno, file, ct.fds);
}

bool getTLFDSEntry(const QString& reg_Number, int16_t file, FDSEntry& f) {
    FS_FUNC_ARGS("getTLFDSEntry", reg_Number + QStringLiteral(", ") + QString::number(file));
    (void)f;
    return false;
}

} // namespace linkutil
