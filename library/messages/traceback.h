// Traceback and internal errors: peretm, peret, ovpger, dcdev, tsteqi, tstlei, tsteqc, incpar,
// ovtowe, and the run-wide state of the traceback layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovbas1 {
// Set to 1 by every internal-error banner and never cleared; the run then ends with exit status 4.
inline std::int32_t ovinternalerroroccurred = 0;
}  // namespace ovbas1

void peretm(std::string_view name, std::string_view errmes);
void peret(std::string_view name);
// Convenience for the calling convention: `if (failed(errmes)) return peret("KGSIM", errmes);`
inline void peret(std::string_view name, const std::string& /*errmes*/) { peret(name); }
void ovpger(std::int32_t iunit, const std::string& errmes);
void dcdev(std::string_view errval, std::string& errmes);
void tsteqi(std::int32_t i1, std::int32_t i2, std::string_view errval, std::string& errmes);
void tstlei(std::int32_t i1, std::int32_t i2, std::string_view errval, std::string& errmes);
void tsteqc(std::string_view c1, std::string_view c2, std::string_view errval, std::string& errmes);
void incpar(std::int32_t need, std::int32_t current, std::string_view name, std::string& errmes);
// Lowest line writer: kind 't', 'u' or 'f'; space 'x' (leading blank) or 'a'. Never fails.
void ovtowe(char kind, std::int32_t iunit, char space, std::string_view line);
