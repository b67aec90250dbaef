#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// What a form does when an entry's check refuses to let the focus leave it (its Validate event set
// Cancel): the focus goes back to the entry, and the click that was taking it away (its press, release
// and double click) never reaches the control it was aimed at, so a list does not drop open and a button
// does not press. The focus arriving anywhere but the entry ends the refusal; a move that the check let
// through calls end() itself. One per form.
namespace registers {

class RefusedMove : public QObject {
public:
    explicit RefusedMove(QObject* parent) : QObject(parent) {}

    void refuse(QWidget* entry, QWidget* target);
    void end();
    QWidget* target() const { return blocked.data(); } // the control the refused move was going to

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> entry;
    QPointer<QWidget> blocked;
};

} // namespace registers
