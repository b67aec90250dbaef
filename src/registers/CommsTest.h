#pragma once

// The comms test a run makes before it talks to a register: the loop-back job on TlCt, framed with
// the progress form, a result row, the status light and, when asked, a message box.
namespace registers {

// True when the register answered. A register that does not answer raises bStopComms.
[[nodiscard]] bool CommsTest(bool display_Message);

} // namespace registers
