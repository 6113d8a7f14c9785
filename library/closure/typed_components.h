// A list of component numbers typed at the terminal or taken from the Stored-input file over
// as many lines as it takes: rdcmp.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Reads until expected numbers are taken after the first `already` entries of list (answer
// "ok") or a line is refused (answer "no"); maxline characters per line, at most 200.
void rdcmp(std::int32_t capacity, std::string_view capname, std::span<std::int32_t> list,
           std::int32_t expected, std::int32_t already, std::int32_t maxline, std::string& answer,
           std::string& errmes);
