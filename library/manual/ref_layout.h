// Layout of manual references and the printable form of a date: ovfmtmrtts, ovmrcdps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovmanref {

// Lays "[See Section <sectionno> of the ORVANTA Manual, "<title>".]" (and the identifier) into
// one or two lines of at most reqmaxll (0: 79) characters. The two texts keep their length on
// entry as their declared length (empty: 79); twolines is 1 when the second is used.
void ovfmtmrtts(std::string_view topicid, std::string_view sectionno, std::string_view title,
                bool writetopicid, std::int32_t reqmaxll, std::int32_t indent1,
                std::string& manrefmess1, std::int32_t& lenmanrefmess1, std::int32_t indent2,
                std::string& manrefmess2, std::int32_t& lenmanrefmess2, std::int32_t& twolines,
                std::string& errmes);

// yyyymmdd as "dd Month yyyy"; pstring keeps its length on entry (empty: 17).
void ovmrcdps(std::int32_t dateint, std::string& pstring, std::int32_t& length,
              std::string& errmes);

// True when ovmrcdps would accept the date (8 digits, month 01 to 12); never fails.
bool ovmrcdps_accepts(std::int32_t dateint);

}  // namespace ovmanref
