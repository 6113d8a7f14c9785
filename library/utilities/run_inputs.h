// The files that this run reads (its Command file, Stored-input file, data files and the
// Equations and SLC files it starts from), which no new file of the run may replace:
// ovinputs::keep, ovinputs::release, ovinputs::role_of, ovinputs::clear.
#pragma once

#include <string>
#include <string_view>

namespace ovinputs {

// Keeps a name as read by the run; role says what the file is to the run ("the Command file",
// "a data file" ...). A tag (a logical file name, in any case) lets the names kept under it be
// released when the file turns out not to be read. A blank name is ignored.
void keep(std::string_view name, std::string_view role, std::string_view tag = {});
// Releases the names kept under the tag.
void release(std::string_view tag);
// The role of the kept name that is this name or leads to the same file; empty when the name
// is not one of them.
std::string role_of(std::string_view name);
// Forgets every name.
void clear();

}  // namespace ovinputs
