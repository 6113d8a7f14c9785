// Manual references of the older release, which has no table of manual sections: manreftt and
// manrefr2l write the caller's older-form text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovmanref {

// Writes OldManRef (at most 79 characters) after the caller's message; TopicID is not used.
void manreftt(std::string_view topicid, std::string_view oldmanref, std::string& errmes);

// OldManRef indented by indent1 as the first line; the second line stays blank. The two texts
// keep their length on entry as their declared length (empty: 79).
void manrefr2l(std::string_view topicid, std::string_view oldmanref, std::int32_t reqmaxll,
               std::int32_t indent1, std::string& manrefmess1, std::int32_t& lenmanrefmess1,
               std::int32_t indent2, std::string& manrefmess2, std::int32_t& lenmanrefmess2,
               std::string& errmes);

}  // namespace ovmanref
