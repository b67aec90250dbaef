#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QAbstractButton;
class QTabWidget;
class QWidget;

namespace registers {
class RefusedMove;
} // namespace registers

// Focus handling of an editor form, from its own tables: which entries are painted yellow while they
// have the focus and how they are painted back, which check runs when the focus leaves an entry, which
// controls cause those checks (every control but the form's Cancel button), and which entry each page
// of the tab strip hands the focus to.
//
// When the focus moves, the check of the entry being left runs first. If it refuses (sets Cancel), the
// focus goes back to that entry, neither entry is painted, and the click that moved the focus does not
// reach its control. Otherwise the leaving entry's painting runs, then the gaining entry's.
//
// Use: build the controls, add one FocusEntry per control that takes part, mark btCancel with
// setCausesValidation(btCancel, false), add the tab strip, then install(). Connect buttons through
// onClick so that a click that a check refused runs nothing.
namespace editors {

enum class Paint {
    None,
    Shared,   // HandleGotDuzuz / HandleLostDuzuz with the form's bUserCancel: text selected, yellow, white
    Direct,   // yellow on gaining, white on losing, whatever bUserCancel holds; selects nothing
    CheckBox, // yellow on gaining, button face on losing, whatever bUserCancel holds
    SharedCheckBox, // yellow on gaining, button face on losing, only while bUserCancel is False
    Select          // the whole text selected on gaining; no colour
};

struct FocusEntry {
    Paint onGain = Paint::None;
    Paint onLose = Paint::None;
    std::function<void()> beforeLose;           // runs first on losing (for example a caption copy)
    std::function<void(bool& Cancel)> validate; // the entry's check; setting Cancel keeps the focus
};

class EntryFocus : public QObject {
public:
    // `userCancel` is the form's bUserCancel, read at every event.
    EntryFocus(QWidget* form, const bool& userCancel);

    void add(QWidget* control, FocusEntry entry);
    void add(const QList<QWidget*>& controls, const FocusEntry& entry);
    void setCausesValidation(QWidget* control, bool causes);
    // `beforeHandOff` runs with the page shown before the target is looked up (it may switch pages of
    // an inner strip so that the target shows).
    void addTabStrip(QTabWidget* tabs, QList<QWidget*> targetsByPage,
                     std::function<void(int page)> beforeHandOff = {});
    void install(); // watches every control of the form that can take the focus

    // Connects a button's click to `handler`, unless a check refused the focus change of that click.
    void onClick(QAbstractButton* button, std::function<void()> handler);
    // Runs a control's check as its Validate event would (for ValidateEntries).
    void validate(QWidget* control, bool& Cancel);

    static QColor buttonFace(); // the colour a check box goes back to

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moved(QWidget* from, QWidget* to);
    void paintGain(QWidget* control);
    void paintLose(QWidget* control);
    void handOff(QTabWidget* tabs);

    QWidget* form;
    const bool& bUserCancel;
    QHash<QWidget*, FocusEntry> entries;
    QSet<QWidget*> noValidation;
    QHash<QWidget*, QTabWidget*> tabBars; // tab bar -> its tab widget
    QHash<QTabWidget*, QList<QWidget*>> targets;
    QHash<QTabWidget*, std::function<void(int)>> beforeHandOffs;
    QPointer<QWidget> leaving;
    registers::RefusedMove* refused; // the focus change a check refused, and its click
    bool restoring = false;
};

} // namespace editors
