// String helpers: trimmed length, letter case, character classes, replacing and blanking
// characters, laying a string into a fixed field, double quotes and suffixes of file names.
//
// Conventions: a text argument's length stands for its declared length (blank padding included).
// A text received (out) keeps the length it had on entry, which stands for its declared length;
// a text that comes in empty receives the result at its natural length.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A caller's array of fixed-length names, read only: element i (from 1) is items[i-1] taken as
// its first `len` characters, padded with blanks.
struct NamesIn {
  std::span<const std::string> items;
  std::int32_t len = 12;
  std::int64_t size() const { return static_cast<std::int64_t>(items.size()); }
  std::string operator()(std::int64_t i) const;  // element i, exactly len characters
};
// The same, written into: a name stored becomes exactly `len` characters.
struct NamesInOut {
  std::span<std::string> items;
  std::int32_t len = 12;
  std::int64_t size() const { return static_cast<std::int64_t>(items.size()); }
  std::string operator()(std::int64_t i) const;
  void set(std::int64_t i, std::string_view value);
};

// Character tables: ASCII letters and digits only.
inline constexpr std::string_view ov_lower = "abcdefghijklmnopqrstuvwxyz";
inline constexpr std::string_view ov_upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view ov_digits = "1234567890";
inline constexpr std::string_view ov_lett = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Trimmed length: 0 for an empty text, at least 1 for a text of positive length (all blank: 1).
std::int32_t klsll(std::string_view s, std::int32_t& length, std::string& errmes);
std::int32_t klsll(std::string_view s);
// TYPE "UPPER"/"upper" or "LOWER"/"lower" (trailing blanks ignored).
void kltrcs(std::string& s, std::string_view type, std::string& errmes);
void chcs1(char c, char& out, std::string& errmes);
// Every letter's case swapped; out is made at least as long as in.
void chcs(std::string_view in, std::string& out, std::string& errmes);
void iccheq(std::string_view a, std::string_view b, bool& equal, std::string& errmes);
void icceq2(std::string_view a, std::string_view b, bool& equal, std::string& errmes);
void ovislt(char c, bool& isletter, std::string& errmes);
void ovisdg(char c, bool& isdigit, std::string& errmes);
void ovrcst(std::string& s, std::string_view inchar, std::string_view outchar, std::string& errmes);
void ovrmcc2(std::string_view instr, std::string_view toblank, std::string_view keep, char repchar,
             bool makeoutputstring, std::string& outstr, bool& found, std::int32_t& firstpos,
             std::int32_t& count, std::string& errmes);
void ovrmcc(std::string_view instr, std::string_view toblank, std::string_view keep,
            std::string& outstr, bool& found, std::int32_t& firstpos, std::string& errmes);
// Characters of s into array elements used+1 ... used+len(s) (elements counted from 1).
void ovcsca(std::string_view s, std::int32_t capacity, std::string_view capname,
            std::span<char> array, std::int32_t used, std::string& errmes);
void initch(std::string& s, std::string_view ch, std::string& errmes);
// field's length is the width W.
void ovptcs2(std::string_view posch, std::string_view s, std::string& field,
             std::string_view truncch, std::string& errmes);
void ovptcs(std::string_view posch, std::string_view s, std::string& field, std::string& errmes);
void ovomq(std::string& s, std::string& errmes);
void ovadqn(std::string_view s, std::string& outputstring, std::string& errmes);
void ovadqn1(std::string_view s, std::string& outputstring, std::string& errmes);
void ovomsf(std::string& s, std::string_view suffix, std::string& errmes);
