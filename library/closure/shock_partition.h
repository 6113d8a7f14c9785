// The whole shocks cut into the shocks of one step (kgpshk) or of one stretch of the
// simulation (kgcpsi).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "utilities/strings.h"

// shock(1 ... tshock) holds the whole shocks on entry and the shocks of step kstep on return.
void kgpshk(std::int32_t unit, std::int32_t kstep, std::int32_t pass, std::int32_t nstep,
            std::int32_t ksint, std::int32_t nsub, std::int32_t numcvc,
            std::span<const std::int32_t> shcomp, std::span<const std::string> cvctp,
            std::int32_t mmshk, std::int32_t tshock, std::span<float> shock, std::int32_t nmstsl,
            std::span<const std::int32_t> mstsl, std::int32_t calcno, std::string_view method,
            NamesIn cvcnam, std::int32_t autoacc, double s, double l, std::int32_t ndebg,
            std::span<const std::int32_t> debg, std::string& errmes);

// Reads the whole shocks at "SHOC" of the SWK file on unit and partitions them for the stretch
// from fraction s of the simulation covering a further fraction l.
void kgcpsi(std::int32_t unit, std::int32_t numcvc, std::span<const std::int32_t> shcomp,
            std::span<const std::string> cvctp, std::int32_t mmshk, std::int32_t tshock,
            std::span<float> shock, double s, double l, std::int32_t ndebg,
            std::span<const std::int32_t> debg, std::string& errmes);
