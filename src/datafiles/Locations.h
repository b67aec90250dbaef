#pragma once

#include "platform/dao/DaoPaged.h"

#include <QString>

// The locations: numbered, described places whose registers live in a customer database of their own
// (the linked database). The working database lists them in LocationMaster; when the list closes,
// every linked database other than the working one gets its own LocationMaster rewritten to hold its
// location's row alone, so a T-Log report of that database knows where its registers stand.
namespace datafiles {

inline constexpr int lowestLocationNumber = 1;
inline constexpr int highestLocationNumber = 9999;
inline constexpr int locationTextLength = 255; // LocDesc and LocDatabaseName

struct Location {
    int locNum = 0;
    QString desc;
    QString databaseName; // full path of the linked database
};

// The grid's rows: number, description and linked database, in number order.
platform::dao::PagedSource locationsSource();

enum class AddOutcome {
    Added,
    AlreadyThere, // the number with the same linked database is listed already
    NumberInUse,  // the number is listed with another linked database
};
// Adds the location to the working list unless its number is listed already.
AddOutcome addLocation(const Location& location);
// Changes the description, linked database and time of the listed location of that number.
void editLocation(const Location& location);
// Removes every listed location of that number; the linked database is not touched.
void deleteLocation(int locNum);

// Whether a path names the working database, however it is spelt (letter case matters on this file
// system; links and "." and ".." do not).
bool isWorkingDatabase(const QString& path);

// What a linked database must be: the customer database file name of this program, with a schema
// that has LocationMaster.
enum class LinkCheck { Fine, WrongName, CannotOpen, MissingTable };
LinkCheck checkLinkedDatabase(const QString& path);

// Rewrites the LocationMaster of every linked database other than the working one, each in one
// transaction, in list order (of two locations on one database the later one stays). A database
// without the table takes its location off the working list; one that cannot be opened or written is
// named and left alone.
void propagateLocations();

} // namespace datafiles
