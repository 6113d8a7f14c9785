// FD05A, FD05AD: machine constants of single and double precision.
#pragma once

#include <cstdint>

// INUM 1: the relative precision, 2: half of it, 3: the smallest positive number, 4: the smallest
// positive normal number, 5: the largest number. An INUM outside 1..5 is an internal error
// (banner, exit status 4).
float FD05A(std::int32_t INUM);
double FD05AD(std::int32_t INUM);
