#pragma once

#include <QString>

// Keeps passwords out of argument dumps, traces, the error log and the mailed report.
namespace errortrap {

inline constexpr char kRedacted[] = "<redacted>";

// The text with every known secret where it stands as a value (a whole argument, quoted value, bare
// dump or line, blanks aside), every value of a password-like name ("netPassword=...", "pwd=..."),
// every Basic-authentication credential and every password in a URL replaced.
QString redact(const QString& text);

// A secret that must never appear in the layer's output, such as a register's network password
// or the ISP password as they are loaded. Values shorter than four characters are not matched
// by value (they would blank out ordinary text); their names still are.
void addSecret(const QString& secret);
void clearSecrets();

} // namespace errortrap
