// Error status, traceback, the message formatter, the line writers and the memory and I/O
// error reports. Every routine that can fail takes the error text last (see status.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "messages/status.h"
#include "messages/traceback.h"
#include "messages/formatter.h"
#include "messages/runcontrol.h"
#include "messages/arithmetic.h"
#include "messages/input.h"
#include "messages/prompts.h"

// Traceback and internal errors.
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

// The formatter.
void ovtog(char kind, std::int32_t iunit, std::string_view s1, std::string_view s2,
           std::string_view s3, std::string_view c1, std::string_view c2, std::string_view c3,
           std::int32_t i1, std::int32_t i2, float r1, float r2, std::string& errmes);

// Message routines to the terminal.
void ovto(std::string_view msg, std::string& errmes);
void ovto1(std::string_view msg, std::string_view cval, std::int32_t ival, std::string& errmes);
void ovto2(std::string_view msg1, std::string_view msg2, std::string_view cval1,
           std::string_view cval2, std::int32_t ival1, std::int32_t ival2, std::string& errmes);
void ovto2r(std::string_view msg1, std::string_view msg2, std::string_view cval1,
            std::string_view cval2, float rval1, float rval2, std::string& errmes);
void ovto2rb(std::string_view msg1, std::string_view msg2, float rval1, float rval2,
             std::string& errmes);
void ovto2i(std::string_view msg1, std::string_view msg2, std::int32_t ival1, std::int32_t ival2,
            std::string& errmes);
void ovto2c(std::string_view msg1, std::string_view msg2, std::string_view cval1,
            std::string_view cval2, std::string& errmes);
void ovtol(std::string_view text, bool lval, std::string& errmes);

// Line writer with checks, and the width of a unit.
void ovtow(char kind, std::int32_t iunit, char space, std::string_view line, std::string& errmes);
void ovwide(std::int32_t iunit, std::int32_t& width, std::string& errmes);

// Memory and I/O error reports.
void ovaerr(std::int32_t istat, std::string& errmes);
void ovderr(std::int32_t istat, std::string& errmes);
void ovrerr(std::int32_t iunit, std::int32_t iostat, std::string& errmes);
void ovbsp(std::int32_t iunit, std::int32_t nback, std::string& errmes);
void ovrew(std::int32_t iunit, std::string& errmes);
void ovwerr(std::int32_t iunit, std::int32_t iostat, std::string& errmes);
void oviwer(std::int32_t iostat, std::string& errmes);
void ovefer(std::int32_t iunit, std::int32_t iostat, std::string& errmes);
void oveofe(std::int32_t iunit, std::string& errmes);
// The description of a status: the message a failed opening left in ovbas1::iomsgstring (shown
// once, then cleared), else a fixed description of the status.
void ovtios(std::int32_t iostat);
// The same with the message of the failing operation itself (blank: the fixed description).
void ovtios(std::int32_t iostat, std::string_view iomsg);
// The reports with the message the failing operation returned.
void ovrerr(std::int32_t iunit, std::int32_t iostat, std::string_view iomsg, std::string& errmes);
void ovwerr(std::int32_t iunit, std::int32_t iostat, std::string_view iomsg, std::string& errmes);
void ovefer(std::int32_t iunit, std::int32_t iostat, std::string_view iomsg, std::string& errmes);
