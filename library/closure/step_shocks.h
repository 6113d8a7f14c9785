// The shock part of each step: the column marks and step shocks of the pass (kgprs) and the
// right-hand sides just before each solve (kgsim1).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/strings.h"

// sbdesc receives the description of the last subtotal read (77 characters).
void kgprs(std::int32_t totrow, std::int32_t totcol, std::int32_t swkunit, std::int32_t punit,
           std::int32_t kstep, std::int32_t pass, std::int32_t nstep, std::int32_t ksint,
           std::int32_t nsub, std::int32_t nmstsl, std::span<const std::int32_t> mstsl,
           std::int32_t kmstsl, std::string_view method, std::int32_t numcvc,
           std::span<const std::int32_t> cvcncp, std::span<const std::string> cvctp,
           NamesIn cvcnam, std::int32_t mmlist, std::span<const std::int32_t> excmp,
           std::span<const std::int32_t> exlst, std::span<const std::int32_t> endcmp,
           std::span<const std::int32_t> shcomp, std::span<const std::int32_t> shlst,
           std::int32_t mmshk, std::int32_t tshock, std::span<float> shock, std::int32_t mmnrow,
           std::span<float> cumcol, std::int32_t dim1, std::int32_t dmstsl,
           std::span<float> mstsol, std::int32_t mmncol, std::string& shenv,
           std::span<float> xshock, std::span<std::int32_t> lhsmap, std::span<float> xshoc2,
           std::span<float> xshoc3, std::int32_t numvc, std::span<const std::string> vcstat,
           std::span<std::string> smnd, char newton, std::int32_t autoacc, double s, double l,
           std::int32_t ndebg, std::span<const std::int32_t> debg, std::int32_t mmsbt,
           std::int32_t nsubto, std::int32_t sbtunit, std::span<std::int32_t> sblist,
           std::span<std::int32_t> sbcomp, std::string& sbdesc, std::int32_t& tsubli,
           std::int32_t flag1, std::int32_t flag2, std::string& errmes);

// The subtotal definition (sbcomp, sblist, sbdesc) and shenv are read-only here, while kgprs takes
// them as writable, so a call works with whatever values the caller already holds. Among the
// arrays only shock, cumcol and mstsol can be changed; eqcoef, eqrow and colptr can only be read.
// A failure can be reported only through errmes, as nothing is returned. Many neighbouring
// parameters are plain 32-bit integers, so two swapped arguments still compile. The order also
// differs from kgprs: here totcol comes before totrow and kmstsl before nmstsl.
void kgsim1(std::int32_t fmrhsc, std::int32_t redo, std::int32_t kstep, std::int32_t pass,
            std::int32_t kmstsl, std::int32_t nmstsl, std::int32_t dmstsl,
            std::span<const std::int32_t> mstsl, std::int32_t nstep, std::int32_t ksint,
            std::int32_t nsub, std::int32_t numcvc, std::span<const std::string> cvctp,
            NamesIn cvcnam, std::string_view method, std::span<const std::int32_t> cvcncp,
            std::int32_t swkunit, std::int32_t punit, std::int32_t mmshk, std::int32_t mmcomp,
            char newton, std::int32_t unused, std::int32_t autoacc, double s, double l,
            std::int32_t ndebg, std::span<const std::int32_t> debg, std::int32_t mmnz,
            std::int32_t mmnz1, std::int32_t mmncol, std::int32_t mbncol, std::int32_t totcol,
            std::int32_t mmnrow, std::int32_t totrow, std::span<const float> eqcoef,
            std::span<const std::int32_t> eqrow, std::span<const std::int32_t> colptr,
            std::int32_t mmlist, std::int32_t tshock, std::span<float> shock,
            std::span<const std::int32_t> shcomp, std::int32_t tshlst,
            std::span<const std::int32_t> shlst, std::span<float> cumcol, std::span<float> mstsol,
            std::int32_t mmsbt, std::int32_t nsubto, std::int32_t sbtunit,
            std::span<const std::int32_t> sbcomp, std::span<const std::int32_t> sblist,
            std::string_view sbdesc, std::string_view shenv, std::string& errmes);
