#include "keyboard/Keyboard.h"

#include "runstate/LinkFlags.h"

// Until the keyboard transfer is built both directions fail with a reason the run can show.
namespace keyboard {

namespace {
constexpr int kNotBuilt = -1;
}

bool GetFreeKeyTable5800(comms::comms_t&, bool)
{
    comms::lastLinkError = kNotBuilt;
    return false;
}

bool SendKeyData(comms::comms_t&, bool)
{
    comms::lastLinkError = kNotBuilt;
    return false;
}

} // namespace keyboard
