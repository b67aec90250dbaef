#pragma once

#include "editors/keys/DirectKeys.h"
#include "editors/keys/gui/KeyForms.h"

#include <memory>
#include <optional>

class QEvent;
class QLabel;
class QPushButton;
class QTimer;

namespace platform {
class FlexGrid;
class RecordGridModel;
} // namespace platform

// What the direct-key editor hands its level dialog and reads back.
struct DirectKeyEdit {
    int32_t CurrentGridRow = 0;
    int16_t CurrentDirectKey = 0;
    int16_t CurrentFreeKey = 0;
    bool editOK = false;
    // The level code width of the register on show (twice its PLU file's key size); none when its file
    // directory has no usable PLU file entry.
    std::optional<int> codeWidth;
};

// The direct-key editor: a register's preset direct keys with the free key that holds each and its
// code on every keyboard level; a double-click or Enter opens the level dialog frDkeyEdit for the row.
// It writes nothing itself. Opened modally with nothing set beforehand.
class frDKeys : public editors::keys::RegisterForm, public DirectKeyEdit {
public:
    explicit frDKeys(QWidget* parent = nullptr);
    ~frDKeys() override;

    int16_t NumberOfDirectKeys = 0;

    QLabel* lblInfo = nullptr;
    platform::FlexGrid* vsFgDkeys = nullptr;
    QLabel* lblDKinfo = nullptr;
    QPushButton* btCancel = nullptr;

    void cbRegno_Click();
    void setGridLineFromDkeys(int row);
    void vsFgDkeys_Click();
    void vsFgDkeys_DblClick();
    void vsFgDkeys_KeyPress(int16_t KeyAscii);
    void btCancel_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pointerOnHeading() const;
    void followClicks(const QEvent* event);
    void editRow(int r);
    void refreshKeyRows(int16_t keyNumber);

    std::unique_ptr<platform::RecordGridModel> model;
    QTimer* pendingClick = nullptr; // a click waits out the double-click interval
    bool releaseEndsDoubleClick = false;
};
