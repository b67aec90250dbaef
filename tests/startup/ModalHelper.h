#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal window as soon as it is shown (the code under test is then inside exec()).
// A test that expects no modal window passes a context that it outlives, so that the watch ends with
// the test instead of acting on the next test's window.
inline void onNextModal(std::function<void(QWidget*)> act, QObject* context = qApp, int triesLeft = 200) {
    QTimer::singleShot(10, context, [act = std::move(act), context, triesLeft]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(modal);
            return;
        }
        if (triesLeft > 0) onNextModal(std::move(act), context, triesLeft - 1);
    });
}
