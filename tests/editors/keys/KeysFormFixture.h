#pragma once

#include "editors/EditorFormFixture.h"
#include "editors/ModalWindows.h"
#include "editors/keys/KeysFixture.h"

#include <QApplication>
#include <QComboBox>

// An editor of this folder on the keys database.
template <class Form> struct KeysFormFixture : EditorFormFixture<Form> {
    KeysFormFixture() {
        runstate::TlCt.regno.clear();
        runstate::TlCt.regtype = 0;
    }
    // Selects the register's entry in the form's combo, as a pick by the user.
    void pick(const QString& reg) {
        QComboBox* cb = this->combo(QStringLiteral("cbRegno"));
        for (int i = 0; i < cb->count(); ++i)
            if (cb->itemText(i).startsWith(reg)) cb->setCurrentIndex(i);
        QApplication::processEvents();
    }
};
