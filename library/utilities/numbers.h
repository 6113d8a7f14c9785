// Number and text conversion: integers and reals to text, strict readers of integers, reals and
// integer lists, and integer operations with a sticky overflow flag.
//
// Texts received (out) keep the length they had on entry (their declared length); a text that
// comes in empty receives the result at its natural length.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ovbas1 {
// Set to 1 when an integer operation overflows; never cleared here.
inline std::int32_t intarithproblem = 0;
}  // namespace ovbas1

void ovpitc(std::int32_t value, std::string& chr, std::int32_t& count, std::string& errmes);
void ovaitc(std::int32_t value, std::string& chr, std::int32_t& count, std::string& errmes);
void ovistc(std::int32_t value, std::string& chr, std::int32_t& count, std::string& errmes);
void ovchti(std::string_view s, std::int32_t& value, std::string& errmes);
void ovctip2(std::string_view s, bool& isint, bool& toobig, std::string& reason,
             std::int32_t& value, std::string& errmes);
void ovctip(std::string_view s, bool& isint, std::int32_t& value, std::string& errmes);
void ovctai(std::string_view s, bool& isint, std::int32_t& value, std::string& errmes);
void ovchtr(std::string_view s, bool& isreal, float& value, std::string& errmes);
// values(1 ... capacity) are values[0 ... capacity-1].
void ovpli(std::string_view s, std::int32_t capacity, std::int32_t& count,
           std::span<std::int32_t> values, bool& allvalid, std::string& errmes);
std::int32_t ovintop(std::string_view op, std::int32_t a, std::int32_t b);
std::int32_t ovrintop(std::string_view optype, float r, std::int32_t i, std::string& errmes);
// chr's length N is its declared length (the text fills N - 1 characters and a last blank).
void rtoch(float r, std::int32_t ndec, std::string& chr, std::string& errmes);
void kgr2dnc(float r, std::string_view formattype, std::int32_t width, std::int32_t ndecimal,
             std::int32_t nexponent, std::string& text, std::int32_t& count, std::string& errmes);
