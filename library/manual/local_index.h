// The local manual index ovmanual.htm: ovreadhtmmanrefs, manual_url, ovfindhtmmanrefid.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovmanref {

// The data directory of the programs, where the index is looked for after the package
// directory (OVDIR). Blank: found from the program's own path, in the installed tree's place
// (bin/../share/orvanta) and then in the build tree's. Tests set it.
inline std::string ovinstalleddatadir;

// Looks for the index in the package directory, then in the programs' data directory, and
// reads it into the htm_ variables; found is 1 when a whole, sound index was read. A damaged
// index is reported with a warning and is not used.
void ovreadhtmmanrefs(std::int32_t& found, std::string& errmes);

// The address of the manual named in the damaged-index warning (archive false) and in the
// version notes (archive true): the setting of the build when it gives one; otherwise the
// programs' own ovmanual.htm, found from the program's path as the index is (the first data
// directory that holds one, else the installed tree's place), so that a tree installed under
// any prefix names its own copy.
std::string manual_url(bool archive);

// The first row of the local index holding TopicID; fails when there is none.
void ovfindhtmmanrefid(std::string_view topicid, std::int32_t& row, std::string& errmes);

// The same search, 0 when absent, never failing.
std::int32_t htm_row_of(std::string_view topicid);

}  // namespace ovmanref
