#pragma once

#include <QList>

#include <array>

#include <cstdint>

// The register models: one record per type code with everything the program asks about a model.
// A new model is one more row; a code missing from the table has none of the abilities.
namespace base {

// Type codes named where one model has a quirk of its own.
inline constexpr int16_t lzC107 = 107, mcB160 = 160, mcB350 = 350, mcB870 = 870, kv5800 = 5800, kv5899 = 5899;

// The seven layout groups into which the product and department record decoders sort the type codes.
enum class LayoutGroup : int8_t { A, B, C, D, E, F, G, none };

// The families of key codes: the LZ-C107 and MC-B160, the MC-B120 and MC-B130, the other one-byte
// models, the two-byte models.
enum class KeyCodes : int8_t { none, lz107Mc160, mc130, oneByte, twoByte };

// The families a copy between registers keeps to; the last four together make the touch-screen family.
enum class CopyFamily : int8_t {
    none,
    lz107Mc160,
    mc130,
    mc240,
    mc260,
    mc350,
    mc370,
    kv380,
    mc870,
    kv890,
    kv5800
};

// The models that share the widths of the GLU record tokens "#N" and "*N".
enum class GluWidth : int8_t { mc370, kv380, kv890, mc870, other };

// The files of a model's clerk and cashier sales; 0 for none.
struct ClerkFiles {
    int16_t clerk;
    int16_t cashier;
};

// What the program asks of a model, one bit each.
enum class Ability : uint8_t {
    terminalGroup,             // keyed text and logo records, double-width marker 255, B3h/B5h key files
    largePackets,              // 990 data characters and 4-digit record counts
    descriptionsByWidth,       // the PLU file's field widths tell how many descriptions a record holds
    kv5800Family,              // display descriptions in field 20, text padded with 00
    pluPointsRead,             // the product read asks for field 47, the points
    pluPromoGroup,             // a PLU's status field ends with its promotion group
    deptPromoGroup,            // a department's status field ends with its promotion group
    condimentsRead,            // the condiment file is read
    pluMenusRead,              // the PLU menu file is read and its records kept
    condimentsSent,            // the condiment file is sent
    pluMenusSent,              // the PLU menu file is sent
    noCondiments,              // keeps no condiment tables: the send section and the editor refuse them
    noPluMenus,                // keeps no PLU menus: the send section refuses them
    noTouchScreenSent,         // the send section refuses the touch-screen keyboard
    touchScreenKeyboard,       // the touch-screen keyboard is read and copied
    twentyCondimentSlots,      // a condiment table has 20 slots
    condimentSlotsByDirectory, // the directory gives the condiment slots
    eanFile,                   // EANs in their own file 31h
    logoWidthSetting,          // prints the logo in the width its settings store
    noSrvParameters,           // keeps no SRV parameters
    noFreeOrDirectKeys,        // keeps no free or direct keys
    allFilesSection,           // the All ECR Files sections are offered
    allFilesDump,              // the all-files dump reads the register
    eanLinksB2h,               // EAN-to-PLU links in file B2h
    eanLinks0Dh,               // EAN-to-PLU links in file 0Dh
    gluSection,                // the Retrieve run offers the GLU section
    gluBuffer,                 // the GLU buffer file is read
    noEanRead,                 // the Retrieve run refuses EANs
    noLinkedEanRead,           // the Retrieve run refuses EAN-to-PLU links
    sendTypeZero,              // products and departments go out with send type 0
    eanPromoGroup, // an EAN record ends with its promotion group, and its last field holds the points
    mc240sSeries, // the MC-B240S and MC-B250S: EAN records without printers, tare and mix and match; slow RAM
                  // writes
    supportedModel,                 // a register may be set up as this type
    kv380Series,                    // the KV-360 and KV-380
    mc130Series,                    // the MC-B120 and MC-B130
    tlogCsvLines,                   // the GLU read writes one CSV line per T-Log record
    smartCardVariant,               // a smart-card variant of a model one code below
    freeKeysToFamily,               // its free keys may be copied to the other types of its copy family
    pluMenuCopySource,              // its PLU menus may be copied, not to the MC-B870 family
    tcpConfigToTouchFamily,         // its TCP/IP settings may be copied to the touch-screen family
    directKeysB3h,                  // direct keys as keyed records of file B3h
    oneKeyboardLevel,               // one keyboard level: the direct keys send level 1 alone
    mc870KeyFunctions,              // the free-key editor lists the MC-B870's key functions
    narrowRamCount,                 // a RAM-area packet counts its records in two digits
    mayMoveToTcp,                   // the register may move to TCP/IP
    hasSmartCardType,               // has a smart-card type one code above
    ramImageInHalves,               // takes one character per write: a RAM-image message goes in two halves
    mc370CustomerSales,             // customer sales records in the MC-B370 layout
    allFilesSendKeepsTerminalFiles, // the all-files send leaves files 14h-16h, F7h and FCh alone
    allFilesSendKeepsMc370Files,    // the all-files send leaves files 14h-16h, A2h-A4h, C1h and D8h alone
    renumberingClearsData,          // a renumbering that clears may clear its file directory and RAM image
    renumberingClearsSrvAndTexts,   // ... and with them its SRV parameters and function texts
};

using Abilities = uint64_t;

template <typename... A> constexpr Abilities abilities(A... a) {
    return (Abilities{0} | ... | (Abilities{1} << static_cast<unsigned>(a)));
}

// The sections of a model's programming whose packets the progress display counts.
enum class PacketSection : int8_t {
    functionText,
    allRam,
    fds,
    freeKey,
    directKey,
    logo,
    autoKeys,
    condimentTables,
    srvParameters,
};

// The packets each section takes, by PacketSection; 0 where the model's count is not known.
using SectionPackets = std::array<int16_t, 9>;

struct ModelTraits {
    int16_t code;
    const char* description; // as the comms settings name the register
    int8_t keyboardLevels;   // 0 where the model has no keyboard levels to edit
    LayoutGroup layout;
    KeyCodes keys;
    int16_t keyTwin; // the twin whose key-function tables the model reads; 0 for its own
    CopyFamily copyFamily;
    GluWidth gluWidth;
    int8_t ramLogoChars; // a logo line in the register's RAM; 0 where the logo lines are keyed records
    ClerkFiles clerkFiles;
    SectionPackets packets;
    Abilities has;
};

namespace modeltable {
using enum Ability;

// code, description, keyboard levels, layout group, key codes, key twin, copy family, GLU widths, RAM logo
// line, clerk and cashier files, packets of each section, abilities
inline constexpr ModelTraits registerModels[] = {
    // clang-format off
    {107, "an MC-B107", 0, LayoutGroup::A, KeyCodes::lz107Mc160, 0, CopyFamily::lz107Mc160, GluWidth::other,
     24, {0x51, 0x00}, {3, 460, 2, 0, 0, 3, 2, 0, 2},
     abilities(largePackets, noCondiments, noPluMenus, noTouchScreenSent, noSrvParameters, noFreeOrDirectKeys,
               noEanRead, noLinkedEanRead, sendTypeZero, supportedModel, mc870KeyFunctions,
               ramImageInHalves)},
    {120, "an MC-B120", 3, LayoutGroup::B, KeyCodes::mc130, 130, CopyFamily::mc130, GluWidth::other, 24,
     {0x41, 0x51}, {5, 1990, 15, 3, 3, 2, 3, 0, 3},
     abilities(largePackets, noCondiments, noPluMenus, noTouchScreenSent, noEanRead, noLinkedEanRead,
               supportedModel, mc130Series, ramImageInHalves)},
    {130, "an MC-B130", 3, LayoutGroup::B, KeyCodes::mc130, 0, CopyFamily::mc130, GluWidth::other, 24,
     {0x41, 0x51}, {5, 1990, 15, 3, 3, 2, 3, 0, 3},
     abilities(largePackets, noCondiments, noPluMenus, noTouchScreenSent, noEanRead, noLinkedEanRead,
               supportedModel, mc130Series, ramImageInHalves)},
    {160, "an MC-B160", 0, LayoutGroup::A, KeyCodes::lz107Mc160, 0, CopyFamily::lz107Mc160, GluWidth::other,
     30, {0x00, 0x51}, {3, 460, 2, 0, 0, 3, 3, 0, 3},
     abilities(largePackets, noCondiments, noPluMenus, noTouchScreenSent, noSrvParameters, noFreeOrDirectKeys,
               noEanRead, noLinkedEanRead, sendTypeZero, supportedModel, mc870KeyFunctions)},
    {240, "an MC-B240", 1, LayoutGroup::C, KeyCodes::oneByte, 0, CopyFamily::mc240, GluWidth::other, 24,
     {0x41, 0x51}, {1168, 900, 10, 68, 3, 3, 3, 0, 3},
     abilities(noCondiments, noPluMenus, noTouchScreenSent, noEanRead, noLinkedEanRead, supportedModel,
               oneKeyboardLevel, narrowRamCount)},
    {244, "an MC-B240S", 1, LayoutGroup::C, KeyCodes::oneByte, 0, CopyFamily::mc240, GluWidth::other, 24,
     {0x41, 0x51}, {1168, 900, 15, 68, 3, 3, 3, 0, 3},
     abilities(largePackets, noCondiments, noPluMenus, noTouchScreenSent, eanFile, mc240sSeries,
               supportedModel, oneKeyboardLevel)},
    {250, "an MC-B250", 0, LayoutGroup::none, KeyCodes::none, 0, CopyFamily::none, GluWidth::other, 0,
     {0x51, 0x41}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
     abilities(narrowRamCount)},
    {254, "an MC-B250S", 1, LayoutGroup::C, KeyCodes::oneByte, 244, CopyFamily::mc240, GluWidth::other, 24,
     {0x41, 0x51}, {1168, 900, 15, 68, 3, 3, 3, 0, 3},
     abilities(largePackets, noCondiments, noPluMenus, noTouchScreenSent, eanFile, mc240sSeries,
               supportedModel, oneKeyboardLevel)},
    {260, "an MC-B260", 3, LayoutGroup::C, KeyCodes::oneByte, 0, CopyFamily::mc260, GluWidth::other, 24,
     {0x00, 0x41}, {139, 797, 12, 120, 10, 3, 3, 0, 3},
     abilities(noCondiments, noPluMenus, noTouchScreenSent, noEanRead, noLinkedEanRead, supportedModel,
               narrowRamCount)},
    {270, "an MC-B270", 3, LayoutGroup::C, KeyCodes::oneByte, 260, CopyFamily::mc260, GluWidth::other, 24,
     {0x00, 0x41}, {139, 797, 12, 120, 10, 3, 3, 0, 3},
     abilities(noCondiments, noPluMenus, noTouchScreenSent, noEanRead, noLinkedEanRead, supportedModel,
               narrowRamCount)},
    {350, "an MC-B350", 1, LayoutGroup::D, KeyCodes::oneByte, 0, CopyFamily::mc350, GluWidth::other, 21,
     {0x00, 0x41}, {306, 845, 12, 160, 480, 3, 500, 0, 3},
     abilities(noCondiments, noPluMenus, noTouchScreenSent, noEanRead, noLinkedEanRead, supportedModel,
               oneKeyboardLevel, narrowRamCount)},
    {360, "a KV-360", 3, LayoutGroup::F, KeyCodes::twoByte, 380, CopyFamily::kv380, GluWidth::kv380, 0,
     {0x51, 0x41}, {30, 3000, 52, 142, 142, 4, 10, 20, 33},
     abilities(terminalGroup, largePackets, descriptionsByWidth, condimentsRead, pluMenusRead, condimentsSent,
               pluMenusSent, noTouchScreenSent, condimentSlotsByDirectory, logoWidthSetting, allFilesSection,
               allFilesDump, gluSection, noEanRead, noLinkedEanRead, supportedModel, kv380Series,
               tlogCsvLines, freeKeysToFamily, pluMenuCopySource, directKeysB3h, mayMoveToTcp,
               allFilesSendKeepsTerminalFiles, renumberingClearsData)},
    {361, "a KV-361", 3, LayoutGroup::none, KeyCodes::twoByte, 0, CopyFamily::none, GluWidth::other, 0,
     {0x51, 0x41}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
     abilities(pluPointsRead, deptPromoGroup, condimentsRead, noTouchScreenSent, smartCardVariant)},
    {362, "an MC-B362", 3, LayoutGroup::none, KeyCodes::none, 0, CopyFamily::none, GluWidth::other, 0,
     {0x51, 0x41}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
     abilities(condimentsRead, noTouchScreenSent)},
    {370, "an MC-B370", 3, LayoutGroup::E, KeyCodes::oneByte, 0, CopyFamily::mc370, GluWidth::mc370, 21,
     {0x51, 0x41}, {306, 3800, 22, 160, 480, 3, 500, 0, 3},
     abilities(noCondiments, noPluMenus, noTouchScreenSent, eanFile, allFilesSection, allFilesDump,
               eanLinksB2h, gluSection, gluBuffer, supportedModel, tcpConfigToTouchFamily, narrowRamCount,
               mayMoveToTcp, hasSmartCardType, mc370CustomerSales, renumberingClearsData,
               renumberingClearsSrvAndTexts, allFilesSendKeepsMc370Files)},
    {371, "an MC-B371", 3, LayoutGroup::E, KeyCodes::oneByte, 0, CopyFamily::mc370, GluWidth::mc370, 21,
     {0x51, 0x41}, {306, 3800, 22, 160, 480, 3, 500, 0, 3},
     abilities(pluPointsRead, pluPromoGroup, deptPromoGroup, noCondiments, noPluMenus, noTouchScreenSent,
               eanFile, allFilesDump, gluSection, gluBuffer, eanPromoGroup, supportedModel, smartCardVariant,
               narrowRamCount)},
    {380, "a KV-380", 3, LayoutGroup::F, KeyCodes::twoByte, 0, CopyFamily::kv380, GluWidth::kv380, 0,
     {0x51, 0x41}, {30, 3000, 52, 142, 142, 4, 10, 20, 33},
     abilities(terminalGroup, largePackets, descriptionsByWidth, condimentsRead, pluMenusRead, condimentsSent,
               pluMenusSent, noTouchScreenSent, condimentSlotsByDirectory, logoWidthSetting, allFilesSection,
               allFilesDump, gluSection, noEanRead, noLinkedEanRead, supportedModel, kv380Series,
               tlogCsvLines, freeKeysToFamily, pluMenuCopySource, directKeysB3h, mayMoveToTcp,
               allFilesSendKeepsTerminalFiles, renumberingClearsData)},
    {381, "a KV-381", 3, LayoutGroup::none, KeyCodes::twoByte, 0, CopyFamily::none, GluWidth::other, 0,
     {0x51, 0x41}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
     abilities(pluPointsRead, deptPromoGroup, condimentsRead, noTouchScreenSent, smartCardVariant)},
    {382, "an MC-B382", 3, LayoutGroup::none, KeyCodes::none, 0, CopyFamily::none, GluWidth::other, 0,
     {0x51, 0x41}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
     abilities(condimentsRead, noTouchScreenSent)},
    {390, "an MC-B390", 3, LayoutGroup::E, KeyCodes::oneByte, 370, CopyFamily::mc370, GluWidth::mc370, 21,
     {0x51, 0x41}, {306, 3800, 22, 160, 480, 3, 500, 0, 3},
     abilities(noCondiments, noPluMenus, noTouchScreenSent, eanFile, allFilesSection, allFilesDump,
               eanLinksB2h, gluSection, gluBuffer, supportedModel, tcpConfigToTouchFamily, narrowRamCount,
               mayMoveToTcp, hasSmartCardType, mc370CustomerSales, renumberingClearsData,
               renumberingClearsSrvAndTexts, allFilesSendKeepsMc370Files)},
    {391, "an MC-B391", 3, LayoutGroup::E, KeyCodes::oneByte, 0, CopyFamily::mc370, GluWidth::mc370, 21,
     {0x51, 0x41}, {306, 3800, 22, 160, 480, 3, 500, 0, 3},
     abilities(pluPointsRead, pluPromoGroup, deptPromoGroup, noCondiments, noPluMenus, noTouchScreenSent,
               eanFile, allFilesDump, gluSection, gluBuffer, eanPromoGroup, supportedModel, smartCardVariant,
               narrowRamCount)},
    {870, "an MC-B870", 3, LayoutGroup::F, KeyCodes::twoByte, 0, CopyFamily::mc870, GluWidth::mc870, 0,
     {0x51, 0x00}, {30, 4820, 52, 142, 142, 4, 10, 20, 33},
     abilities(terminalGroup, condimentsRead, condimentsSent, noPluMenus, noTouchScreenSent,
               twentyCondimentSlots, logoWidthSetting, gluBuffer, noEanRead, noLinkedEanRead, supportedModel,
               freeKeysToFamily, directKeysB3h, narrowRamCount, hasSmartCardType,
               allFilesSendKeepsTerminalFiles)},
    {871, "an MC-B871", 3, LayoutGroup::F, KeyCodes::twoByte, 0, CopyFamily::mc870, GluWidth::mc870, 0,
     {0x51, 0x00}, {30, 4820, 52, 142, 142, 4, 10, 20, 33},
     abilities(terminalGroup, pluPointsRead, pluPromoGroup, deptPromoGroup, condimentsRead, condimentsSent,
               noPluMenus, noTouchScreenSent, twentyCondimentSlots, logoWidthSetting, gluBuffer, noEanRead,
               noLinkedEanRead, supportedModel, smartCardVariant, directKeysB3h, narrowRamCount,
               allFilesSendKeepsTerminalFiles)},
    {872, "an MC-B872", 3, LayoutGroup::F, KeyCodes::twoByte, 0, CopyFamily::mc870, GluWidth::mc870, 0,
     {0x51, 0x00}, {8, 4820, 60, 156, 156, 2, 10, 20, 33},
     abilities(terminalGroup, largePackets, condimentsRead, condimentsSent, noPluMenus, noTouchScreenSent,
               twentyCondimentSlots, logoWidthSetting, gluBuffer, noEanRead, noLinkedEanRead, supportedModel,
               directKeysB3h)},
    {890, "an MC-B890", 10, LayoutGroup::G, KeyCodes::twoByte, 0, CopyFamily::kv890, GluWidth::kv890, 0,
     {0x51, 0x00}, {8, 3000, 60, 156, 156, 2, 25, 36, 33},
     abilities(terminalGroup, largePackets, descriptionsByWidth, condimentsRead, pluMenusRead, condimentsSent,
               pluMenusSent, noTouchScreenSent, condimentSlotsByDirectory, logoWidthSetting, allFilesSection,
               allFilesDump, eanLinks0Dh, gluSection, gluBuffer, noEanRead, supportedModel, tlogCsvLines,
               freeKeysToFamily, pluMenuCopySource, directKeysB3h, mayMoveToTcp, hasSmartCardType,
               allFilesSendKeepsTerminalFiles, renumberingClearsData, renumberingClearsSrvAndTexts)},
    {891, "an MC-B891", 10, LayoutGroup::G, KeyCodes::twoByte, 0, CopyFamily::kv890, GluWidth::kv890, 0,
     {0x51, 0x00}, {8, 3000, 60, 156, 156, 2, 25, 36, 33},
     abilities(terminalGroup, largePackets, descriptionsByWidth, pluPointsRead, pluPromoGroup, deptPromoGroup,
               condimentsRead, pluMenusRead, condimentsSent, pluMenusSent, noTouchScreenSent,
               condimentSlotsByDirectory, logoWidthSetting, allFilesDump, gluSection, gluBuffer, noEanRead,
               noLinkedEanRead, supportedModel, smartCardVariant, pluMenuCopySource, directKeysB3h,
               allFilesSendKeepsTerminalFiles)},
    {892, "an MC-B892", 10, LayoutGroup::none, KeyCodes::none, 0, CopyFamily::none, GluWidth::other, 0,
     {0x51, 0x41}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
     abilities(condimentsRead, noTouchScreenSent)},
    {5800, "a KV-5800", 10, LayoutGroup::G, KeyCodes::twoByte, 0, CopyFamily::kv5800, GluWidth::kv890, 0,
     {0x51, 0x00}, {8, 2400, 60, 0, 0, 4, 25, 36, 33},
     abilities(terminalGroup, largePackets, kv5800Family, condimentsRead, pluMenusRead, condimentsSent,
               pluMenusSent, touchScreenKeyboard, condimentSlotsByDirectory, logoWidthSetting,
               noFreeOrDirectKeys, allFilesSection, allFilesDump, eanLinks0Dh, gluSection, gluBuffer,
               noEanRead, supportedModel, tlogCsvLines, pluMenuCopySource, mc870KeyFunctions, mayMoveToTcp,
               hasSmartCardType, renumberingClearsData, renumberingClearsSrvAndTexts)},
    {5801, "a KV-5801", 10, LayoutGroup::G, KeyCodes::twoByte, 0, CopyFamily::kv5800, GluWidth::kv890, 0,
     {0x51, 0x00}, {8, 2400, 60, 0, 0, 4, 25, 36, 33},
     abilities(terminalGroup, largePackets, kv5800Family, pluPointsRead, pluPromoGroup, deptPromoGroup,
               condimentsRead, pluMenusRead, condimentsSent, pluMenusSent, touchScreenKeyboard,
               condimentSlotsByDirectory, logoWidthSetting, noFreeOrDirectKeys, allFilesDump, gluSection,
               gluBuffer, noEanRead, noLinkedEanRead, supportedModel, smartCardVariant, pluMenuCopySource,
               mc870KeyFunctions)},
    {5899, "a KV-5899", 0, LayoutGroup::G, KeyCodes::none, 0, CopyFamily::none, GluWidth::other, 0,
     {0x51, 0x41}, {8, 2400, 60, 0, 0, 4, 25, 36, 33},
     abilities(terminalGroup, largePackets, kv5800Family, deptPromoGroup, condimentsSent, pluMenusSent,
               eanLinks0Dh, supportedModel, smartCardVariant, mayMoveToTcp, renumberingClearsData,
               renumberingClearsSrvAndTexts)},
    // clang-format on
};
} // namespace modeltable

using modeltable::registerModels;

constexpr const ModelTraits* modelTraitsOf(int regtype) {
    for (const ModelTraits& m : registerModels)
        if (m.code == regtype) return &m;
    return nullptr;
}

constexpr bool modelHas(int regtype, Ability a) {
    const ModelTraits* m = modelTraitsOf(regtype);
    return m && (m->has & abilities(a));
}

// The type codes of the table that have `a`, in the table's order.
inline QList<int> modelsWith(Ability a) {
    QList<int> out;
    for (const ModelTraits& m : registerModels)
        if (m.has & abilities(a)) out << m.code;
    return out;
}

constexpr int16_t sectionPacketsOf(int regtype, PacketSection section) {
    const ModelTraits* m = modelTraitsOf(regtype);
    return m ? m->packets[static_cast<size_t>(section)] : 0;
}

constexpr int ramLogoCharsOf(int regtype) {
    const ModelTraits* m = modelTraitsOf(regtype);
    return m ? m->ramLogoChars : 0;
}

constexpr LayoutGroup layoutGroupOf(int regtype) {
    const ModelTraits* m = modelTraitsOf(regtype);
    return m ? m->layout : LayoutGroup::none;
}

// The terminal group: the keyed records of function texts and logo lines, the double-width marker
// 255, the B3h direct-key and B5h auto-key files; the sales read asks them for item sales without
// descriptions, skips EAN sales and reads transaction sales from file 31h.
constexpr bool isTerminalGroup(int regtype) {
    return modelHas(regtype, Ability::terminalGroup);
}

// Packet limits of a register type: 990 data characters and 4 count digits (of a RAM-area record
// count) for the newer models.
struct PacketLimits {
    int16_t maxPacketChars;
    int16_t countWidth;
};

constexpr PacketLimits packetLimitsFor(int regtype) {
    return modelHas(regtype, Ability::largePackets) ? PacketLimits{990, 4} : PacketLimits{242, 2};
}

} // namespace base
