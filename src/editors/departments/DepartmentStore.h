#pragma once

#include "platform/dao/DaoPaged.h"

// What the department editor reads and writes in the working database, apart from its row mapping.
// Values are bound; the delete runs in one transaction with the product check.
namespace editors::departments {

// The department grid: "Dept #", "Description" and "Group", in DeptNum order.
platform::dao::PagedSource departmentList();

bool departmentExists(int number);

enum class DeleteOutcome { Deleted, InUse, Gone };
// Deletes the department unless a product uses it; InUse leaves it stored, Gone: it was deleted
// meanwhile. The check and the delete are one statement in one transaction, so no product can be
// stored between them.
DeleteOutcome deleteDepartment(int number);

} // namespace editors::departments
