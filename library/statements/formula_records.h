// The kind record that opens a formula's records on the Auxiliary Statement file, read by the
// generated group routines before the formula computes or is passed over: kgfmkd.
#pragma once

#include <cstdint>
#include <string>

// Reads the next kind record, which must name a formula with statement number igno; the
// formula's array of token cells follows it.
void kgfmkd(std::int32_t axsun, std::int32_t igno, std::string& errmes);
