// Lists of component numbers typed after a variable's name: numbers, ranges "M - N" and
// optional commas, over one or several lines. Routines: clcmp2, clcmp, pone, prange.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// action "s" starts a list, "c" continues it, "w" is a whole list, "e" continues and ends it.
// Number k of the list goes to list[offset + k - 1] (positions from 1). Exactly one of ntot > 0
// (exactly so many numbers), endni (the list ends at a token that is no number) and endsco (it
// ends at ";") must hold. ok 0 after an error in the list, which is reported but leaves the
// status blank.
void clcmp2(char action, std::string_view line, std::int32_t chkvar, std::string_view varname,
            std::int32_t varncmp, std::int32_t capacity, std::string_view capname,
            std::span<std::int32_t> list, std::int32_t offset, std::int32_t ntot,
            std::int32_t& count, std::int32_t& ok, std::int32_t& increasing, std::int32_t& ended,
            std::int32_t& endpos, std::int32_t endni, std::int32_t endsco, std::int32_t repok,
            std::string& errmes);
// clcmp2 without the check against a variable.
void clcmp(char action, std::string_view line, std::int32_t capacity, std::string_view capname,
           std::span<std::int32_t> list, std::int32_t offset, std::int32_t ntot,
           std::int32_t& count, std::int32_t& ok, std::int32_t& increasing, std::int32_t& ended,
           std::int32_t& endpos, std::int32_t endni, std::int32_t endsco, std::int32_t repok,
           std::string& errmes);
// Append one number or the range m..n. kind: 0 stored, 1 a repeat (value the number),
// 2 a reversed range, 3 no room (value the position needed).
void pone(std::int32_t capacity, std::span<std::int32_t> list, std::int32_t offset,
          std::int32_t number, std::int32_t& count, std::int32_t& increasing, std::int32_t& kind,
          std::int32_t& value);
void prange(std::int32_t capacity, std::span<std::int32_t> list, std::int32_t offset,
            std::int32_t m, std::int32_t n, std::int32_t& count, std::int32_t& increasing,
            std::int32_t& kind, std::int32_t& value);
