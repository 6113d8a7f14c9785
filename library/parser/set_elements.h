// The elements written in a SET statement's list: a range "a - b" expanded into its names
// (element_range) and the search for a name given twice (element_duplicates).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a range gives: the names after a up to b, or a semantic error of the statement with its
// message (s1 and s2 for ovtog, c1 its text argument; line2 a second line, empty for none).
struct ElementRange {
  std::vector<std::string> names;  // 12 characters each
  bool error = false;
  std::string s1, s2, c1, line2;
};

// a: the last element written by name (its first 12 characters), la its token's length; b the
// name after "-" and lb its length. room: how many more elements the element store can take; a
// range the memory cannot hold is refused too, and a failed allocation is "E-Insufficient memory".
void element_range(std::string_view a, std::int32_t la, std::string_view b, std::int32_t lb,
                   std::int64_t room, ElementRange& range, std::string& errmes);

// The first element, in list order, whose name equals an earlier one ignoring case: found, the
// earlier element's number and the later one's. Searched whenever there are two elements or
// more, ranges included.
void element_duplicates(std::span<const std::string> names, std::int32_t& found,
                        std::int32_t& earlier, std::int32_t& later, std::string& errmes);
