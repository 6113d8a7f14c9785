// The error status every routine that can fail takes last: empty or blank means success, a text
// beginning with "E" a failure, with "W" a warning. Routines: failed, warned, raise_error,
// raise_internal, quiet_status.
#pragma once

#include <string>
#include <string_view>

inline bool failed(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'E'; }
inline bool warned(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'W'; }

// An ordinary failure found here: stores the text, then starts the traceback with the routine's
// name.
void raise_error(std::string_view name, std::string_view text, std::string& errmes);
// A failure only a faulty caller or a damaged file can cause: the internal-error banner, then the
// same as raise_error.
void raise_internal(std::string_view name, std::string_view text, std::string& errmes);

// A status a caller ignores on purpose. Pass `quiet_status{}` where a routine takes `errmes` and
// its outcome does not matter, so that a deliberately dropped status never looks like a
// forgotten test.
struct quiet_status {
  std::string text;
  operator std::string&() { return text; }
};
