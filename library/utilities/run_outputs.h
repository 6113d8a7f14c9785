// The new files that this run's statements name, kept so that two files of different kinds do
// not take one name: ovoutputs::claim, ovoutputs::clear.
#pragma once

#include <string>
#include <string_view>

namespace ovoutputs {

// Keeps a name for the file that a statement (or a command-line option) names, the statement
// given as the user wrote its keyword ("solution file", "-log" ...). When a name kept for
// another statement names the same file, writes why and fails with "E-Two new files with one
// name". A blank name is ignored; a statement may name its own file more than once.
void claim(std::string_view name, std::string_view statement, std::string& errmes);
// Forgets every name.
void clear();

}  // namespace ovoutputs
