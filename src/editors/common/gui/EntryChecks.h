#pragma once

#include <QList>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// The entry checks of the record editors: one way of reporting a refused entry and one runner for the
// ordered whole-record check (ValidateEntries). The field checks themselves are the forms' own (their
// Validate events, registered with EntryFocus); the runner calls them in the order the form gives and
// stops at the first refusal, giving that step's control the focus.
namespace editors {

// The flags that carry one name and one meaning in every editor form; each form holds its own.
struct EditorFlags {
    bool bUserCancel = false;       // Cancel is loading the stored record back (colours and checks rest)
    bool bValidationFailed = false; // a check refused an entry: the Ok step does not save
    bool bSkipReposition = false;   // a save or requery is under way: the reposition handler rests
    bool bFirstActivate = false;    // raised at load, lowered by the first activation
};

// A refused entry: the message in a box titled "Entry Error" with an OK button and the exclamation icon.
void refuseEntry(const QString& message);

// A refused entry in a box: the message, the box's whole text selected, the focus kept in the box
// (Cancel) and the form's bValidationFailed raised.
void refuseBox(QLineEdit* box, const QString& message, bool& Cancel, EditorFlags& flags);
// The text a load (or a new record's defaults) put into a box: the stored value as the box shows it.
void markStoredText(QLineEdit* box);
// Whether the box still holds the text markStoredText put there.
bool showsStoredText(const QLineEdit* box);
// A box that takes a number: an empty box reads 0; a text that is no number and was typed (not the stored
// text, which stays as stored) is refused with a message, the box gets its stored text back (0 when that
// is no number) with the text selected, Cancel keeps the focus there and bValidationFailed is raised.
// True when the box holds a number or its stored text.
bool refuseUnlessNumber(QLineEdit* box, bool& Cancel, EditorFlags& flags);
// The loyalty entries the record editors share, each refused unless a number first: a promotion group is
// 0, 1 or 2; a points multiplier, held in hundredths, is at most 9.99. A stored value outside those
// ranges that the box still shows is kept. Neither lowers bValidationFailed.
void checkPromoGroup(QLineEdit* box, bool& Cancel, EditorFlags& flags);
void checkPointsMultiplier(QLineEdit* box, bool& Cancel, EditorFlags& flags);

// Gives the control the focus when it is enabled and visible (the forms' "when it is enabled and visible").
void focusIfShown(QWidget* control);

struct CheckStep {
    std::function<bool()> passes; // false: the step refused (it has shown its message)
    QWidget* focusOnRefusal = nullptr;
};

// Runs the steps in order until one refuses; true when every step passed.
bool runChecks(const QList<CheckStep>& steps);

} // namespace editors
