// The message boxes of the real prompter, offscreen: Escape and the close box answer only where the box
// has a way back (OK, Cancel); a Yes and No box, or Abort, Retry and Ignore, waits for its buttons.
#include "platform/QtPrompter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    int style;
    int answer;                      // what the box answers
    QMessageBox::StandardButton end; // the button pressed after Escape and the close box, if still open
};

TEST(PrompterKeys, EscapeAndTheCloseBoxAnswerOnlyWhereTheBoxHasAWayBack) {
    const EscapeCase cases[] = {
        {platform::vbOKOnly, platform::vbOK, QMessageBox::NoButton},
        {platform::vbOKCancel, platform::vbCancel, QMessageBox::NoButton},
        {platform::vbYesNoCancel, platform::vbCancel, QMessageBox::NoButton},
        {platform::vbRetryCancel, platform::vbCancel, QMessageBox::NoButton},
        {platform::vbYesNo, platform::vbYes, QMessageBox::Yes},
        {platform::vbAbortRetryIgnore, platform::vbIgnore, QMessageBox::Ignore},
    };
    platform::QtPrompter prompter;
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.style);
        bool stayed = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Escape);
            if (!box->isVisible()) return;
            QCloseEvent close;
            QApplication::sendEvent(box, &close);
            stayed = box->isVisible();
            if (QAbstractButton* b = box->button(c.end))
                b->click();
            else
                box->done(0);
        });
        EXPECT_EQ(prompter.msgBox(QStringLiteral("Escape?"), c.style, QStringLiteral("Keys")), c.answer);
        EXPECT_EQ(stayed, c.end != QMessageBox::NoButton);
    }
}

} // namespace
