// The controls of the department editor: places, captions, tool tips, masks, focus order and colouring.
#include "editors/common/gui/EntryFocus.h"
#include "editors/common/gui/FormControls.h"
#include "editors/departments/frmDepartments.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/DropDownCombo.h"
#include "platform/gui/MaskedEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace editors;
using platform::MaskedEdit;
using platform::placeTwips;

namespace {

// Tops on the pages are given from the top of the tab control; its tab row takes this much of them.
constexpr int kTabRow = 520;

// Turns a top measured from the tab control into one measured from the page: onPage(640) is 120
// and onPage(2320) is 1800.
int onPage(int top) {
    return top - kTabRow;
}

} // namespace

// Creates the controls from the outside in: the shell gives the body, the body holds the frames,
// and the frames hold the boxes. Places are in twips, 15 to a pixel at 96 dpi, and those of a box
// count from its own frame, not from the window.
void frmDepartments::buildControls() {
    setObjectName(QStringLiteral("frmDepartments"));
    setWindowTitle(QStringLiteral("Edit Departments"));
    const MenuForm shell = menuForm(this, 10995, 6270);
    mnuFile = shell.file;
    mnuExit = shell.exit;
    QWidget* body = shell.body;

    vsFgDept = new platform::FlexGrid(body);
    vsFgDept->setObjectName(QStringLiteral("vsFgDept"));
    // The list ends at 120 + 4485 = 4605 twips, just left of the product frame and the tab
    // control, which both start at 4680. A wider list would run under them.
    placeTwips(vsFgDept, 120, 225, 4485, 5145);
    lblSearchHelp = label(body, QStringLiteral("lblSearchHelp"),
                          "To search the grid, click in a column and start typing.", 120, 5520, 4485, 480);
    lblSearchHelp->setAlignment(Qt::AlignCenter);
    lblSearchHelp->setWordWrap(true);

    fraProducts = frame(body, QStringLiteral("fraProducts"), "Product", 4680, 120, 6135, 1815);
    label(fraProducts, QStringLiteral("Label2(0)"), "Code", 240, 240, 375, 195);
    // The code box has an empty mask, where the group box has "9#". That leaves the form of the
    // number to mebCode_Validate, which takes whole numbers from 1 to 99.
    mebCode = masked(fraProducts, QStringLiteral("mebCode"), 240, 480, 855, "", "0", 64);
    mebCode->setFont(bold(mebCode, 9.75));
    mebCode->setSelectsOnFocus(false);
    tip(mebCode, "The Department Number.");
    label(fraProducts, QStringLiteral("Label2(1)"), "Description", 1200, 240, 795, 195);
    txtDesc = textBox(fraProducts, QStringLiteral("txtDesc"), 1200, 480, 3735, "");
    tip(txtDesc, "The Department Description.");
    label(fraProducts, QStringLiteral("Label2(2)"), "Group", 5040, 240, 435, 195);
    // Two characters are enough for 18, the highest group that mebGroup_Validate lets a user
    // enter.
    mebGroup = masked(fraProducts, QStringLiteral("mebGroup"), 5040, 480, 855, "9#", "0", 2);
    mebGroup->setFont(bold(mebGroup, 9.75));
    tip(mebGroup, "The Department Group.  Group 10 (defaults to 0) is a Minus Department.");
    lblDispDesc =
        label(fraProducts, QStringLiteral("lblDispDesc"), "Display Description", 1200, 960, 1350, 195);
    txtDispDesc = textBox(fraProducts, QStringLiteral("txtDispDesc"), 1200, 1200, 2775,
                          "The Department Display Description.");
    tip(txtDispDesc, "The Department Display Description.");
    // The casts give the braced list a single element type. Without them the masked boxes and the
    // plain line edits would differ, and the loop would not compile.
    for (QLineEdit* box :
         {static_cast<QLineEdit*>(mebCode), static_cast<QLineEdit*>(mebGroup), txtDesc, txtDispDesc})
        box->setFixedHeight(platform::twips(375));
    // The font is copied from the box and only its size changed, so the family and style in use
    // are kept.
    QFont descFont = txtDesc->font();
    descFont.setPointSizeF(9.75);
    txtDesc->setFont(descFont);
    txtDispDesc->setFont(descFont);
    // The frame stays a local variable because nothing outside this method needs it. The combo
    // inside it is a member, since the lists, the binding and the tab order all use it.
    auto* frmAttributes = frame(fraProducts, QStringLiteral("frmAttributes"), "Key Colour", 4080, 960, 1815,
                                735, "The key colour for the touchscreen keyboard");
    cboKeyAttribute = dropDownCombo(frmAttributes, QStringLiteral("cboKeyAttribute"), 120, 240, 1605, true);

    SSTab1 = new QTabWidget(body);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Of the 3255 twips of height the tab row takes 520, which leaves 2735 for a page. The lowest
    // frames on the pages end at 1800 + 735 = 2535, so a new control has about 200 twips below
    // them.
    placeTwips(SSTab1, 4680, 2040, 6165, 3255);
    buildPages();

    // The five captions use different Alt letters: A, E, D, N and C. Cancel takes N because Close
    // has C.
    btAdd = button(body, "btAdd", "&Add", 4680, 5640, 975, 405);
    btEdit = button(body, "btEdit", "&Edit", 5880, 5640, 975, 405);
    btDelete = button(body, "btDelete", "&Delete", 7080, 5640, 975, 405);
    btCancel = button(body, "btCancel", "Ca&ncel", 8280, 5640, 975, 405);
    btClose = button(body, "btClose", "&Close", 9885, 5640, 975, 405);

    // The focus tables and the tab order store pointers to controls on the form and on the pages,
    // so both calls must come after buildPages and after the buttons are made.
    buildFocusTables();
    setTabOrder();
    // The window is fixed at the size the shell asks for. The controls sit at set places and would
    // not follow a resize.
    setFixedSize(sizeHint());
}

// Fills the five pages in the order of their titles, so page[0] is Pricing and page[4] is
// TavikSmart. The list given to addTabStrip in buildFocusTables follows the same order, and a page
// added or moved here must be changed there too. In a frame title a doubled ampersand shows as
// one; a single one would mark a shortcut letter.
void frmDepartments::buildPages() {
    const QList<QWidget*> page =
        addPages(SSTab1, {QStringLiteral("Pricing"), QStringLiteral("Tables"), QStringLiteral("Printing"),
                          QStringLiteral("Loyalty"), QStringLiteral("TavikSmart")});

    // 0 Pricing
    auto* fraPrices =
        frame(page[0], QStringLiteral("fraPrices"), "Price && Sign", 360, onPage(640), 2950, 1575,
              "The price for the Department.  By selecting Minus the Department Group will change to 0 (10), "
              "a discount.");
    QLabel* priceLabel = label(fraPrices, QStringLiteral("Label1(0)"), "Price", 240, 435, 555, 240);
    priceLabel->setFont(bold(priceLabel, 9.75));
    mebPrice = masked(fraPrices, QStringLiteral("mebPrice"), 960, 360, 1335, "", "", 11);
    mebPrice->setFixedHeight(platform::twips(375));
    mebPrice->setFont(bold(mebPrice, 9.75));
    // The price has no mask, so this setting is what limits the typing. mebPrice_Validate still
    // tests the text when the box is left.
    mebPrice->setNumbersOnly(true);
    tip(mebPrice, "The Department Price.");
    // Tied to the group box above the tabs: a click writes 0 or 1 into the group, and the group's
    // check sets or clears this tick.
    chkMinus = check(fraPrices, QStringLiteral("chkMinus"), "Minus", 240, 1080, 1455, 240, true);
    chkMinus->setFont(bold(chkMinus, 9.75));
    auto* fraSICS = frame(page[0], QStringLiteral("fraSICS"), "Dept Type Selection", 3500, onPage(640), 2025,
                          735, "Department type selection SIF/SICS/NORMAL");
    cboSICS = combo(fraSICS, QStringLiteral("cboSICS"), 120, 240, 1725, false);
    auto* fraEntryType = frame(page[0], QStringLiteral("fraEntryType"), "Entry Type", 3500, onPage(1480),
                               2025, 735, "Type of unit price entry for the department");
    cboDeptEntryType = combo(fraEntryType, QStringLiteral("cboDeptEntryType"), 120, 240, 1725, false);
    auto* fraHalo = frame(page[0], QStringLiteral("fraHalo"), "HALO", 3500, onPage(2320), 2025, 735,
                          "Set the upper limit for the department");
    // Two characters hold the 17 that buildBinding gives a new department.
    mebHalo = masked(fraHalo, QStringLiteral("mebHalo"), 240, 280, 735, "9#", "0", 2);

    // 1 Tables
    auto* fraTax = frame(page[1], QStringLiteral("fraTax"), "Tax Status", 360, onPage(520), 1575, 2520,
                         "Select the associated Tax Rate for the Department.");
    // The boxes stand 360 twips apart, with tops from 360 to 2160, and the last one ends at 2355,
    // inside the frame's 2520. The array counts from 0 and the captions from 1, so chkTaxable[0]
    // reads "Taxable 1". buildBinding passes the boxes on in array order, so an index must keep
    // its meaning.
    for (int i = 0; i <= 5; ++i) {
        chkTaxable[i] =
            check(fraTax, indexed("chkTaxable", i), "", 240, 360 + 360 * i, i < 3 ? 1095 : 1215, 195);
        chkTaxable[i]->setText(QStringLiteral("Taxable %1").arg(i + 1));
    }
    auto* fraScale = frame(page[1], QStringLiteral("fraScale"), "Scale", 2280, onPage(520), 1630, 735,
                           "Set the type of scale entry");
    cboScale = combo(fraScale, QStringLiteral("cboScale"), 120, 240, 1365, false);
    auto* fraTareTable = frame(page[1], QStringLiteral("fraTareTable"), "Tare Table No", 2280, onPage(1440),
                               1630, 735, "Scale table number associated with scale entry");
    cboTareTableNo = combo(fraTareTable, QStringLiteral("cboTareTableNo"), 120, 240, 1365, true);
    auto* fraCommissionGroup =
        frame(page[1], QStringLiteral("fraCommissionGroup"), "Commission Group", 2280, onPage(2320), 1630,
              735, "PLU can be assigned to a commission group (1 to 3)");
    cboCommissionGroup =
        combo(fraCommissionGroup, QStringLiteral("cboCommissionGroup"), 120, 240, 1365, true);

    // 2 Printing
    auto* fraKitchenPrinters =
        frame(page[2], QStringLiteral("fraKitchenPrinters"), "Kitchen Printer", 360, onPage(520), 1560, 1575,
              "The Kitchen Printer number.  These can be between 0 and 9.");
    // The index runs from 1 so that cboKP[1] and cboKP[2] match the columns KP1 and KP2. Element 0
    // is not set here, which is why the other uses of the array start at 1 as well.
    for (int n = 1; n <= 2; ++n) {
        QLabel* digit =
            label(fraKitchenPrinters, indexed("Label1", n + 2), "", 240, n == 1 ? 405 : 1020, 135, 255);
        digit->setText(QString::number(n));
        digit->setFont(bold(digit, 9.75));
        cboKP[n] = combo(fraKitchenPrinters, indexed("cboKP", n), 480, n == 1 ? 360 : 960, 885, true);
    }
    auto* fraItemVP = frame(page[2], QStringLiteral("fraItemVP"), "Item Validation Print", 2280, onPage(520),
                            1965, 735, "Select type of validation printing");
    cboItemVP = combo(fraItemVP, QStringLiteral("cboItemVP"), 120, 240, 1725, false);
    auto* fraReceiptType = frame(page[2], QStringLiteral("fraReceiptType"), "Receipt Type", 2280,
                                 onPage(1360), 1965, 735, "Receipt type selection");
    cboReceiptType = combo(fraReceiptType, QStringLiteral("cboReceiptType"), 120, 240, 1725, false);
    // This box and the next sit on the page itself, with no frame around them, so their tops go
    // through onPage: 1800 and 2160 twips.
    chkPrintOnReceipt = check(page[2], QStringLiteral("chkPrintOnReceipt"), "Print on Receipt", 2400,
                              onPage(2320), 1935, 195);
    tip(chkPrintOnReceipt, "Tick for PLU to print on receipt");
    chkPrintOnClkReport = check(page[2], QStringLiteral("chkPrintOnClkReport"), "Print on Clerk Report", 2400,
                                onPage(2680), 1815, 195);
    tip(chkPrintOnClkReport, "Tick for PLU to print on the clerk report");

    // 3 Loyalty
    auto* Frame1 = frame(page[3], QStringLiteral("Frame1"), "Gaming Settings", 360, onPage(640), 2715, 2175,
                         "Used for Gaming Loyalty System");
    lblPointsMultiplier =
        label(Frame1, QStringLiteral("lblPointsMultiplier"), "Points Multiplier", 150, 550, 1095, 195);
    // The limit of 4 is the length of "9.99" with its point.
    mebPointsX = masked(Frame1, QStringLiteral("mebPointsX"), 1800, 480, 735, "9.99", "0.00", 4);
    chkUsePointsMultiplier = check(Frame1, QStringLiteral("chkUsePointsMultiplier"), "Use Points Multiplier",
                                   120, 960, 2235, 195, true);
    chkAllowAccrue =
        check(Frame1, QStringLiteral("chkAllowAccrue"), "Allow Points Accrual", 120, 1320, 2235, 195, true);
    chkAllowRedeem = check(Frame1, QStringLiteral("chkAllowRedeem"), "Allow Points Redemption", 120, 1680,
                           2235, 195, true);

    // 4 TavikSmart
    auto* fraPromoGroup = frame(page[4], QStringLiteral("fraPromoGroup"), "Promo Group", 360, onPage(620),
                                1635, 735, "The TavikSmart Group.  This can be either 0, 1 or 2.");
    // The mask leaves room for two characters, so it does not by itself hold the entry to the 0, 1
    // or 2 of the tool tip. The entry is tested by checkPromoGroup when the box is left.
    mebPromoGroup = masked(fraPromoGroup, QStringLiteral("mebPromoGroup"), 240, 280, 735, "9#", "0", 2);

    SSTab1->setCurrentIndex(0);
}

// The order of the items is part of the stored data. Apart from the key colour, buildBinding ties
// these combos to their columns by list position, so moving or inserting an item would change what
// existing rows mean. New items belong at the end.
void frmDepartments::fillFixedLists() {
    // The 10 is the same number as kLightCyan, the colour buildBinding gives a new department. The
    // two should change together.
    fillList(cboKeyAttribute, keyColourNames(), 10);
    fillList(cboDeptEntryType,
             {QStringLiteral("Inhibited"), QStringLiteral("Open"), QStringLiteral("Preset"),
              QStringLiteral("Open & Preset")},
             0);
    fillList(cboScale, {QStringLiteral("Inhibit"), QStringLiteral("Enable"), QStringLiteral("Compulsory")},
             0);
    fillList(cboItemVP, {QStringLiteral("Not Compulsory"), QStringLiteral("Compulsory")}, 0);
    fillList(cboSICS, {QStringLiteral("Normal"), QStringLiteral("SICS"), QStringLiteral("SIF")}, 0);
    fillList(cboReceiptType, {QStringLiteral("Single"), QStringLiteral("Double")}, 0);
    // The items start at 0 without a gap, so the position stored is also the group number shown.
    fillList(cboCommissionGroup,
             {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 0);
    for (int n = 1; n <= 2; ++n)
        fillList(cboKP[n], digitItems(), 0);
    fillList(cboTareTableNo, digitItems(), 0);
}

// Registers for each entry how it is coloured and which check runs when the focus leaves it. The
// checks are the same methods that ValidateEntries uses or mirrors, so an entry meets the same
// rule on leaving and on saving. The controls must exist before this runs.
void frmDepartments::buildFocusTables() {
    focus = new EntryFocus(this, f.bUserCancel);
    const FocusEntry checkBox{Paint::CheckBox, Paint::CheckBox, {}, {}};
    // Helper for the entries that share one way of colouring. An empty function means that nothing
    // is checked on leaving.
    const auto shared = [&](QWidget* w, std::function<void(bool&)> check) {
        focus->add(w, FocusEntry{Paint::Shared, Paint::Shared, {}, std::move(check)});
    };
    // Written out in full because the code box is painted with Direct, where the helper above
    // would give it Shared.
    focus->add(mebCode,
               {Paint::Direct, Paint::Direct, {}, [this](bool& Cancel) { mebCode_Validate(Cancel); }});
    shared(txtDesc, [this](bool& Cancel) { txtDesc_Validate(Cancel); });
    // No check is needed here: a blank display description is allowed, and ValidateEntries fills
    // it from the description.
    shared(txtDispDesc, {});
    shared(mebGroup, [this](bool& Cancel) { mebGroup_Validate(Cancel); });
    shared(mebPromoGroup, [this](bool& Cancel) { mebPromoGroup_Validate(Cancel); });
    shared(mebPointsX, [this](bool& Cancel) { mebPointsX_Validate(Cancel); });
    shared(mebHalo, [this](bool& Cancel) { mebHalo_Validate(Cancel); });
    shared(mebPrice, [this](bool& Cancel) { mebPrice_Validate(Cancel); });
    // A check box cannot hold a wrong entry, so these get colouring and no check. The same entry
    // serves them all.
    for (QCheckBox* c : {chkAllowAccrue, chkAllowRedeem, chkMinus, chkPrintOnClkReport, chkPrintOnReceipt,
                         chkUsePointsMultiplier})
        focus->add(c, checkBox);
    for (QCheckBox* c : chkTaxable)
        focus->add(c, checkBox);
    // Moving to Cancel must not run the check of the box being left. Otherwise a blank description
    // would be refused and hold the focus, and the user could not abandon the record.
    focus->setCausesValidation(btCancel, false);
    // One control for each page, in page order: price, first tax box, first kitchen printer,
    // points multiplier, promo group. A new page needs its control at the matching place.
    focus->addTabStrip(SSTab1, {mebPrice, chkTaxable[0], cboKP[1], mebPointsX, mebPromoGroup});
}

// The order runs through the product frame, then the pages from Pricing to TavikSmart, then the
// tab row, the buttons and the list. It is a single chain across all pages, so a control added to
// a page has to be put in at its place here.
void frmDepartments::setTabOrder() {
    QList<QWidget*> order{mebCode,  txtDesc,  mebGroup, txtDispDesc,      cboKeyAttribute,
                          mebPrice, chkMinus, cboSICS,  cboDeptEntryType, mebHalo};
    for (QCheckBox* c : chkTaxable)
        order << c;
    // Delete and Cancel come before Add and Edit, which differs from their left-to-right order on
    // the form.
    order << cboScale << cboTareTableNo << cboCommissionGroup << cboKP[1] << cboKP[2] << cboItemVP
          << cboReceiptType << chkPrintOnReceipt << chkPrintOnClkReport << mebPointsX
          << chkUsePointsMultiplier << chkAllowAccrue << chkAllowRedeem << mebPromoGroup << SSTab1->tabBar()
          << btDelete << btCancel << btAdd << btEdit << btClose << vsFgDept;
    chainTabOrder(order);
}
