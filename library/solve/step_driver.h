// The step solve of a simulation pass and the equation stage that calls it: kgsim, kgeqb.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One pass of the solve phase after the store holds the pass's LHS: right-hand sides, LHS checks,
// the factors (fresh, reused pivots, old LU file, pivot work file, or none at pass 1 of a later
// calculation), the solve into dvinc5::CUMCOL and the variation check. Flags are 0 or nonzero.
// errmes: blank on success, "W..." after the variation warning, "E..." on failure.
void kgsim(std::string_view caller, std::int32_t fmrhsc, std::int32_t& use48,
           std::int32_t& scaleq, std::int32_t redosi, std::string_view unused,
           std::string& txtbuf, std::int32_t ludecomposetranspose, std::string_view nwtknd,
           std::int32_t kstepa, std::int32_t& npassa, std::int32_t& nwtcnt, std::int32_t ksinta,
           std::int32_t& autoac, double frdone, double frsubi, std::int32_t keeplh,
           std::int32_t strhnz, std::int32_t& lhsnz1, float& prvsum, std::string_view keepad,
           std::string_view modpiv, std::int32_t likeserv1, std::int32_t likeserv2,
           std::string& errmes);

// The equation stage of a pass: size checks, VCLE, nonzeros into memory, Equations file or the
// sort by columns, the Newton report, then kgsim. Arguments in the main program's order; those
// kgeqb does not read are handed to kgsim.
void kgeqb(std::string_view caller, std::string_view nwtknd, std::int32_t& nwtcnt,
           std::int32_t& use48, std::string_view unused5, std::int32_t kstepa,
           std::int32_t& npassa, std::int32_t ksinta, std::int32_t& autoac, double frdone,
           double frsubi, std::int32_t& scaleq, std::int32_t redosi, std::int32_t keeplh,
           std::int32_t strhnz, std::int32_t svef, std::int32_t newton, std::int32_t sw18,
           std::int32_t sw19, std::int32_t sw20, std::int32_t ludecomposetranspose,
           std::int32_t unused22, std::int32_t& lhsnz1, float& prvsum, std::string_view keepad,
           std::string_view modpiv, std::int32_t likeserv1, std::int32_t likeserv2,
           std::string& errmes);
