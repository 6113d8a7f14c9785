// Accuracy over the whole run: kgcrmv (convergence problems of each subinterval's moves),
// kgwoas (the accuracy summary for overall results) and kgwmve (the end-of-run list).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Declares the routines that collect and print accuracy figures for a run of nsubint subintervals.
// Data passes between them through arrays the caller owns: kgcrmv can write mvmaxp, mvmeap and
// mvsint but only reads mvmaxc and mvmeac, and kgwmve later takes mvsint read-only, so its list
// depends on the earlier kgcrmv calls. Failures come back in errmes.
void kgcrmv(std::int32_t autoacc, std::int32_t ok, std::int32_t stop, std::int32_t nsubint,
            std::int32_t ksint, double completed, double length, std::int32_t numbvc,
            std::span<const std::string> bvcnam, std::span<const std::int32_t> bvcncp,
            std::int32_t dimmv, std::int32_t tbcol, std::span<float> mvmaxp,
            std::span<const float> mvmaxc, std::span<float> mvmeap,
            std::span<const float> mvmeac, std::span<std::int32_t> mvsint,
            std::span<const std::string> mvxtpc, std::string& errmes);

// Scalars come by value and spans are read-only, so errmes is the one argument a call can change.
void kgwoas(std::int32_t xacun, bool xacop, std::int32_t nmstsl, std::int32_t autoacc,
            std::int32_t nsubint, std::int32_t mmnbvc, std::int32_t numbvc,
            std::span<const std::int32_t> bvcncp, std::int32_t tsxlst, std::int32_t dvnfga,
            std::span<const std::string> vnfga, std::int32_t lmmres, std::int32_t lmmfig,
            std::string& errmes);

void kgwmve(std::int32_t numbvc, std::span<const std::string> bvcnam,
            std::span<const std::int32_t> bvcncp, std::int32_t dimmv, std::int32_t tbcol,
            std::span<const std::int32_t> mvsint, std::string& errmes);
