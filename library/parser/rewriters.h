// Rewriting of stored expressions on the value and operator stacks of klstack: klprec, klpsop,
// klrwob, klrwoe, klrwoe_from, klrwou, klrwof, and the mode flag of module klrwcm.
//
// Applying an operator computes nothing: the cells of its operands and its own cells are joined
// into the cells of one value, in infix order, with brackets only where the result needs them.
// Operator names are 6 characters, blank-padded.
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace klrwcm {
// 0 in mode "check", 1 in mode "fix" (set by the driver klrwov2).
inline std::int32_t klrw = 0;
}  // namespace klrwcm

// Binding number of an operator (smaller binds tighter); -1000 after a failure.
std::int32_t klprec(std::string_view op, std::string& errmes);

// The cells first..next-1 of the token source become the cells of the operator on top of the
// operator stack: records of the direct-access file on recunit, or elements of src when recunit
// is 0. The capacity argument is not read.
void klpsop(std::int32_t recunit, std::int32_t capacity, std::span<const std::string> src,
            std::int32_t first, std::int32_t next, std::string& errmes);

// Applies the binary operator topop to the two top values. zdivfound is set when the divisor of
// "/" is a known zero; without zdiverr the stacks are then left as they were.
// quilma_build: the older release's messages, without mode "fix".
void klrwob(std::string_view topop, bool zdiverr, bool& zdivfound, bool realonly, bool trackint,
            std::string& errmes, bool quilma_build = ovrelease::older_release);

// Closes the construct opened by topop with the closing operator tkop, whose cells are cells
// pos..nxtpos-1 of the token source (the file on recunit, else klstack::vesk).
void klrwoe(std::string_view topop, std::string_view tkop, std::int32_t recunit, std::int32_t pos,
            std::int32_t nxtpos, std::int32_t& outbeg, bool realonly, bool trackint,
            std::string& errmes, bool quilma_build = ovrelease::older_release);
// The same with the closing cells taken from src when recunit is 0 (a statement read from its
// own input buffer while the rebuilt code goes to klstack::vesk).
void klrwoe_from(std::span<const std::string> src, std::string_view topop, std::string_view tkop,
                 std::int32_t recunit, std::int32_t pos, std::int32_t nxtpos,
                 std::int32_t& outbeg, bool realonly, bool trackint, std::string& errmes,
                 bool quilma_build = ovrelease::older_release);

// Applies the unary operator topop ("RP", "RN", "VP", "VN", "NOT") to the top value.
void klrwou(std::string_view topop, bool realonly, bool trackint, std::string& errmes,
            bool quilma_build = ovrelease::older_release);

// One token of a function call: state 1 opens the call ("fn"), 6 takes "(", 7 "BFARG", 8 ","
// or ")". Sets the next state. quilma_build: no stack of open calls is kept.
void klrwof(std::int32_t& state, std::string_view tktp, std::string_view tkop,
            std::string_view fname, std::int32_t fnlength, bool clearei, bool trackint,
            std::string& errmes, bool quilma_build = ovrelease::older_release);
