#pragma once

namespace datafiles {

// Gives the Tools menu's smart-card type change and keyboard conversion the keyboard subsystem's form
// and run; called once at start-up.
void installRegisterTools();

} // namespace datafiles
