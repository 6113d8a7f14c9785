// What a generated main program keeps for the whole run: its error text (ovmain1::errmes) and the
// kinds of failure its one fatal exit tells apart.
#pragma once

#include <string>

namespace ovmain1 {
// The main program's error text, blank (empty) while all is well.
inline std::string errmes;
}  // namespace ovmain1

// How a failure reached the main program: a called routine failed (passed up), the main program
// found it itself (own), or it found a fault that only a faulty program can cause (internal).
enum class FailureKind { passed_up, own, internal };
