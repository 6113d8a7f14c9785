// Manual references after messages: the reference of a topic laid into one or two lines. The
// old-style text is used until the manual-reference tables are built.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovmanref {
// The manual reference of a topic written to the terminal after a message.
void manreftt(std::string_view key, std::string_view reftext, std::string& errmes);

// line1/line2 keep their length on entry (empty: 79); used1/used2 their used lengths.
void manrefr2l(std::string_view key, std::string_view reftext, std::int32_t maxwidth,
               std::int32_t indent1, std::string& line1, std::int32_t& used1,
               std::int32_t indent2, std::string& line2, std::int32_t& used2,
               std::string& errmes);
}  // namespace ovmanref
