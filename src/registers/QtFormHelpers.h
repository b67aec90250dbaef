#pragma once

#include <QColor>
#include <QString>

class QLineEdit;
class QWidget;

// The focus colouring and the closing question that every editor form shares.
namespace registers {

// A new control given its objectName: the forms' procedures and their tests find controls by name.
template <typename T> T* withObjectName(T* control, const QString& name) {
    control->setObjectName(name);
    return control;
}

inline const QColor duzuzYellow{255, 255, 0};  // the field being edited
inline const QColor duzuzWhite{255, 255, 255}; // a field after editing

// Puts a text into a box as the program fills it (a load, a default, a copy): the box shows the start of
// the text, where Qt would leave the caret, and with it the view, at its end.
void fillBox(QLineEdit* box, const QString& text);

// Selects the whole text of a text box (or the edit part of a combo box).
void SelectAllText(QWidget* my_Control);
// Selects the whole text and, unless the form's cancel flag is set, paints the background yellow.
void HandleGotDuzuz(QWidget* my_Control, bool usr_Cancel);
// Unless the form's cancel flag is set, paints the background white.
void HandleLostDuzuz(QWidget* my_Control, bool usr_Cancel);

// The background colour of a control as these helpers paint it.
void setBackColor(QWidget* control, const QColor& colour);
QColor backColor(const QWidget* control);

// Called from an editor form's close request. While editState is not 0 it asks whether to abandon the
// pending edits: No sets Cancel (the form stays open), Yes runs the form's slot btCancel_Click.
void HandleUnloadMode(QWidget& f, bool& Cancel, int UnloadMode);

} // namespace registers
