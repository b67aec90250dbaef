#pragma once

#include <QString>

// What the Delete Data form deletes and says, apart from its controls.
namespace datafiles {

// The line under the options, from which of the two delete options are still available; empty when
// both are.
QString noDataMessage(bool stockEnabled, bool registersEnabled);

// Deletes every product, department and linked EAN in one transaction, says so and logs it. Linked EANs
// go with the products they link: left behind they would name products that no longer exist. False when
// the disk refused the deletion: every row stays, and the user was told.
[[nodiscard]] bool DeleteStockData();

} // namespace datafiles
