// The focus colouring of the editor forms, on a form whose boxes call the helpers from their focus
// events as the editors do, tabbed through offscreen.
#include "registers/QtFormHelpers.h"
#include "registers_form_helpers.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QColor untouched{200, 200, 200};

// Two boxes (the second a masked edit box) and the form's cancel flag.
class EditorBoxes : public QWidget {
public:
    EditorBoxes() {
        auto* layout = new QVBoxLayout(this);
        for (QLineEdit* box : {first, masked}) {
            layout->addWidget(box);
            registers::setBackColor(box, untouched);
            box->installEventFilter(this);
        }
        masked->setInputMask(QStringLiteral(">AAA"));
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusIn) registers::HandleGotDuzuz(box, usrCancel);
        if (event->type() == QEvent::FocusOut) registers::HandleLostDuzuz(box, usrCancel);
        return false;
    }
    QLineEdit* first = registers::withObjectName(new QLineEdit, QStringLiteral("first"));
    QLineEdit* masked = registers::withObjectName(new QLineEdit, QStringLiteral("masked"));
    bool usrCancel = false;
};

// Tabbing into a box selects its whole text (the masked box holds XYZ throughout) and paints it yellow,
// tabbing out paints it white; with the form's cancel flag set the text is selected but the colour stays.
TEST(FocusColours, TheFieldBeingEditedIsSelectedWholeAndYellow) {
    struct Case {
        const char* name;
        QString text; // of the first box
        bool usrCancel;
        QColor whileFocused;
        QColor afterwards;
    };
    const Case cases[] = {
        {"a text", QStringLiteral("ABC"), false, registers::duzuzYellow, registers::duzuzWhite},
        {"an empty box", QString(), false, registers::duzuzYellow, registers::duzuzWhite},
        {"the form's cancel flag set", QStringLiteral("ABC"), true, untouched, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = std::make_unique<EditorBoxes>();
        form->usrCancel = c.usrCancel;
        form->first->setText(c.text);
        form->masked->setText(QStringLiteral("XYZ"));
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(form->first->hasFocus());
        EXPECT_EQ(form->first->selectedText(), c.text);
        EXPECT_EQ(form->first->cursorPosition(), c.text.size());
        EXPECT_EQ(registers::backColor(form->first), c.whileFocused);

        QTest::keyClick(form->first, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->masked->hasFocus());
        EXPECT_EQ(form->masked->selectedText(), "XYZ");
        EXPECT_EQ(registers::backColor(form->masked), c.whileFocused);
        EXPECT_EQ(registers::backColor(form->first), c.afterwards);
        QTest::keyClick(form->masked, Qt::Key_Tab);
        EXPECT_EQ(registers::backColor(form->masked), c.afterwards);
    }
}

} // namespace
