#pragma once

#include "base/FileRefusal.h"

#include <QByteArrayView>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>

// Writing a file whole. A write the system cut short (a full disk takes the bytes of its last page, then
// refuses) says nothing of its cause; only the next write of the rest does, so the writers here always
// ask for the rest before they give up.
namespace base {

// Writes all of `bytes`, asking for the rest after a short write; the refusal when the disk took less.
[[nodiscard]] FileRefusal writeAll(QFileDevice& file, QByteArrayView bytes);
// Writes out what `file` holds in its buffer, the same way.
[[nodiscard]] FileRefusal flushAll(QFileDevice& file);

// Renames `from` to `to` as the system does, putting it in place of a file `to`; the refusal, if any.
[[nodiscard]] FileRefusal renameFile(const QString& from, const QString& to);

// Puts the text of `file` in place only once every byte of it is on the disk. QSaveFile::commit of the
// Qt on Debian 12 checks neither its last flush nor the sync, so on a full disk it would put a short or
// empty file in place of a good one and say it had worked. A refusal leaves the file that was there;
// the caller drops `file`, and with it the text beside.
[[nodiscard]] FileRefusal commitWhole(QSaveFile& file);

} // namespace base
