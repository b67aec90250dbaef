#pragma once

#include <QMetaType>
#include <QVariant>

// The two "no value" values of a variant. Null is what a database field without a value reads as: an
// invalid QVariant (or a null one). Empty is a value never assigned, as an empty CSV field: it reads as
// the zero-length text and as 0, and is told apart from Null.
namespace base {

struct VbEmpty {
    friend bool operator==(VbEmpty, VbEmpty) { return true; }
};

inline QVariant vbEmpty() {
    return QVariant::fromValue(VbEmpty{});
}
inline QVariant vbNull() {
    return QVariant();
}
inline bool isVbEmpty(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<VbEmpty>();
}
inline bool isVbNull(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

} // namespace base
