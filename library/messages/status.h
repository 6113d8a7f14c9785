// The error status every routine that can fail takes last: empty or blank means success, a text
// beginning with "E" a failure, with "W" a warning.
#pragma once

#include <string>
#include <string_view>

inline bool failed(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'E'; }
inline bool warned(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'W'; }
