// A window is placed once more at its first activation, when a window manager has framed it. A form or a
// message box the user has moved since stays where they put it when it is activated again (after a box
// it asked, or a click on another window).
#include "platform/QtPrompter.h"
#include "platform/gui/FormDialog.h"
#include "platform/gui/WindowPlace.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr QPoint kMovedBy(-120, 70);

// Activated the first time, moved by the user, then activated again as Qt activates it when the user
// comes back to it; the place it is left at.
QPoint movedAndActivatedAgain(QWidget* window) {
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    const QPoint moved = window->pos() + kMovedBy;
    window->move(moved);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(window, &deactivate);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window, &activate);
    EXPECT_EQ(window->pos(), moved);
    return window->pos();
}

} // namespace

TEST(PlacementNextActivation, AMovedFormStaysWhereTheUserPutIt) {
    platform::FormDialog form;
    form.setFixedSize(300, 200);
    platform::placeWindow(&form, platform::Placement::CentreOnScreen);
    form.show();
    (void)movedAndActivatedAgain(&form);
}

TEST(PlacementNextActivation, AMovedMessageBoxStaysWhereTheUserPutIt) {
    platform::QtPrompter prompter;
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        (void)movedAndActivatedAgain(box);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(prompter.msgBox(QStringLiteral("Moved and activated again."), platform::vbOKOnly,
                              QStringLiteral("Placement")),
              platform::vbOK);
    EXPECT_TRUE(seen);
}
