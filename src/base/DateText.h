#pragma once

#include <QDateTime>
#include <QString>

namespace base {

// A date and time as the program shows it to the user: the user's short date, a blank and the time
// to the second ("14/03/2026 17:05:00" in a British locale).
QString dateTimeText(const QDateTime& when);

} // namespace base
