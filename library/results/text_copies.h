// Copies of a file of text lines between a text file, a direct-access file, the "4b" record
// form and a character header of a header-array file. Routine: ovdt4b.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// action: "dto4b", "tto4b", "dtoha", "ttoha", "4bto4b", "4btod", "4btot", "hatod", "hatot".
// Unit 1 is the text or direct-access side (the source of "4bto4b"), unit 2 the binary side.
void ovdt4b(std::string_view action, std::int32_t unit1, std::int32_t unit2, std::int32_t recl,
            std::string_view header, bool& found, std::int32_t& nlines, std::string& errmes);
