#pragma once

namespace datafiles {

// Gives the Tools menu's smart-card type change, keyboard conversion and copy of register data the
// forms and run of their subsystems; called once at start-up.
void installRegisterTools();

} // namespace datafiles
