// The analyse of a step's left-hand side and the stored pivot group: kgsim5, kgsim5a, and the
// writing of the group, kgsim5w; store_memory_report.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// With needanalyse the store (NE entries, coordinate form) is analysed by MA48A or MA48AG;
// otherwise the pivot group PIVATH is read back from the pivot work file unless modifypivotinfo
// says the pivot information is already in memory. A store too small comes back as growreq = 1.
void kgsim5(std::int32_t needanalyse, std::int32_t growok, std::int32_t cpurep, std::int32_t reusepiv,
            std::int32_t n, std::int32_t mmnrow, std::int32_t ne, std::int32_t& job,
            std::string_view caller, bool nzshm, std::int32_t kgpf1w2, std::int32_t autoac,
            std::int32_t pwkunit, std::int32_t kstepa, std::int32_t mmrecl, std::int32_t& growreq,
            std::int32_t& analysed, std::int32_t& nwmnz, std::int32_t& nwmnz1, std::int32_t ma28flag,
            std::int32_t ma28need1, std::int32_t ma28need2, float cpu0, float& cpu1,
            std::int32_t year0, std::int32_t day0, std::int32_t sec0, std::int32_t& irnlen,
            std::int32_t& nb, std::int32_t& keeplen, std::int32_t dkeep1, std::string& pivath,
            std::span<std::int32_t> keep, std::span<float> cntl, std::span<float> rinfo,
            std::span<std::int32_t> icntl, std::span<std::int32_t> info, std::span<std::int32_t> iww,
            std::int32_t& pnnz1, std::int32_t& pnnz2w2, std::int32_t& pnnz3, std::int32_t& info3,
            std::int32_t modifypivotinfo, std::int32_t analyseflag180, std::int32_t& keepread,
            std::string& errmes);

// Reads the pivot group pivath ("PIV1"/"PIV2"): mode 0 the whole group into EQROW, EQCOL and
// KEEP, any other mode only KEEP. irnread is -1 when the row indices were not read.
void kgsim5a(std::int32_t unit, std::int32_t n, std::int32_t ne, std::int32_t cpurep,
             std::string_view pivath, std::int32_t mode, std::int32_t& keeplen, std::int32_t& nb,
             std::int32_t& irnread, std::span<std::int32_t> keep, std::string& errmes);

// Writes the pivot group after the name record "PIV1" (kstepa = 1) or "PIV2" of the pivot work
// file from the analysed store and KEEP; sets pivath and the kgpiv2lh2 record. A part of kgsim5:
// a failure ends with its traceback line, KGSIM5.
void kgsim5w(std::int32_t unit, std::int32_t n, std::int32_t ne, std::int32_t kstepa,
             std::int32_t mmrecl, std::span<const std::int32_t> keep, std::string& pivath,
             std::int32_t& irnlen, std::int32_t& nb, std::int32_t& keeplen, std::string& errmes);

// The memory totals once the LHS store has changed size: the sizes in use and, with shared
// memory, the largest reached.
void store_memory_report(std::int32_t kgpf1w2, std::int32_t autoac, bool use48, std::string& errmes);
