/*
 * Builds the widgets of the editor forms and fills their fixed lists. The control builders share
 * one pattern: create the widget under its parent, which then owns it, name it, place it in twips
 * and return it for the form to wire up. The key colour functions work through signals instead: a
 * change of selection repaints the combo as a colour block, and opening its list repaints it
 * white.
 */
#include "editors/common/gui/FormControls.h"

#include "platform/gui/DropDownCombo.h"
#include "platform/gui/FormDialog.h"
#include "platform/gui/MaskedEdit.h"
#include "platform/gui/WindowPlace.h"
#include "registers/QtFormHelpers.h"
#include "registers/QtKeyColour.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::placeTwips;

namespace editors {

MenuForm menuForm(QWidget* form, int width, int height) {
    // A pixel size keeps the text the same height whatever dots per inch Qt assumes. Widgets
    // created under the form afterwards inherit it, and bold() builds on what they inherit.
    QFont small = form->font();
    small.setPixelSize(11);
    form->setFont(small);
    MenuForm shell;
    shell.bar = new QMenuBar(form);
    shell.bar->setObjectName(QStringLiteral("menuBar"));
    shell.file = shell.bar->addMenu(QStringLiteral("&File"));
    shell.file->setObjectName(QStringLiteral("mnuFile"));
    shell.exit = shell.file->addAction(QStringLiteral("E&xit"));
    shell.exit->setObjectName(QStringLiteral("mnuExit"));
    // This installs the form's layout, so the form must not have one already.
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout keeps the bar outside its items and starts the body beneath it, so the bar takes
    // nothing from the body's fixed height.
    layout->setMenuBar(shell.bar);
    shell.body = new QWidget(form);
    shell.body->setObjectName(QStringLiteral("body"));
    layout->addWidget(shell.body);
    shell.body->setFixedSize(platform::twips(width), platform::twips(height));
    return shell;
}

QList<QWidget*> addPages(QTabWidget* tabs, const QStringList& captions) {
    QList<QWidget*> pages;
    for (const QString& caption : captions) {
        auto* page = new QWidget;
        // The size before the append is the page's index from 0. The strip needs its objectName by
        // now, and a second call for the same strip would start again at 0 and repeat names.
        page->setObjectName(tabs->objectName() + QStringLiteral("Page(%1)").arg(pages.size()));
        tabs->addTab(page, caption);
        pages << page;
    }
    return pages;
}

void centreOnScreen(QWidget* form) {
    platform::placeWindow(form, platform::Placement::CentreOnScreen);
}

QString gridSearchHelp() {
    return QStringLiteral("To search the grid, click in a column and start typing.\r\n") +
           QStringLiteral("To sort the grid, click on a column heading.");
}

void setPriceFormat(platform::MaskedEdit* box) {
    // The part after the semicolon formats negative amounts: 1234.5 reads £1,234.50 and -1234.5
    // reads (£1,234.50).
    box->setFormat(QStringLiteral("£#,##0.00;(£#,##0.00)"));
    // The largest price a register takes, of either sign (a minus department's price is negative).
    box->setWidestAmounts({QStringLiteral("999999.99"), QStringLiteral("-999999.99")});
}

QString indexed(const char* name, int index) {
    // The name is filled in first, so it must not contain a place marker such as %1, which the
    // index would then replace.
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index);
}

void tip(QWidget* w, const char* text) {
    w->setToolTip(QString::fromUtf8(text));
}

// Returns a changed copy; the widget keeps its font until the caller sets this one. With `points`
// at 0 the inherited size stays, while a positive value replaces even a size given in pixels.
QFont bold(QWidget* w, double points) {
    QFont font = w->font();
    font.setBold(true);
    if (points > 0) font.setPointSizeF(points);
    return font;
}

QGroupBox* frame(QWidget* parent, const QString& name, const char* caption, int l, int t, int w, int h,
                 const char* toolTip) {
    auto* g = new QGroupBox(QString::fromUtf8(caption), parent);
    g->setObjectName(name);
    placeTwips(g, l, t, w, h);
    if (toolTip) tip(g, toolTip);
    return g;
}

QLabel* label(QWidget* parent, const QString& name, const char* caption, int l, int t, int w, int h) {
    auto* lb = new QLabel(QString::fromUtf8(caption), parent);
    lb->setObjectName(name);
    if (w > 0) {
        placeTwips(lb, l, t, w, h);
    } else {
        // Here `h` is ignored. The size is measured with the font the label has now, so a caller
        // that sets a larger or bold font later must adjust the size again.
        lb->move(platform::twips(l), platform::twips(t));
        lb->adjustSize();
    }
    return lb;
}

platform::MaskedEdit* masked(QWidget* parent, const QString& name, int l, int t, int w, const char* mask,
                             const char* format, int maxLength) {
    auto* box = new platform::MaskedEdit(parent);
    box->setObjectName(name);
    placeTwips(box, l, t, w, 300);
    box->setFont(bold(box));
    box->setEditMask(QString::fromLatin1(mask));
    // The format is read as UTF-8 so that a pound sign survives, while the mask is read as
    // Latin-1.
    box->setFormat(QString::fromUtf8(format));
    box->setMaxLength(maxLength);
    return box;
}

QLineEdit* textBox(QWidget* parent, const QString& name, int l, int t, int w, const char* text) {
    auto* box = new QLineEdit(parent);
    // The text is read as Latin-1, unlike the captions: a pound sign written in UTF-8 would show
    // as two characters.
    registers::fillBox(box, QString::fromLatin1(text));
    box->setObjectName(name);
    placeTwips(box, l, t, w, 300);
    return box;
}

namespace {
// One body for both combo classes, so their naming, fixed height and bold rule cannot drift apart.
template <class Combo>
Combo* makeCombo(QWidget* parent, const QString& name, int l, int t, int w, bool isBold) {
    auto* c = new Combo(parent);
    c->setObjectName(name);
    placeTwips(c, l, t, w, 315);
    if (isBold) c->setFont(bold(c));
    return c;
}
} // namespace

QComboBox* combo(QWidget* parent, const QString& name, int l, int t, int w, bool isBold) {
    return makeCombo<QComboBox>(parent, name, l, t, w, isBold);
}

platform::DropDownCombo* dropDownCombo(QWidget* parent, const QString& name, int l, int t, int w,
                                       bool isBold) {
    return makeCombo<platform::DropDownCombo>(parent, name, l, t, w, isBold);
}

QCheckBox* check(QWidget* parent, const QString& name, const char* caption, int l, int t, int w, int h,
                 bool captionLeft) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(name);
    // Heights under 240 twips (16 pixels at 96 dots to the inch) are raised to 240: 195 becomes
    // 240, 300 stays. The top edge does not move, so the box grows downwards.
    placeTwips(c, l, t, w, h < 240 ? 240 : h);
    if (captionLeft) c->setLayoutDirection(Qt::RightToLeft);
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, int l, int t, int w, int h) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    placeTwips(b, l, t, w, h);
    b->setFont(bold(b));
    return b;
}

QColor colourValue(const QString& decimal) {
    // 255 gives pure red and 16711680 (0xFF0000) pure blue. Bits above the low 24 are dropped, and
    // text that is no unsigned number reads as 0, which is black.
    const uint bgr = decimal.toUInt();
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void fillList(QComboBox* c, const QStringList& items, int selected) {
    c->clear();
    // Filling an empty combo normally selects its first item, so a slot on currentIndexChanged can
    // run for item 0 before the wanted item is set. A `selected` of -1 leaves nothing selected.
    c->addItems(items);
    c->setCurrentIndex(selected);
}

QStringList digitItems() {
    QStringList digits;
    for (int d = 0; d <= 9; ++d)
        digits << QString::number(d);
    return digits;
}

QStringList keyColourNames() {
    // The order is data: a name's position plus one is the number the KeyColour rule stores, so
    // Blue is 1 and Black is 16. Reordering or inserting names would change what stored records
    // mean.
    return {QStringLiteral("Blue"),          QStringLiteral("Green"),      QStringLiteral("Light Blue"),
            QStringLiteral("Red"),           QStringLiteral("Magenta"),    QStringLiteral("Brown"),
            QStringLiteral("Light Grey"),    QStringLiteral("Grey"),       QStringLiteral("Cyan"),
            QStringLiteral("Light Green"),   QStringLiteral("Light Cyan"), QStringLiteral("Light Red"),
            QStringLiteral("Light Magenta"), QStringLiteral("Yellow"),     QStringLiteral("White"),
            QStringLiteral("Black")};
}

namespace {

void keyColourListOpened(QComboBox* cb) {
    QPalette p = cb->palette();
    for (auto role : {QPalette::Button, QPalette::Base, QPalette::Window})
        p.setColor(role, Qt::white);
    for (auto role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        p.setColor(role, Qt::black);
    cb->setPalette(p);
}

// A key colour shows as a block of its colour; a stored number that names no colour (an item after the
// sixteen colours) stays readable, black on white.
void showKeyColour(QComboBox* cb) {
    // The sixteen names take positions 0 to 15, so an item appended for a stored number sits at 16
    // or later. No selection (-1) passes on to GetKeyColour.
    if (cb->currentIndex() >= keyColourNames().size()) return keyColourListOpened(cb);
    int16_t index = int16_t(cb->currentIndex()); // a copy: GetKeyColour changes it
    registers::GetKeyColour(cb, index);
}

} // namespace

void bindKeyColour(platform::DropDownCombo* cb) {
    cb->setColourField(true);
    // Both signals are needed. This one covers loads and real changes but stays silent when the
    // user picks the item already selected; activated covers that case and brings the colour back
    // after the opened list turned the combo white.
    QObject::connect(cb, &QComboBox::currentIndexChanged, cb, [cb] { showKeyColour(cb); });
    QObject::connect(cb, &QComboBox::activated, cb, [cb] { showKeyColour(cb); });
    cb->DropDown = [cb] { keyColourListOpened(cb); };
}

} // namespace editors
