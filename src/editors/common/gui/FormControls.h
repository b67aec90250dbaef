#pragma once

#include "platform/gui/FormDialog.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace platform {
class DropDownCombo;
class MaskedEdit;
} // namespace platform

// The controls of the editor forms as their layouts give them: a name, a caption, a place in twips
// (left, top, width, height, relative to the container) and the few settings the layouts vary. Every
// control is created with its objectName, so tests and the forms' tables find it by the form's name.
namespace editors {

// The frame of an editor form with a menu bar: the form's font is the 8-point sans serif its layout is
// given for (about 11 pixels at 96 dots to the inch), the bar holds the File menu with its one item,
// Exit, and the body below the bar (a widget of the given size in twips) holds the controls. A form
// adds its own menus to the bar.
struct MenuForm {
    QMenuBar* bar = nullptr;
    QMenu* file = nullptr;
    QAction* exit = nullptr;
    QWidget* body = nullptr;
};
MenuForm menuForm(QWidget* form, int width, int height);

// The pages of a tab strip, by their captions; each page is named after the strip ("SSTab1Page(0)").
QList<QWidget*> addPages(QTabWidget* tabs, const QStringList& captions);
using platform::chainTabOrder;
// A form opens in the middle of the screen's free area (its size counted once it is fitted).
void centreOnScreen(QWidget* form);

// The help under a record grid that searches and sorts.
QString gridSearchHelp();
// The format of a price box: pounds and pence, a negative price in brackets; the box shows the largest
// price a register takes whole.
void setPriceFormat(platform::MaskedEdit* box);

QString indexed(const char* name, int index); // "txtDesc(1)"
void tip(QWidget* w, const char* text);
QFont bold(QWidget* w, double points = 0);

QGroupBox* frame(QWidget* parent, const QString& name, const char* caption, int l, int t, int w, int h,
                 const char* toolTip = nullptr);
// Without a width the label takes the size of its caption.
QLabel* label(QWidget* parent, const QString& name, const char* caption, int l, int t, int w = 0,
              int h = 255);
platform::MaskedEdit* masked(QWidget* parent, const QString& name, int l, int t, int w, const char* mask,
                             const char* format, int maxLength);
QLineEdit* textBox(QWidget* parent, const QString& name, int l, int t, int w, const char* text);
QComboBox* combo(QWidget* parent, const QString& name, int l, int t, int w, bool isBold);
platform::DropDownCombo* dropDownCombo(QWidget* parent, const QString& name, int l, int t, int w,
                                       bool isBold);
QCheckBox* check(QWidget* parent, const QString& name, const char* caption, int l, int t, int w, int h,
                 bool captionLeft = false);
QPushButton* button(QWidget* parent, const char* name, const char* caption, int l, int t, int w, int h);

// The colour a form's colour argument spells: a colour value in decimal text, red in the low byte
// ("16777215" is white).
QColor colourValue(const QString& decimal);

// A drop-down list's fixed items and the item selected.
void fillList(QComboBox* c, const QStringList& items, int selected);
QStringList digitItems(); // "0" .. "9"

// The key colour combo: the colour names in number order; the closed combo is a plain field of the
// colour of its item (GetKeyColour) after every change of the selection, by the user or by a load; an
// opened list is white with black text so the names can be read.
QStringList keyColourNames();
void bindKeyColour(platform::DropDownCombo* cb);

} // namespace editors
