// Stored pivot information changed so that new LHS entries fit without a new analyse: kgsim3m
// (by blocks), kgsim3mi (entry by entry, a check or a slower variant under debug options).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Before: EQCOEF(1..NE) the step's values in the stored column order (NE = lhsnzpivot), EQROW(1..NE)
// the stored rows, COLPTR their column pointers, the NumberNewEntries new entries at
// EQCOEF(basecoef+i), EQROW(baserow+i), EQCOL(basecol+i), the block table of kgsim3pr in IWW and
// the per-column counters of kgsim3pm1. After: NE' = NE + NN entries, EQCOEF(1..NE') values in
// column order, EQCOL(1..NE') the map into factor order, EQCOL(mapoffset+1..mapoffset+NE') the rows
// in column order, EQROW the permuted rows in factor order (then the kept factor part), COLPTR and
// the KEEP pointers updated, lhsnzpivot = NE'. The eight work vectors hold N words, 1-based.
void kgsim3m(std::int32_t nblk, std::int32_t keeplen, std::string_view pivath, std::int32_t cpurep,
             std::int32_t unit, std::int32_t iptrd, std::int32_t iptro, std::int32_t mblock,
             std::int32_t s, std::int32_t numnew, std::int32_t& lhsnzpivot, std::int32_t numnewin,
             std::int32_t nonewindiagblocks, std::int32_t n, std::span<std::int32_t> inshift,
             std::span<std::int32_t> offshift, std::span<std::int32_t> newpercol,
             std::span<std::int32_t> wherenewincol, std::span<std::int32_t> wherenewinoffdiagcol,
             std::span<std::int32_t> wherenewindiagcol, std::span<std::int32_t> newinperpcol,
             std::span<std::int32_t> newaboveperpcol, std::int32_t basecoef, std::int32_t baserow,
             std::int32_t basecol, std::int32_t& mapoffset, std::string& errmes);

// newval, newrow, newcol, newpcol: the new entries (NN words each, 1-based).
void kgsim3mi(std::int32_t iptrd, std::int32_t iptro, std::int32_t mblock, std::int32_t s,
              std::int32_t numnew, std::int32_t& lhsnzpivot, std::int32_t n, std::int32_t mapoffset,
              std::span<const float> newval, std::span<const std::int32_t> newrow,
              std::span<const std::int32_t> newcol, std::span<const std::int32_t> newpcol,
              std::string& errmes);
