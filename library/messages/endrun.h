// End of run and elapsed time: ovstop, ovexitcode, ovielaps, ovrelaps, ovrelaps2, ovelapsedtext.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

[[noreturn]] void ovstop(std::string& errmes);
// Exit status of a run ending with this error text (4 internal error, 2 "E2", 1 "E", else 0).
int ovexitcode(const std::string& errmes);
void ovielaps(std::int32_t& year, std::int32_t& dayno, std::int32_t& secs, std::string& errmes);
void ovrelaps(std::string_view t1, std::string_view t2, std::string_view t3, std::string_view t4,
              std::int32_t year, std::int32_t dayno, std::int32_t secs, std::string& errmes);
void ovrelaps2(std::string_view t1, std::string_view t2, std::string_view t3,
               std::string_view t4, std::int32_t year, std::int32_t dayno, std::int32_t secs,
               std::string& elapsed, std::int32_t& elapsedlen, std::string& errmes);
// The elapsed-time text for S whole seconds and its length.
void ovelapsedtext(std::int64_t seconds, std::string& text, std::int32_t& len);
