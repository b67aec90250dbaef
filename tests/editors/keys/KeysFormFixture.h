#pragma once

#include "editors/EditorFormFixture.h"
#include "editors/keys/KeysFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>

// Runs `act` on the next modal window of type T once it is up (the opener waits in exec()).
template <class T> void whenShown(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act] {
        T* window = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!window && clock->elapsed() < 5000) return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (!window) {
            ADD_FAILURE() << "no modal window came up";
            return;
        }
        QApplication::processEvents();
        act(window);
    });
    timer->start(10);
}

// An editor of this folder on the keys database.
template <class Form> struct KeysFormFixture : EditorFormFixture<Form> {
    KeysFormFixture() {
        comms::TlCt.regno.clear();
        comms::TlCt.regtype = 0;
    }
    static void addRegister(const QString& reg, int regtype, const QString& name = {}) {
        KeysDatabase::addRegister(reg, regtype, name);
    }
    // Selects the register's entry in the form's combo, as a pick by the user.
    void pick(const QString& reg) {
        QComboBox* cb = this->combo(QStringLiteral("cbRegno"));
        for (int i = 0; i < cb->count(); ++i)
            if (cb->itemText(i).startsWith(reg)) cb->setCurrentIndex(i);
        QApplication::processEvents();
    }
};

// For a step that must open no modal window of type T: should one come up within `ms`, `leave` closes it
// and the returned flag is raised.
template <class T> std::shared_ptr<bool> leaveIfShown(std::function<void(T*)> leave, int ms = 300) {
    auto opened = std::make_shared<bool>(false);
    QTimer::singleShot(ms, [opened, leave] {
        if (T* window = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            *opened = true;
            leave(window);
        }
    });
    return opened;
}
