#pragma once

// The modal forms the data files commands open. They live in the gui library (this one's and those of
// the keyboard and copy subsystems), which installs them at start-up; a form not installed is not shown.
namespace datafiles {

using ModalForm = void (*)();

struct DataFilesForms {
    ModalForm deleteData = nullptr; // frmDeleteData
    ModalForm changeType = nullptr; // frmChangeType: converts one register to its smart-card type
    ModalForm copyData = nullptr;   // frmDuplicateData: copies register data between registers
    // ConvertKeyboard; the command has set kbdConversion (registers) to the target it passes (0 Gaming).
    void (*convertKeyboard)(int target) = nullptr;
};

DataFilesForms& dataFilesForms();

} // namespace datafiles
