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
// Appends `lines` (each ended by a line feed) to a log `file` open unbuffered for appending. When the
// disk refuses part way, the file is cut back to the end of the last whole line it took, so that it
// always ends on a whole line and the next line starts one of its own.
[[nodiscard]] FileRefusal appendWholeLines(QFileDevice& file, QByteArrayView lines);

// Renames `from` to `to` as the system does, putting it in place of a file `to`; the refusal, if any.
[[nodiscard]] FileRefusal renameFile(const QString& from, const QString& to);

// Puts the text of `file` in place only once every byte of it is on the disk. QSaveFile::commit of the
// Qt on Debian 12 checks neither its last flush nor the sync, so on a full disk it would put a short or
// empty file in place of a good one and say it had worked. A refusal leaves the file that was there;
// the caller drops `file`, and with it the text beside.
[[nodiscard]] FileRefusal commitWhole(QSaveFile& file);

// Puts `bytes` in place of the file `path`, the file before kept as `backup`, so that at every instant
// a whole file stands at `path`, the old one or the new, whenever the program is ended: the new text is
// written whole to the disk beside it (`path` + ".new") with the mode of the old file, an older backup
// is deleted, the old file becomes the backup (a second name of it, else a copy), the new file is
// renamed over the old, and the folder is synced so that the new name stays. The rename replaces the
// old name in one step, so the old file never has to be put back, and the user who may write the folder
// may replace a file that is read-only to them.
struct Replacement {
    FileRefusal refusal;
    bool placed = false; // the new file stands at `path` (a refusal then is the folder's sync)
};
[[nodiscard]] Replacement replaceWhole(const QString& path, QByteArrayView bytes, const QString& backup);

} // namespace base
