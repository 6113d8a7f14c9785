// Answer lines from the terminal or the Stored-input file, and lines of text files on a unit.
#pragma once

#include <cstdint>
#include <string>

// iunit 0: the next answer; otherwise a line of the text file on the unit. line keeps its
// length on entry and receives the part before the comment (an empty line receives it at its
// natural length); got 1 when a line was obtained.
void ovinc2(std::int32_t iunit, std::string& line, std::int32_t& got, std::string& errmes);
// One answer line; no line is an internal error.
void ovincs(std::string& line, std::string& errmes);
// Prepares the terminal before a read (a blank line and a line of one blank on "windows").
void ovcpmt(std::string& errmes);
