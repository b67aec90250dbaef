// The firmware version dialog driven through its controls, offscreen.
#include "retrieve/frmRomVersion.h"

#include "support/Screenshot.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace retrieve;

namespace {

// Only the two texts that vary between tests are parameters; the fixed values are the ones the
// label checks expect.
RomVersionDetails details(const QString& entry, const QString& name) {
    RomVersionDetails d;
    d.cbRegnoText = entry;
    d.tbRegisterNameText = name;
    d.ECRDeveloperName = QStringLiteral("Tavik Dev Ltd");
    d.ECRModel = QStringLiteral("MC-B370");
    d.ECRTavikBaseVersion = QStringLiteral("T4.10");
    d.ECRDeveloperVersion = QStringLiteral("V1.02");
    d.ECRSoftwareBuildDate = QStringLiteral("2024-11-05");
    return d; // no build options: an empty label
}

// Finds the label by its object name. The "(missing)" text keeps an absent label apart from an
// empty one, without which the check that lblBuildOptions is "" would pass on a dialog lacking
// that label.
QString label(const QDialog& dialog, const char* name) {
    const auto* l = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("(missing)");
}

} // namespace

TEST(FirmwareDialog, ShowsTheSetUpFormsValues) {
    const QList<std::tuple<QString, QString, QString, QString>> cases = {
        {"000012 Shop front", "Shop front", "000012", "Shop front"},
        {"000012", "", "000012", "Not Named"},
        {"10.0.0.5 Bar", "Bar", "10.0.0.5", "Bar"},
    };
    for (const auto& [entry, name, number, shownName] : cases) {
        frmRomVersion dialog(details(entry, name));
        EXPECT_EQ(label(dialog, "lblEcrNumber"), number) << entry.toStdString();
        EXPECT_EQ(label(dialog, "lblEcrName"), shownName) << entry.toStdString();
        EXPECT_EQ(label(dialog, "lblModel"), "MC-B370");
        EXPECT_EQ(label(dialog, "lblBaseVersion"), "T4.10");
        EXPECT_EQ(label(dialog, "lblName"), "Tavik Dev Ltd");
        EXPECT_EQ(label(dialog, "lblVersion"), "V1.02");
        EXPECT_EQ(label(dialog, "lblBuildOptions"), "");
        EXPECT_EQ(label(dialog, "lblBuildDate"), "2024-11-05");
        EXPECT_EQ(dialog.windowTitle(), "Firmware Version Info");
    }
}

// Three frames of bold, right-aligned captions, each beside its left-aligned value; no minimise or
// maximise button.
TEST(FirmwareDialog, FramesOfCaptionsBesideTheirValues) {
    frmRomVersion dialog(details("000012 Shop", "Shop"));
    QStringList shown;
    // The titles and rows are gathered in the order the frames are found, so the comparison below
    // checks the order of frames and rows as well as their texts.
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
        shown << box->title();
        const auto* form = qobject_cast<QFormLayout*>(box->layout());
        ASSERT_NE(form, nullptr);
        for (int row = 0; row < form->rowCount(); ++row) {
            const auto* caption = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
            const auto* value = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::FieldRole)->widget());
            ASSERT_TRUE(caption && value);
            // Pairs the caption with the value's object name instead of its text, as in "Number:
            // lblEcrNumber", which proves that each caption stands beside the right label.
            shown << caption->text() + " " + value->objectName();
            EXPECT_TRUE(caption->font().bold()) << caption->text().toStdString();
            EXPECT_TRUE(caption->alignment() & Qt::AlignRight) << caption->text().toStdString();
            EXPECT_TRUE(value->alignment() & Qt::AlignLeft) << caption->text().toStdString();
        }
    }
    // The parentheses around the list keep the macro from splitting it at its commas.
    EXPECT_EQ(shown, (QStringList{"Register", "Number: lblEcrNumber", "Name: lblEcrName", "Tavik",
                                  "Model: lblModel", "Base Version: lblBaseVersion", "Developer",
                                  "Name: lblName", "Version: lblVersion", "Build Options: lblBuildOptions",
                                  "Build Date: lblBuildDate"}));
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST(FirmwareDialog, OkAndEscCloseItAndTheOpenersPointerIsRestored) {
    for (const bool useEsc : {false, true}) {
        QApplication::setOverrideCursor(Qt::WaitCursor); // as the set-up form's button leaves it
        frmRomVersion dialog(details("000012 Shop", "Shop"));
        // overrideCursor() is null only when no override is left, so the constructor has to have
        // taken back the wait cursor set above.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        auto* ok = dialog.findChild<QPushButton*>("cmdOK");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), "&Ok");
        EXPECT_EQ(ok->toolTip(), "OK!");
        // exec() blocks until the dialog closes, so the input is queued beforehand; the zero timer
        // fires once the dialog's own event loop runs.
        QTimer::singleShot(0, &dialog, [&] {
            testsupport::saveShot(&dialog, "frmRomVersion");
            if (useEsc)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(ok, Qt::LeftButton);
        });
        dialog.exec();
        EXPECT_FALSE(dialog.isVisible()) << useEsc;
    }
}

TEST(FirmwareDialog, TheSetUpFormOpensItThroughTheRegistersSeam) {
    // Has to come before showRomVersionDialog, which reaches this dialog only through what is
    // installed here.
    frmRomVersion::install();
    QString shownNumber;
    // The call below creates the dialog and blocks while it is open, so the timer looks it up as
    // the active modal widget, reads its label and accepts it to let the call return. shownNumber
    // is captured by reference and stays empty if no dialog was found, which fails the last check.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownNumber = label(*dialog, "lblEcrNumber");
        dialog->accept();
    });
    registers::showRomVersionDialog(details("000007 Till", "Till"), nullptr);
    EXPECT_EQ(shownNumber, "000007");
}
