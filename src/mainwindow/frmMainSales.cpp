// The window's side of the sales and GLU reads: the chosen read options and the "Delete Files" item.
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QButtonGroup>

int frmMain::callingSalesOption() const {
    return optCallingSales ? optCallingSales->checkedId() : -1;
}

int frmMain::gluBufferOption() const {
    return optGluBuffer ? optGluBuffer->checkedId() : -1;
}

// The File menu brings the item; a window without it has nothing to disable.
void frmMain::setDeleteFilesEnabled(bool on) {
    if (auto* item = findChild<QAction*>(QStringLiteral("mnuDeleteFiles"))) item->setEnabled(on);
}
