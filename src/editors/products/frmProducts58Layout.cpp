// The controls of the product editor: places, captions, tool tips, masks, focus order and colouring.
#include "editors/common/gui/EntryFocus.h"
#include "editors/common/gui/FormControls.h"
#include "editors/products/frmProducts58.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/DropDownCombo.h"
#include "platform/gui/MaskedEdit.h"
#include "platform/gui/TabRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

using namespace editors;
using platform::MaskedEdit;
using platform::placeTwips;

namespace {

// Tops on the pages are given from the top of the tab control; its strip takes this much of them.
constexpr int kTabStrip = 720;

} // namespace

// Called by buildControls with the bar that menuForm made. The two actions are only created and
// named here; what they do when chosen is not connected in this method.
void frmProducts58::buildMenus(QMenuBar* bar) {
    mnuPluTools = bar->addMenu(QStringLiteral("&Tools"));
    mnuPluTools->setObjectName(QStringLiteral("mnuPluTools"));
    mnuModifyAll = mnuPluTools->addAction(QStringLiteral("Mark ALL Products as Modified"));
    mnuModifyAll->setObjectName(QStringLiteral("mnuModifyAll"));
    mnuUnModifyAll = mnuPluTools->addAction(QStringLiteral("Mark ALL Products as Un-Modified"));
    mnuUnModifyAll->setObjectName(QStringLiteral("mnuUnModifyAll"));
}

// Creates every control and then links them. The order matters at the end: the focus table and the
// tab order take the control pointers, so both must come after the last control is made, hidden
// ones included, and after buildPages has filled the tabs.
void frmProducts58::buildControls() {
    setObjectName(QStringLiteral("frmProducts58"));
    setWindowTitle(QStringLiteral("Edit Products"));
    const MenuForm shell = menuForm(this, 11685, 7710);
    mnuFile = shell.file;
    mnuExit = shell.exit;
    buildMenus(shell.bar);
    QWidget* body = shell.body;

    vsFgProd = new platform::FlexGrid(body);
    vsFgProd->setObjectName(QStringLiteral("vsFgProd"));
    // Places are in twips, 1440 to the inch or 15 to a pixel at 96 dpi, so this grid is 283 by 449
    // pixels, 8 from the left edge.
    placeTwips(vsFgProd, 120, 210, 4245, 6735);
    lblSearchHelp = label(body, QStringLiteral("lblSearchHelp"), "", 120, 7080, 4245, 480);
    lblSearchHelp->setAlignment(Qt::AlignCenter);
    lblSearchHelp->setWordWrap(true);

    fraProducts = frame(body, QStringLiteral("fraProducts"), "Product", 4440, 120, 7080, 1215);
    label(fraProducts, QStringLiteral("Label2(0)"), "Code", 120, 240);
    mebCode = masked(fraProducts, QStringLiteral("mebCode"), 1080, 240, 1815, "", "0", 64);
    tip(mebCode, "The Product Code (PLU or EAN)");
    // The code box stays out of the selecting on focus, because mebCode_Validate sets the cursor
    // or the selection itself after a refusal.
    mebCode->setSelectsOnFocus(false);
    label(fraProducts, QStringLiteral("Label2(2)"), "Dept", 3240, 240);
    cboDeptNo = combo(fraProducts, QStringLiteral("cboDeptNo"), 3720, 240, 3135, false);
    label(fraProducts, QStringLiteral("Label2(1)"), "Description", 120, 720);
    // Description 1 stands beside the code, while 2 to 7 are made in buildPages on the first tab.
    // The array is used from 1, so its index is the number of the description.
    txtDesc[1] = textBox(fraProducts, indexed("txtDesc", 1), 1080, 720, 5775, "WWWWWWWWWMWWWWWM");
    tip(txtDesc[1], "The Product Description.  Can be up to 16 characters.");

    auto* fraPrices = frame(body, QStringLiteral("fraPrices"), "Prices", 4440, 1440, 1515, 3615,
                            "The Product Prices.  The number depend on the ECR Type.");
    for (int n = 1; n <= 7; ++n) {
        // The first box is placed apart from the rest, at 225 and 240. From the second on they
        // follow every 480 twips, so box 2 is at 720 and box 7 at 3120.
        mebPrice[n] = masked(fraPrices, indexed("mebPrice", n), n == 1 ? 225 : 240,
                             n == 1 ? 240 : 720 + 480 * (n - 2), 1095, "", "", 11);
        // No mask is set for prices, so the limit to numbers is asked for here. The pint prices on
        // the Pint tab are set up alike.
        mebPrice[n]->setNumbersOnly(true);
    }
    // Name indexes of the digits beside the prices, from level 1 to level 7. They skip 3 and 4,
    // which the Printing tab uses for its own Label1 digits, so object names stay distinct.
    const int levelLabels[] = {15, 14, 13, 12, 11, 6, 5};
    for (int n = 1; n <= 7; ++n) {
        // The digits lie on the body and not in the price frame, so the frame's top of 1440 is
        // added in: level 1 is at 1680, which is 1440 plus the box's 240, and level 2 at 2160,
        // which is 1440 plus 720.
        QLabel* digit =
            label(body, indexed("Label1", levelLabels[n - 1]), "", 6120, 1680 + 480 * (n - 1), 135);
        digit->setText(QString::number(n));
        digit->setFont(bold(digit, 9.75));
    }

    // The doubled ampersand shows as a single one; alone it would mark a shortcut key.
    auto* fraEntryType = frame(body, QStringLiteral("fraEntryType"), "Entry Type && Sign", 4440, 5160, 1815,
                               1215, "Type of unit price entry for PLU's");
    cboPluEntryType = combo(fraEntryType, QStringLiteral("cboPluEntryType"), 120, 360, 1485, false);
    // The eight chkTaxable boxes are spread over the form: 7 is the minus sign here, 0 to 5 are
    // the tax rates on the Tables tab and 6 is hidden.
    chkTaxable[7] = check(fraEntryType, indexed("chkTaxable", 7), "Minus PLU", 120, 840, 1100, 195);

    // mebCode_Validate disables this button when an EAN is entered, provided the button is visible
    // at that moment.
    btEditEAN = button(body, "btEditEAN", "Edit Linked EANs", 4440, 6480, 1815, 495);
    tip(btEditEAN,
        "Edit a list of EANs that are linked to this PLU (ECR requires firmware that supports this "
        "feature)");

    SSTab1 = new platform::TabRows(4, body); // two rows of four
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    placeTwips(SSTab1, 6360, 1560, 5235, 5415);
    // The tab control must exist and be placed before this call, which adds the pages to it.
    buildPages();

    btAdd = button(body, "btAdd", "&Add", 4560, 7167, 975, 405);
    btEdit = button(body, "btEdit", "&Edit", 5760, 7167, 975, 405);
    btDelete = button(body, "btDelete", "&Delete", 6960, 7167, 975, 405);
    // The shortcut is N because C belongs to Close and A to Add.
    btCancel = button(body, "btCancel", "Ca&ncel", 8160, 7167, 975, 405);
    btClose = button(body, "btClose", "&Close", 10560, 7167, 975, 405);

    // Hidden at design and never shown; their values still travel from load to save.
    auto* fraMinStk = frame(body, QStringLiteral("fraMinStk"), "PLU Mininium Stock", 360, 4680, 1630, 735,
                            "Minimum stock quantity for a PLu (max 7 digits)");
    // Although hidden, this box and mebPluStock are still tested as numbers by ValidateEntries, so
    // both must be created.
    mebMinimumStock = masked(fraMinStk, QStringLiteral("mebMinimumStock"), 240, 240, 1095, "9######", "0", 7);
    fraMinStk->hide();
    auto* fraPluStock = frame(body, QStringLiteral("fraPluStock"), "PLU Stock", 1920, 5640, 1630, 735);
    mebPluStock = masked(fraPluStock, QStringLiteral("mebPluStock"), 240, 240, 1095, "9######", "0", 7);
    fraPluStock->hide();
    // The box must exist even though it is not shown, since buildFocusTables goes through the
    // whole chkTaxable array and registers each pointer in it.
    chkTaxable[6] = check(body, indexed("chkTaxable", 6), "Unused bit 6 of TaxValue", 1080, 2520, 2415, 315);
    chkTaxable[6]->hide();

    buildFocusTables();
    setTabOrder();
    // The window takes the size worked out from its contents and cannot be resized, which suits
    // controls at fixed places.
    setFixedSize(sizeHint());
}

// Fills the eight tabs. The page order is also relied on in buildFocusTables, whose list for the
// tab strip names one control for each page in the same order, so a page added or moved here must
// be added or moved there.
void frmProducts58::buildPages() {
    const QList<QWidget*> page =
        addPages(SSTab1, {QStringLiteral("Descriptions"), QStringLiteral("Display"),
                          QStringLiteral("Loyalty"), QStringLiteral("TavikSmart"), QStringLiteral("Printing"),
                          QStringLiteral("Tables"), QStringLiteral("Pint"), QStringLiteral("Misc")});
    // Turns a top measured from the tab control into one measured from the page: 840 becomes 120
    // and 4560 becomes 3840.
    const auto on = [](int top) { return top - kTabStrip; };

    // 0 Descriptions
    auto* fraProdDesc = frame(page[0], QStringLiteral("fraProdDesc"), "Product Descriptions", 240, on(840),
                              3465, 3615, "Descriptions for each price level");
    // Stands where a first description box would be. Its text is refreshed from txtDesc[1] when
    // that box loses the focus, as set up in buildFocusTables.
    lblDesc1 = label(fraProdDesc, QStringLiteral("lblDesc1"), "Copy of Description 1", 120, 355, 3015, 300);
    for (int n = 2; n <= 7; ++n) {
        txtDesc[n] =
            textBox(fraProdDesc, indexed("txtDesc", n), 120, 720 + 480 * (n - 2), 3015, "WWWWWWWWWMWWWWWM");
        tip(txtDesc[n], "The Product Description.  Can be up to 16 characters.");
    }
    auto* fraLongDesc = frame(page[0], QStringLiteral("fraLongDesc"), "Long Description", 240, on(4560), 4695,
                              735, "A longer description for use in the database only; NOT SENT TO ECR!");
    txtLongDesc = textBox(fraLongDesc, QStringLiteral("txtLongDesc"), 120, 300, 4455,
                          "Long Description up to 60 characters");

    // 1 Display
    auto* fraDispDesc = frame(page[1], QStringLiteral("fraDispDesc"), "Display Descriptions", 240, on(840),
                              2262, 3615, "Description used for PLU on touch-screen keytops");
    // Unlike the descriptions, all seven display texts are on this page, so the loop starts at 1
    // and the last box is at 3120.
    for (int n = 1; n <= 7; ++n)
        txtDisplayDesc[n] = textBox(fraDispDesc, indexed("txtDisplayDesc", n), 120, 240 + 480 * (n - 1), 2000,
                                    "WWWWWWWWWMWWWWWM");
    auto* frmAttributes = frame(page[1], QStringLiteral("frmAttributes"), "Key Colour", 240, on(4560), 2262,
                                735, "The key colour for the touchscreen keyboard");
    cboKeyAttribute = dropDownCombo(frmAttributes, QStringLiteral("cboKeyAttribute"), 120, 240, 2000, true);

    // 2 Loyalty
    auto* fraPointsX = frame(page[2], QStringLiteral("fraPointsX"), "Gaming Settings", 240, on(840), 2715,
                             2895, "Used for Gaming Loyalty System");
    lblPointsMultiplier =
        label(fraPointsX, QStringLiteral("lblPointsMultiplier"), "Points Multiplier", 150, 550);
    mebPointsX = masked(fraPointsX, QStringLiteral("mebPointsX"), 1800, 480, 735, "9.99", "0.00", 4);
    chkUsePointsMultiplier = check(fraPointsX, QStringLiteral("chkUsePointsMultiplier"),
                                   "Use Points Multiplier", 120, 960, 2235, 195, true);
    chkAllowAccrue = check(fraPointsX, QStringLiteral("chkAllowAccrue"), "Allow Points Accrual", 120, 1320,
                           2235, 195, true);
    chkAllowRedeem = check(fraPointsX, QStringLiteral("chkAllowRedeem"), "Allow Points Redemption", 120, 1680,
                           2235, 195, true);
    auto* fraHappyHour =
        frame(page[2], QStringLiteral("fraHappyHour"), "Enable Happy Hour", 3000, on(840), 1905, 2895);
    // The array counts from 0 and the captions from 1: box 0 reads "Happy Hour 1" and box 6, at
    // 2520, reads "Happy Hour 7".
    for (int n = 0; n <= 6; ++n) {
        chkHappyHour[n] = check(fraHappyHour, indexed("chkHappyHour", n), "", 240, 360 + 360 * n, 1395, 195);
        chkHappyHour[n]->setText(QStringLiteral("Happy Hour %1").arg(n + 1));
    }

    // 3 TavikSmart
    auto* fraPoints = frame(page[3], QStringLiteral("fraPoints"), "Points", 240, on(840), 1275, 3615,
                            "The TavikSmart Points.  These can be between 0 and 9999.");
    for (int n = 1; n <= 7; ++n)
        mebPoints[n] =
            masked(fraPoints, indexed("mebPoints", n), 240, 240 + 480 * (n - 1), 735, "9###", "0", 4);
    auto* fraPromoGroup = frame(page[3], QStringLiteral("fraPromoGroup"), "Promo Group", 240, on(4560), 1275,
                                735, "The TavikSmart Group.  This can be either 0, 1 or 2.");
    mebPromoGroup = masked(fraPromoGroup, QStringLiteral("mebPromoGroup"), 240, 240, 735, "9#", "0", 2);

    // 4 Printing
    auto* fraKitchenPrinters =
        frame(page[4], QStringLiteral("fraKitchenPrinters"), "Kitchen Printer", 240, on(960), 1630, 1575,
              "The Kitchen Printer number.  These can be between 0 and 9.");
    for (int n = 1; n <= 2; ++n) {
        // Adding 2 gives the name indexes 3 and 4, the two left free by the digits of the price
        // levels.
        QLabel* digit = label(fraKitchenPrinters, indexed("Label1", n + 2), "", 120, n == 1 ? 405 : 1020);
        digit->setText(QString::number(n));
        digit->setFont(bold(digit, 9.75));
        // The label was created with an empty text and without a width, so it has to be sized
        // again once its digit and bold font are set.
        digit->adjustSize();
        cboKP[n] = combo(fraKitchenPrinters, indexed("cboKP", n), 360, n == 1 ? 360 : 960, 885, true);
    }
    chkPrintOnReceipt =
        check(page[4], QStringLiteral("chkPrintOnReceipt"), "Print on Receipt", 2160, on(1080), 2055, 195);
    tip(chkPrintOnReceipt, "Tick for PLU to print on receipt");
    chkPrintOnClkReport = check(page[4], QStringLiteral("chkPrintOnClkReport"), "Print on Clerk Report", 2160,
                                on(1440), 2055, 195);
    tip(chkPrintOnClkReport, "Tick for PLU to print on the clerk report");

    // 5 Tables
    auto* Frame1 = frame(page[5], QStringLiteral("Frame1"), "Recipe Tables", 240, on(840), 1365, 3615,
                         "Table number for recipe (1 to 999)");
    // As with the prices, only the first box has a place of its own, 210 here; the others follow
    // every 480 twips from 720.
    for (int n = 1; n <= 7; ++n)
        mebRecipeTable[n] = masked(Frame1, indexed("mebRecipeTable", n), 240,
                                   n == 1 ? 210 : 720 + 480 * (n - 2), 735, "9##", "0", 3);
    auto* fraCondiments = frame(page[5], QStringLiteral("fraCondiments"), "Condiments", 1800, on(840), 2970,
                                1335, "The Condiment settings for the Product.");
    label(fraCondiments, QStringLiteral("lblCondTableNum"), "Table Number:", 480, 240);
    mebCondimentTableNumber =
        masked(fraCondiments, QStringLiteral("mebCondimentTableNumber"), 1800, 240, 570, "9#", "0", 2);
    tip(mebCondimentTableNumber, "The Condiment Table this Product belongs to (0 = none).");
    chkCondimentType =
        check(fraCondiments, QStringLiteral("chkCondimentType"), "Is a Condiment", 480, 600, 1695, 255, true);
    tip(chkCondimentType, "Check this box if you wish this Product to be a Condiment only.");
    chkCondimentEntry = check(fraCondiments, QStringLiteral("chkCondimentEntry"), "Compulsory Entry", 480,
                              960, 1695, 255, true);
    tip(chkCondimentEntry, "Checked = Compulsory, UnChecked = Non-Compulsory");
    auto* fraTareTable = frame(page[5], QStringLiteral("fraTareTable"), "Tare Table No", 1680, on(2880), 1605,
                               735, "Scale table number associated with scale entry");
    cboTareTableNo = combo(fraTareTable, QStringLiteral("cboTareTableNo"), 120, 240, 1365, true);
    // Hiding the frame hides the combo in it. The combo is still filled in fillFixedLists and
    // listed in setTabOrder, where Qt passes over hidden widgets.
    fraTareTable->hide();
    auto* fraTax = frame(page[5], QStringLiteral("fraTax"), "Tax Status", 3360, on(2880), 1425, 2415,
                         "Select the associated Tax Rate for the Product.");
    // Stops at 5 because boxes 6 and 7 of this array are made in buildControls. Captions are one
    // ahead of the index, so box 0 reads "Taxable 1".
    for (int n = 0; n <= 5; ++n) {
        chkTaxable[n] = check(fraTax, indexed("chkTaxable", n), "", 240, 240 + 360 * n, 1080, 195);
        chkTaxable[n]->setText(QStringLiteral("Taxable %1").arg(n + 1));
    }
    auto* fraLinkType = frame(page[5], QStringLiteral("fraLinkType"), "Link/Combo Type", 1680, on(3720), 1605,
                              735, "PLU Menu Type selection");
    cboLinkComboType = combo(fraLinkType, QStringLiteral("cboLinkComboType"), 120, 240, 1365, false);
    auto* fraPromoTable = frame(page[5], QStringLiteral("fraPromoTable"), "Promotion Table", 240, on(4560),
                                1365, 735, "Table number for promotion  (1 to 99)");
    mebPromotionTable =
        masked(fraPromoTable, QStringLiteral("mebPromotionTable"), 240, 240, 735, "9#", "0", 2);
    auto* fraLinkCombo = frame(page[5], QStringLiteral("fraLinkCombo"), "Link/Combo Table", 1680, on(4560),
                               1605, 735, "Table number for Combo PLUs/Link PLUs (1 to 99)");
    mebLinkCombo = masked(fraLinkCombo, QStringLiteral("mebLinkCombo"), 240, 240, 735, "9#", "0", 2);

    // 6 Pint
    auto* fraPintPrices = frame(page[6], QStringLiteral("fraPintPrices"), "Pint Prices", 240, on(840), 1630,
                                3615, "Pint price of each price level");
    for (int n = 1; n <= 7; ++n) {
        mebPintPrice[n] =
            masked(fraPintPrices, indexed("mebPintPrice", n), 240, 240 + 480 * (n - 1), 1095, "", "", 11);
        mebPintPrice[n]->setNumbersOnly(true);
    }
    auto* fraPintQty = frame(page[6], QStringLiteral("fraPintQty"), "Pint Quantity", 240, on(4560), 1630, 735,
                             "Base quantity for each PLU that should be applied ");
    // This box is not among the plain number boxes; mebPintQty_Validate completes a short entry
    // when it is left and again before a save.
    mebPintQty = masked(fraPintQty, QStringLiteral("mebPintQty"), 240, 240, 1095, "9.#", "0.0", 3);

    // 7 Misc
    auto* fraHourlyGroup = frame(page[7], QStringLiteral("fraHourlyGroup"), "Hourly Group", 240, on(840),
                                 1630, 1695, "Group to classify hourly group reports (1 to 9)");
    for (int n = 1; n <= 3; ++n) {
        // The name index of the label runs from 0 to 2 while the caption and the combo beside it
        // run from 1 to 3.
        QLabel* number = label(fraHourlyGroup, indexed("Label5", n - 1), "", 120, 300 + 480 * (n - 1));
        number->setText(QStringLiteral("#%1").arg(n));
        number->setFont(bold(number));
        number->adjustSize();
        cboHourlyGroup[n] =
            combo(fraHourlyGroup, indexed("cboHourlyGroup", n), 480, 240 + 480 * (n - 1), 885, true);
    }
    auto* fraUserCode = frame(page[7], QStringLiteral("fraUserCode"), "User Product Code", 2040, on(840),
                              2775, 735, "A longer code for use in the database only; NOT SENT TO ECR!");
    // Free text: it has no mask, no entry in the focus table and no part in ValidateEntries.
    mebUserCode = masked(fraUserCode, QStringLiteral("mebUserCode"), 120, 300, 2535, "", "", 64);
    mebUserCode->setSelectsOnFocus(false); // it takes no part in the highlighting
    auto* fraPricingQty = frame(page[7], QStringLiteral("fraPricingQty"), "Prcing Qty", 2040, on(1800), 1630,
                                735, "The pricing quantity for this product (database field only)");
    mebPricingQty = masked(fraPricingQty, QStringLiteral("mebPricingQty"), 240, 240, 1095, "9###", "0", 4);
    auto* fraPluGroup = frame(page[7], QStringLiteral("fraPluGroup"), "PLU Group", 240, on(2640), 1630, 735,
                              "PLU group number (00 to 99)");
    mebPluGroup = masked(fraPluGroup, QStringLiteral("mebPluGroup"), 240, 240, 1095, "9#", "0", 2);
    auto* fraBaseQty = frame(page[7], QStringLiteral("fraBaseQty"), "PLU Base Quantity", 2040, on(2640), 1630,
                             735, "Base quantity for split-pricing entries (0.0 to 9.0)");
    mebBaseQty = masked(fraBaseQty, QStringLiteral("mebBaseQty"), 240, 240, 1095, "9#", "0", 2);
    auto* fraCommissionGroup =
        frame(page[7], QStringLiteral("fraCommissionGroup"), "Commission Group", 240, on(3480), 1630, 735,
              "PLU can be assigned to a commission group (1 to 3)");
    cboCommissionGroup =
        combo(fraCommissionGroup, QStringLiteral("cboCommissionGroup"), 120, 240, 1365, true);
    auto* fraNonAccessed = frame(page[7], QStringLiteral("fraNonAccessed"), "Non-Accessed", 2040, on(3480),
                                 1635, 735, "Delete function for Non-Accessed PLU's & EAN's");
    cboNonAccessedRecord =
        combo(fraNonAccessed, QStringLiteral("cboNonAccessedRecord"), 120, 240, 1365, false);
    auto* fraScale = frame(page[7], QStringLiteral("fraScale"), "Scale", 240, on(4320), 1630, 735,
                           "Set the type of scale entry");
    cboScale = combo(fraScale, QStringLiteral("cboScale"), 120, 240, 1365, false);
    auto* fraPriceShift = frame(page[7], QStringLiteral("fraPriceShift"), "Price Shift", 2040, on(4320), 1630,
                                735, "Sets type of PLU price level shift");
    cboPriceShift = combo(fraPriceShift, QStringLiteral("cboPriceShift"), 120, 240, 1365, false);

    SSTab1->setCurrentIndex(5); // "Tables" shows when the form opens
}

// Fills the combos whose choices never depend on stored data. It uses the control pointers, so it
// can only run after buildControls. The department list is not filled here.
void frmProducts58::fillFixedLists() {
    const QStringList digits = digitItems();
    // The order of the entries matters: mebCode_Validate selects "Preset" by its position, 2, and
    // not by its text.
    fillList(cboPluEntryType,
             {QStringLiteral("Inhibited"), QStringLiteral("Open"), QStringLiteral("Preset"),
              QStringLiteral("Open & Preset")},
             0);
    fillList(cboPriceShift,
             {QStringLiteral("Allowed"), QStringLiteral("Inhibit"), QStringLiteral("Compulsory")}, 0);
    fillList(cboLinkComboType, {QStringLiteral("Normal"), QStringLiteral("Link"), QStringLiteral("Combo")},
             0);
    fillList(cboScale, {QStringLiteral("Inhibit"), QStringLiteral("Enable"), QStringLiteral("Compulsory")},
             0);
    // The entries start at "0", so the position in the list and the group number are the same.
    fillList(cboCommissionGroup,
             {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 0);
    fillList(cboNonAccessedRecord, {QStringLiteral("Non Delete"), QStringLiteral("Delete by Z")}, 0);
    fillList(cboKeyAttribute, keyColourNames(), 13);
    // One list of digits serves the tare table, the three hourly groups and the two kitchen
    // printers.
    fillList(cboTareTableNo, digits, 0);
    for (int n = 1; n <= 3; ++n)
        fillList(cboHourlyGroup[n], digits, 0);
    for (int n = 1; n <= 2; ++n)
        fillList(cboKP[n], digits, 0);
}

// Tells EntryFocus how each control is painted and which check belongs to it. The checks are the
// same methods that ValidateEntries calls before a save, so an entry is judged by one rule whether
// its box is left or the record is saved.
void frmProducts58::buildFocusTables() {
    using editors::FocusEntry;
    using editors::Paint;
    // The flag passed here is the one that txtDesc_Validate raises while its question is on
    // screen.
    focus = new editors::EntryFocus(this, f.bUserCancel);
    const FocusEntry shared{Paint::Shared, Paint::Shared, {}, {}};
    const FocusEntry checkBox{Paint::CheckBox, Paint::CheckBox, {}, {}};
    // Works on a copy of the shared entry, so that a check given to one control does not end up on
    // the next.
    const auto withCheck = [&](QWidget* w, std::function<void(bool&)> check) {
        FocusEntry e = shared;
        e.validate = std::move(check);
        focus->add(w, e);
    };
    const auto numberBox = [&](MaskedEdit* box) {
        // The box is captured by value because the check runs long after this function has
        // returned, when a reference to the parameter would be dead. The result can be dropped,
        // since the refusal is passed on through Cancel and f.
        withCheck(box, [this, box](bool& Cancel) { (void)editors::refuseUnlessNumber(box, Cancel, f); });
    };

    focus->add(mebCode,
               {Paint::Direct, Paint::Direct, {}, [this](bool& Cancel) { mebCode_Validate(Cancel); }});
    // One loop serves all the arrays with one control for each price level, as they share the
    // index range 1 to 7.
    for (int n = 1; n <= 7; ++n) {
        numberBox(mebPrice[n]);
        numberBox(mebPoints[n]);
        numberBox(mebPintPrice[n]);
        numberBox(mebRecipeTable[n]);
        FocusEntry desc = shared;
        // Each box passes its own number, captured by value, since n changes as the loop goes on.
        desc.validate = [this, n](bool& Cancel) { txtDesc_Validate(n, Cancel); };
        // Only description 1 has a copy to refresh, the label at the top of the Descriptions tab.
        if (n == 1) desc.beforeLose = [this] { lblDesc1->setText(txtDesc[1]->text()); };
        focus->add(txtDesc[n], desc);
        // Display texts have no check when left; blank ones are filled from description 1 in
        // ValidateEntries.
        focus->add(txtDisplayDesc[n], shared);
    }
    // The number boxes that stand alone. Together with the four arrays above they make up the 36
    // boxes ValidateEntries goes through before a save.
    for (MaskedEdit* box : {mebCondimentTableNumber, mebLinkCombo, mebPluGroup, mebPricingQty, mebBaseQty,
                            mebPluStock, mebMinimumStock, mebPromotionTable})
        numberBox(box);
    withCheck(mebPromoGroup, [this](bool& Cancel) { mebPromoGroup_Validate(Cancel); });
    withCheck(mebPointsX, [this](bool& Cancel) { mebPointsX_Validate(Cancel); });
    // Cancel is left unnamed because this check only pads the entry and never holds the focus
    // back.
    withCheck(mebPintQty, [this](bool&) { mebPintQty_Validate(); });
    focus->add(txtLongDesc, shared);
    for (QCheckBox* c : {chkAllowAccrue, chkAllowRedeem, chkUsePointsMultiplier, chkCondimentType,
                         chkCondimentEntry, chkPrintOnReceipt, chkPrintOnClkReport})
        focus->add(c, checkBox);
    for (QCheckBox* c : chkHappyHour)
        focus->add(c, checkBox);
    // Covers all the boxes of the array, so the minus sign and the hidden bit 6 are registered
    // with the tax rates.
    for (QCheckBox* c : chkTaxable)
        focus->add(c, checkBox);
    // Cancel must work while an entry is wrong; if it set off the check, the refusal would keep
    // the user in the box.
    focus->setCausesValidation(btCancel, false);
    // One control for each page, in page order. The first page names txtDesc[2] because
    // description 1 lies outside the tabs.
    focus->addTabStrip(SSTab1, {txtDesc[2], txtDisplayDesc[1], mebPointsX, mebPoints[1], cboKP[1],
                                mebRecipeTable[1], mebPintPrice[1], cboHourlyGroup[1]});
}

// Lists the controls as a user works through them: the product frame, prices and entry type, then
// the tabs from first to last, and finally the tab bar, the buttons and the grid. The stock boxes
// and chkTaxable[6] are left out, as they are never shown.
void frmProducts58::setTabOrder() {
    QList<QWidget*> order{mebCode, cboDeptNo, txtDesc[1]};
    for (int n = 1; n <= 7; ++n)
        order << mebPrice[n];
    // The minus sign belongs to the entry type frame, so it is placed here and not with the tax
    // boxes further down.
    order << cboPluEntryType << chkTaxable[7] << btEditEAN;
    // Starts at 2 because description 1 already has its place near the top of the list.
    for (int n = 2; n <= 7; ++n)
        order << txtDesc[n];
    order << txtLongDesc;
    for (int n = 1; n <= 7; ++n)
        order << txtDisplayDesc[n];
    order << cboKeyAttribute << mebPointsX << chkUsePointsMultiplier << chkAllowAccrue << chkAllowRedeem;
    for (QCheckBox* c : chkHappyHour)
        order << c;
    for (int n = 1; n <= 7; ++n)
        order << mebPoints[n];
    order << mebPromoGroup << cboKP[1] << cboKP[2] << chkPrintOnReceipt << chkPrintOnClkReport;
    for (int n = 1; n <= 7; ++n)
        order << mebRecipeTable[n];
    order << mebPromotionTable << mebCondimentTableNumber << chkCondimentType << chkCondimentEntry
          << cboTareTableNo << cboLinkComboType << mebLinkCombo;
    // Ends at 5, as box 7 has been listed and box 6 is hidden. Listing a control twice would upset
    // the chain.
    for (int n = 0; n <= 5; ++n)
        order << chkTaxable[n];
    for (int n = 1; n <= 7; ++n)
        order << mebPintPrice[n];
    order << mebPintQty;
    for (int n = 1; n <= 3; ++n)
        order << cboHourlyGroup[n];
    // The tab bar comes after the contents of the last page and before the buttons, with the grid
    // closing the round.
    order << mebPluGroup << cboCommissionGroup << cboScale << mebUserCode << mebPricingQty << mebBaseQty
          << cboNonAccessedRecord << cboPriceShift << SSTab1->tabBar() << btClose << btEdit << btAdd
          << btCancel << btDelete << vsFgProd;
    chainTabOrder(order);
}
