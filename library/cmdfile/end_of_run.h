// The end of every run: each result and work file closed, kept or deleted, the result files
// named, the report-file summary, and the line naming the Command file. Routines: kgcmf.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Records of the run's further files: the submatrix work file (e2wk: unit, wanted, open), the
// RDT work file (rdti: unit, open), the SLC file (kgslc1: unit, open, completed) and the
// "slc file = no ;" answer (kgslc2 word 1); words numbered from 1 at [0].
inline std::array<std::int32_t, 3> e2wk{};
inline std::array<std::int32_t, 2> rdti{};
inline std::array<std::int32_t, 3> kgslc1{};
inline std::array<std::int32_t, 1> kgslc2{};
// The words of kgslc1 and kgslc2 by what they record.
inline std::int32_t& kgslc1_unit() { return kgslc1[0]; }  // word 1: the SLC or CVL file's unit
inline std::int32_t& kgslc1_open() { return kgslc1[1]; }  // word 2: the new SLC file is open
inline std::int32_t& kgslc1_kept() { return kgslc1[2]; }  // word 3: the SLC file is complete, kept
inline std::int32_t& kgslc2_noslc() { return kgslc2[0]; } // word 1: "slc file = no ;" was given

// The write types ("ha" or "4b") of the Solution and coefficient-value files and of the
// Equations file (ovbas1), set before the run's files are opened.
#include "results/write_types.h"

namespace kgbas1 {
// The assertion-failure file and the number of headers written to it.
inline std::int32_t assertfailunit = 0;
inline std::int32_t assertfailopen = 0;
inline std::int32_t numheadassertfailwritten = 0;
}  // namespace kgbas1

// What the end of the run needs of the memory work files and of a master's servants; the
// modules that own them fill it in.
struct KgEndOfRunFiles {
  struct WorkFile {
    std::int32_t use = 0;
    std::int32_t unit = 0;
    std::int32_t open = 0;
  };
  std::array<WorkFile, 4> memory{};  // FGA, MV, SOL1, MSTSOL
  WorkFile simulation{};             // SIM
  std::string cndwkfil = std::string(512, ' ');
  std::int32_t iscndwkfil = 0;
  std::int32_t ismaster = 0;
  std::array<std::int32_t, 3> dokmstslbyslave{};
};
inline KgEndOfRunFiles kgendfiles;

void kgcmf(std::int32_t usoebc, std::int32_t pgdsim, std::int32_t hasupdates,
           std::int32_t closonly, std::int32_t iscmdf, std::string_view method,
           std::int32_t rdtunit, std::int32_t& rdtopen, std::int32_t levels, std::int32_t nsubto,
           std::int32_t nsubint, std::int32_t nmstsl, const std::array<std::int32_t, 3>& mstsl,
           std::int32_t numcp, std::int32_t autoacc, std::string& errmes);
