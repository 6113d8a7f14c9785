// Pivot reuse between the steps of a simulation: kgsim3 (the decision), kgsim3pr (preparing the
// comparison), kgsim3pm2 and kgsim3pm1 (where a new entry falls), kgsim3cl (the outcome).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// needanalyse = 0: the store holds the stored pattern (lhsnz = lhsnzpivot entries) with this
// step's values and the stored pivots may be used; 1: the store (the step's own entries, or the
// union with the stored pattern when keep-adding) goes to a fresh analyse.
void kgsim3(std::int32_t reuse, std::int32_t notnwalnz, std::int32_t retrynoreuse,
            std::int32_t usedlu, std::int32_t cpurep, std::int32_t kstepa, std::int32_t ksint,
            std::int32_t ksinta, std::int32_t kmstsl, std::int32_t& lhsnz,
            std::int32_t& lhsnzpivot, std::int32_t& lhsnz1, std::int32_t unused13,
            std::int32_t maxreclen, std::int32_t unit, std::int32_t& needanalyse,
            std::string& lhsath, std::int32_t keepadding, std::int32_t ludecomposetranspose,
            std::string_view pivath, std::int32_t& modifypivotinfo,
            std::int32_t& nonewindiagblocks, std::int32_t& analyseflag180,
            std::string_view modpiv, std::int32_t& ikeep1read, std::string& errmes);

// Shifts the step's entries behind the stored pattern read from group lhsath; loads the pivot
// information of pivath and the block table when it is needed. gotostr "6499": no room, the
// store is untouched.
void kgsim3pr(std::int32_t trymodify, std::int32_t addnew, std::int32_t cpurep,
              std::int32_t& allold, std::int32_t& lhsnz, std::int32_t& ran, std::int32_t& lhsnzin,
              std::int32_t lhsnzpivot, std::int32_t n, std::int32_t unit, std::int32_t ne,
              std::string_view lhsath, std::string_view pivath, std::int32_t& ikeep1read,
              std::int32_t& nblk, std::int32_t& keeplen, std::int32_t& iptrl, std::int32_t& iptru,
              std::int32_t& iptrd, std::int32_t& iptro, std::int32_t& nblock,
              std::int32_t& mblock, std::int32_t& s, std::string& gotostr, std::string& errmes);

// p, q: permuted row and column; posstr "below", "in" (with block and order) or "above".
void kgsim3pm2(std::int32_t p, std::int32_t q, std::int32_t n, std::int32_t s,
               std::string& posstr, std::int32_t& block, std::int32_t& order);
void kgsim3pm1(std::int32_t row, std::int32_t q, std::int32_t n, std::int32_t s,
               std::string& posstr, std::int32_t& numabove, std::int32_t& numin,
               std::int32_t& numbelow, std::span<std::int32_t> newpercol,
               std::span<std::int32_t> newinperpcol, std::span<std::int32_t> newaboveperpcol,
               std::int32_t nblk, std::span<std::int32_t> newperblock, std::string& errmes);

// The outcome once the new entries are known: gotostr "6600" the pivot information was modified
// (kgsim3m), "6499" not reused, the store holding the union with the stored pattern (keep adding)
// or the step's own entries again. The eight per-column vectors in the order NewPerCol, InShift,
// OffShift, WhereNewInCol, WhereNewInOffDiagCol, WhereNewInDiagCol, NewInPerPCol, NewAbovePerPCol.
void kgsim3cl(std::int32_t n, std::int32_t& lhsnz, std::int32_t& lhsnzpivot, std::int32_t numnew,
              std::int32_t kmstsl, std::int32_t kstepa, std::int32_t s, std::int32_t iptro,
              std::int32_t iptrd, std::int32_t unit, std::int32_t nblock, std::int32_t mblock,
              std::int32_t nblk, std::span<std::int32_t> newperblock, std::int32_t keepadding,
              std::int32_t cpurep, std::string_view pivath, std::int32_t keeplen, std::int32_t lhsnzin,
              std::int32_t addnew, std::int32_t maxnewsubmat, std::int32_t numnewsubmat,
              std::span<std::int32_t> varlist, std::span<std::int32_t> eqlist, std::int32_t addwhole,
              std::int32_t& storedsubmatok, std::int32_t ludecomposetranspose, std::int32_t storednewok,
              std::int32_t maymodify, std::int32_t triangularrefused, std::int32_t newaboveonly,
              std::int32_t trymodify, std::int32_t islast, std::int32_t& modifypivotinfo,
              std::int32_t& nonewindiagblocks, std::int32_t numabove, std::int32_t numin,
              std::int32_t numbelow, std::int32_t maxeqcoefpos, std::int32_t lhsnzpivotin,
              std::int32_t basecoef, std::int32_t baserow, std::int32_t basecol,
              std::span<std::int32_t> newpercol, std::span<std::int32_t> inshift,
              std::span<std::int32_t> offshift, std::span<std::int32_t> wherenewincol,
              std::span<std::int32_t> wherenewinoffdiagcol, std::span<std::int32_t> wherenewindiagcol,
              std::span<std::int32_t> newinperpcol, std::span<std::int32_t> newaboveperpcol,
              std::int32_t& mapoffset, std::string& gotostr, std::string& errmes);
