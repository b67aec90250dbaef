#pragma once

#include <QString>

// What the Delete Data form deletes and says, apart from its controls.
namespace datafiles {

// The line under the options, from which of the two delete options are still available; empty when
// both are.
QString noDataMessage(bool stockEnabled, bool registersEnabled);

// Deletes every product and department in one transaction, says so and logs it; the linked EANs stay.
// False when the disk refused the deletion: every row stays, and the user was told.
[[nodiscard]] bool DeleteStockData();

} // namespace datafiles
