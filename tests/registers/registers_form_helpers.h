#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// The forms' side of the registers tests: a form shown and active, and its controls by name.
namespace regtest {

// A new form in `form`, shown and active; its Form_Load has run.
template <typename Form, typename... Args> Form& showActive(std::unique_ptr<Form>& form, Args&&... args) {
    form = std::make_unique<Form>(std::forward<Args>(args)...);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return *form;
}

// The form's control of that name; a test failure when there is none.
template <typename T = QWidget> T* control(const QWidget& form, const QString& name) {
    T* w = form.findChild<T*>(name);
    EXPECT_TRUE(w) << name.toStdString();
    return w;
}

} // namespace regtest
