#pragma once

#include <QColor>

#include <cstdint>

class QComboBox;
class QWidget;

// Stand-in for the editor services of the register subsystem (edit state, focus colouring, unload
// question, key colours), with their agreed declarations, until that subsystem provides them. Delete
// this file then and include registers/EditState.h, registers/QtFormHelpers.h and the key-colour header.
namespace registers {

inline int32_t editState = 0; // 0 browsing, 1 editing, 2 adding
inline constexpr int32_t editBrowsing = 0;
inline constexpr int32_t editEditing = 1;
inline constexpr int32_t editAdding = 2;

inline const QColor duzuzYellow{255, 255, 0};
inline const QColor duzuzWhite{255, 255, 255};

void SelectAllText(QWidget* my_Control);
void HandleGotDuzuz(QWidget* my_Control, bool usr_Cancel);
void HandleLostDuzuz(QWidget* my_Control, bool usr_Cancel);
void setBackColor(QWidget* control, const QColor& colour);
QColor backColor(const QWidget* control);
void HandleUnloadMode(QWidget& f, bool& Cancel, int UnloadMode);

void GetKeyColour(QComboBox* cb, int16_t& Index);
uint32_t keyColourRgb(int number);

} // namespace registers
