// Edits of single numbers into fixed-width fields, as the formatted writes of the system lay them
// out: I, F, E, D, ES, EN and G fields, the "(7I7)" style row of integer fields, and the
// "1PG15.8E2" real field shared by messages and text files. Digits come from std::to_chars, which
// rounds correctly from the binary value. A value that does not fit its field gives the field
// filled with asterisks, as such writes do; no edit fails for a value.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Iw: right-justified digits, "-" before a negative value.
std::string edit_i(std::int64_t value, int w);
// Fw.d: fixed point with d decimals; the "0" before the point is dropped when the field needs it.
std::string edit_f(double value, int w, int d);
// [kP]Ew.d[Ee]: exponent form; k is the scale factor (digits before the point), e the exponent
// digits (0: two digits, or three without the letter when the exponent needs them).
std::string edit_e(double value, int w, int d, int e = 0, int scale = 0);
// [kP]Dw.d[Ee]: as E, with the letter D.
std::string edit_d(double value, int w, int d, int e = 0, int scale = 0);
// ESw.d[Ee]: one nonzero digit before the point.
std::string edit_es(double value, int w, int d, int e = 0);
// ENw.d[Ee]: exponent a multiple of three, one to three digits before the point.
std::string edit_en(double value, int w, int d, int e = 0);
// [kP]Gw.d[Ee]: fixed point with d significant digits followed by e+2 (or 4) blanks when the
// rounded magnitude lies in [0.1, 10^d) or is zero; otherwise [kP]Ew.d[Ee].
std::string edit_g(double value, int w, int d, int e = 0, int scale = 0);

// The real field "1PG15.8E2" of messages ("%r") and text files: 15 characters.
std::string edit_pg15(float value);
// "(nIw)": the values one after another, each in an Iw field.
std::string edit_ints(std::span<const std::int32_t> values, int w);

// One edit given as text, with or without the parentheses: "(F8.2)", "(E12.4E3)", "(1PG15.8E2)",
// "(ES10.3)", "(EN12.3E2)", "(D9.2)". False (field untouched) when the text is not such an edit.
bool edit_real_text(std::string_view edit, double value, std::string& field);
// "(I20)" and the like; false when the text is not an I edit.
bool edit_int_text(std::string_view edit, std::int64_t value, std::string& field);
