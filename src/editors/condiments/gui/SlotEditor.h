#pragma once

#include "editors/condiments/SlotBlocks.h"
#include "platform/gui/FormDialog.h"
#include "registers/RegisterContext.h"

#include <QString>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class FlexGrid;
class RecordGridModel;
} // namespace platform

// What the condiment-table and PLU-menu editors share: a register combo ("Current ECR"), a grid of the
// register's blocks (tables, menus) and a grid of the current block's slots, the Add, Edit, Delete and
// Close buttons whose action follows the active grid, and the close rule (Close records the register,
// the close box does not). Each editor keeps its own names, texts and operations.
namespace condiments {

struct SlotEditorTexts {
    const char* formName;
    const char* caption;
    const char* blockFrameName;
    const char* blockFrame; // its caption
    const char* blockGrid;
    const char* slotFrameName;
    const char* slotFrame;
    const char* slotGrid;
    const char* blockSuffix; // " Table", " Menu"
    const char* slotSuffix;  // " PLU", " Link"
    const char* blockAddTip;
    const char* blockEditTip;
    const char* blockDeleteTip;
    const char* slotAddTip;
    const char* slotDeleteTip;
    const char* slotEditTip; // nullptr: the tooltip is left as it is
};

class SlotEditor : public platform::FormDialog {
public:
    QComboBox* cbRegno = nullptr;
    QLabel* lblRegisterName = nullptr;
    QLabel* lblRegisterType = nullptr;
    QPushButton* btAdd = nullptr;
    QPushButton* btEdit = nullptr;
    QPushButton* btDelete = nullptr;
    QPushButton* btClose = nullptr;
    QLabel* lblInfo = nullptr;

    void btClose_Click();
    // Captions, tooltips, visibility and enabled states of the four buttons for the active grid.
    void SetupCmdButtons(bool Add_state, bool Edit_state, bool Delete_state, bool Close_state);

    int slotCount() const { return NumSlots; }
    bool blockGridActive() const { return bBlockGridActive; }

    // The grid whose blocks or slots the Add and Edit buttons work on: the one their captions name
    // ("&Add Table", "&Add PLU"), set with the caption; none until the buttons are first set up.
    enum class ButtonGrid { None, Blocks, Slots };
    ButtonGrid addWorksOn() const { return addGrid; }
    ButtonGrid editWorksOn() const { return editGrid; }

protected:
    SlotEditor(const SlotEditorTexts& texts, const SlotTable& table, QWidget* parent);
    ~SlotEditor() override;

    platform::FlexGrid* blockGrid = nullptr;
    platform::FlexGrid* slotGrid = nullptr;
    QGroupBox* blockFrame = nullptr;
    QGroupBox* slotFrame = nullptr;

    // The editor's own parts.
    virtual int16_t registerFile() const = 0; // the file the combo's registers hold: 20, 171
    virtual void loading() {}                 // the editor's own steps of the load
    virtual dao::PagedSource blockSource(const QString& reg) const = 0;
    virtual dao::PagedSource slotSource(const QString& reg, int block) const = 0;
    virtual void cbRegno_Click() = 0;
    virtual void afterReposition() {}
    virtual void blockGridDblClick() = 0;
    virtual void slotGridDblClick() = 0;

    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The register the form works on: the one chosen last, or the editors' last until then.
    const registers::EditedRegister& currentRegister() const { return current; }
    // The register as the queries name it (RNFormat of its number) and the current block's number.
    QString reg() const;
    bool blocksHaveData() const;
    int currentBlock() const; // column 0 of the block grid's current row; 0 without one
    // Reads the register's blocks afresh; the first (or none) becomes current and its slots are shown.
    void reloadBlocks();
    void reloadSlots();
    // Makes the block row of `number` current; with `suppressed` the selection moves nothing itself.
    void selectBlock(int number, bool suppressed, bool show);
    void selectSlot(const QString& code); // first slot row whose column 1 equals code
    void selectRegister();                // the form's register and the two labels from the combo
    void setSlotCount(int n) { NumSlots = n; }
    void HandleGridGotDuzuz(bool block_grid_clicked);
    virtual bool slotsUsed() = 0; // CondoPlusExist / MenuLinksExist
    void redraw(bool on);

    SlotBlocks blocks;
    bool bFormLoading = false;
    bool bSyncSuppressed = false;
    bool bBlockGridActive = true;
    bool bNoBlocks = false;

private:
    void buildControls();
    void reposition();

    const SlotEditorTexts& texts;
    registers::EditedRegister current = registers::editorsLastRegister();
    int NumSlots = 0;
    ButtonGrid addGrid = ButtonGrid::None;
    ButtonGrid editGrid = ButtonGrid::None;
    std::unique_ptr<platform::RecordGridModel> blockModel;
    std::unique_ptr<platform::RecordGridModel> slotModel;
};

} // namespace condiments
