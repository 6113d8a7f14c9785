// Levels values of the variables of the results vector: kgorlv (pre-simulation, from a
// coefficient or a constant) and kgfnlv (post-simulation, from the cumulative results).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Declares the two steps that give levels values: kgorlv fills prelev before the simulation and
// kgfnlv turns it into post afterwards, so both need the same ncp, vcstat and vclev. The action is
// "a" for all variables or "1" for variable which alone.
void kgorlv(std::string_view action, std::int32_t which, std::int32_t prelevonly,
            std::int32_t mmnvc, std::int32_t numvc, std::span<const std::int32_t> ncp,
            std::span<const std::string> vcstat, std::span<const std::int32_t> vclev,
            std::span<const std::string> vclevc, std::int32_t mbncol, std::int32_t dlevres,
            std::span<float> levres, std::int32_t mmlval, std::span<float> prelev,
            std::int32_t mmncs, std::span<const std::int32_t> cswkst, std::int64_t drcmem,
            std::span<const float> rcmem, float fill, std::string& errmes);
// Accepts only "post" with a nonzero flag; other calls raise an internal error. endsol is laid out
// over all results components, prelev and post only over those with levels.
void kgfnlv(std::int32_t flag, std::string_view which, std::int32_t mmnvc, std::int32_t numvc,
            std::span<const std::int32_t> ncp, std::span<const std::string> vcstat,
            std::span<const std::int32_t> vclev, std::int32_t mmnbvc,
            std::span<const std::string> bvctp, std::int32_t mbncol,
            std::span<const float> endsol, std::int32_t dlevres, std::span<const float> levres,
            std::int32_t mmlval, std::span<const float> prelev, std::span<float> post,
            std::string& errmes);
