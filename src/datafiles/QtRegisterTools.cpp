#include "datafiles/QtRegisterTools.h"

#include "copydata/frmDuplicateData.h"
#include "datafiles/DataFilesForms.h"
#include "keyboard/KbdUpdate.h"
#include "keyboard/frmChangeType.h"
#include "startup/QtStartupSupport.h"

#include <QApplication>

namespace datafiles {

void installRegisterTools() {
    DataFilesForms& forms = dataFilesForms();
    forms.changeType = [] {
        startup::setScreenPointer(startup::ScreenPointer::Hourglass);
        frmChangeType form(QApplication::activeWindow());
        form.exec();
    };
    forms.copyData = [] {
        startup::setScreenPointer(startup::ScreenPointer::Hourglass); // its activation sets it back
        frmDuplicateData::showModal();
    };
    // The command has set the conversion's target already; the argument is not read.
    forms.convertKeyboard = [](int target) { (void)keyboard::ConvertKeyboard(int16_t(target)); };
}

} // namespace datafiles
