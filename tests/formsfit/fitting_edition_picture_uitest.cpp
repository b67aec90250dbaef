// The main window's foot on a screen that holds it only just: while the modem panel shows, the edition's
// picture comes back beside it where the foot then fits the screen, its spacing counted, and stays out
// where it would not by one pixel. The screen is set when the program starts, so the check runs in a
// child of this test program on a 1366x768 screen.
#include "OffscreenChild.h"

#include "mainwindow/mainwindow_helpers.h"
#include "platform/gui/WindowPlace.h"
#include "registers/ModemWindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>

#include <gtest/gtest.h>

namespace {

constexpr char kChildVariable[] = "PALQUIN_EDITION_PICTURE_CHILD";
constexpr char kChildTest[] = "EditionPictureChild.ComesBackWhereTheFootFits";

class EditionPictureChild : public MainWindowTest {};

} // namespace

TEST(EditionPicture, ComesBackBesideTheModemPanelOnlyWhereTheFootFits) {
    formsfit::runOffscreenChild(kChildTest, kChildVariable, "1");
}

TEST_F(EditionPictureChild, ComesBackWhereTheFootFits) {
    if (qEnvironmentVariableIsEmpty(kChildVariable))
        GTEST_SKIP()
            << "runs in the child of EditionPicture.ComesBackBesideTheModemPanelOnlyWhereTheFootFits";
    std::unique_ptr<frmMain> main = loaded();
    platform::showMaximisedOnScreen(main.get());
    QApplication::processEvents();
    auto* picture = child<QLabel>(main.get(), "picPalquinMain");
    auto* editors = child<QGroupBox>(main.get(), "Frame3");
    auto* modem = child<QGroupBox>(main.get(), "fraModemStatus");
    QLayout* layout = child<QGroupBox>(main.get(), "fraMainForm")->layout();
    const int room = platform::roomOnScreen(main.get()).width();

    for (const int beyondTheScreen : {0, 1}) {
        SCOPED_TRACE(beyondTheScreen);
        // The editor frame widened until the window, with the picture beside the panel, needs the
        // screen's width and that many pixels more.
        picture->show();
        modem->show();
        const auto need = [layout] {
            layout->activate(); // the foot's own hint too, as a control shown would
            return layout->sizeHint().width();
        };
        editors->setMinimumWidth(0);
        editors->setMinimumWidth(editors->sizeHint().width() + room + beyondTheScreen - need());
        ASSERT_EQ(need(), room + beyondTheScreen);
        registers::modemWindow().setModemFrameVisible(false);
        ASSERT_TRUE(picture->isVisibleTo(main.get()));

        registers::modemWindow().setModemFrameVisible(true);
        EXPECT_TRUE(modem->isVisibleTo(main.get()));
        EXPECT_EQ(picture->isVisibleTo(main.get()), beyondTheScreen == 0);
    }
}
