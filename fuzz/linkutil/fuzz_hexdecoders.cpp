// The decoders of register fields over any text: hex text to characters, IPv4 fields, signed and
// sales fields, and the text-to-hex encoder back.
#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "linkutil/TlMiscCodecs.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace linkutil;
    const QString text =
        base::fromAnsi(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));

    const QString decoded = hextoasc(text, false);
    if (decoded.size() > text.size() / 2) std::abort();
    // What came out of hex goes back to the same hex, up to where decoding stopped.
    const QString again = StrToHex(decoded, static_cast<int16_t>(qMin<qsizetype>(decoded.size(), 32767)));
    if (!text.startsWith(again)) std::abort();
    (void)hextoasc(text, true);

    const QString dotted = mung_ipaddr(text);
    if (dotted.count(u'.') != 3) std::abort();
    const QString hex = unmung_ipaddr(text, size % 2 == 0);
    if (hex.size() != 8) std::abort();

    (void)decodePSfield(text);
    try {
        (void)scan_signed(text);
    } catch (const base::RuntimeError&) {
        // a field that is no signed number is a run-time error by design
    }
    bool is890v2 = false;
    (void)descNum890(static_cast<int16_t>(size), is890v2);
    (void)ConvertDoubleWidthCharacter(text, static_cast<int16_t>(size * 37),
                                      size % 2 ? toRegister : fromRegister);
    return 0;
}
