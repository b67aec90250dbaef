#pragma once

#include "base/VbValues.h"

#include <QVariant>

#include <cstdint>

// Readers that turn a value that may be Null into one a text, number, flag or list position can take.
namespace base {

// A number, a flag, the empty value, or a text that reads as a number (blanks around allowed).
bool isVbNumeric(const QVariant& v);

QVariant NullSafeStr(const QVariant& v);
QVariant NullSafeNum(const QVariant& v);
bool NullSafeBoolean(const QVariant& v, bool nullValue = false);
int32_t NullSafeListIndex(const QVariant& i, int32_t list_count, int32_t default_li);

} // namespace base
