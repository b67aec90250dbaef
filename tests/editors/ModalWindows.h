#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Meeting the modal windows an editor opens, from a test whose own call waits under them.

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
