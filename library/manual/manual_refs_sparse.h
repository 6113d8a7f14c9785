// The manual reference written after a message. Until the manual-reference tables exist the
// reference text given by the caller is written as it stands.
#pragma once

#include <string>
#include <string_view>

namespace ovmanref {
void manreftt(std::string_view key, std::string_view reftext, std::string& errmes);
}  // namespace ovmanref
