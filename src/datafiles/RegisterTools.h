#pragma once

// The Tools menu commands that open the work of other subsystems after a check of their own: the
// smart-card type change, the touch-screen keyboard conversion and the copy of register data.
namespace datafiles {

void mnuChangeType_Click();
void ShowChangeTypeForm();
void mnuConvertkeyboardToGaming_Click();
void mnuCopyDataFiles_Click();

} // namespace datafiles
