// The full solution of the condensed system for one result column before the backsolves:
// fulsln (cumulative column), kgfssb (subtotal column), kgspdv (into the variables), kgpbu.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"

void fulsln(std::int32_t numcvc, std::span<const std::int32_t> cvcncp,
            std::span<const std::int32_t> endcmp, std::span<const std::int32_t> excmp,
            std::span<const std::int32_t> shcomp, std::int32_t mmlist,
            std::span<const std::int32_t> endlst, std::span<const std::int32_t> exlst,
            std::span<const std::int32_t> shlst, std::int32_t mmshk, std::int32_t tshock,
            std::span<const float> shock, std::int32_t mmnrow, std::span<const float> cumcol,
            std::int32_t mmncol, std::span<float> fulsol);
// shenv: (mmncol, mmsbt+1) marks, column-major.
void kgfssb(std::int32_t mmshk, std::int32_t tshock, std::span<const float> shock,
            std::int32_t mmnrow, std::int32_t totrow, std::span<const float> cumcol,
            std::int32_t mmncol, std::int32_t totcol, std::span<float> fulsol, std::int32_t mmsbt,
            std::int32_t nsubto, std::int32_t col, const TableArray<std::string, 2>& shenv,
            std::string& errmes);
void kgspdv(std::string_view action, std::int32_t numvc, std::span<const std::string> vcstat,
            std::int32_t mbncol, std::span<const float> values, std::int64_t dsmres,
            std::span<float> simres, std::int32_t echo1, std::string& errmes);

// The condensed system, the step's results and the complementarity state kgpbu works from.
struct KgpbuColumn {
  std::int32_t kmstsl = 1, mbncol = 0, mmncol = 0, totcol = 0, mmsbt = 0, nsubto = 0, col = 1;
  std::int32_t mmnrow = 0, totrow = 0;
  const TableArray<float, 2>* cumcol = nullptr;  // (mmnrow, mmsbt+1)
  TableArray<float, 3>* mstsol = nullptr;
  std::int32_t numcvc = 0;
  std::span<const std::int32_t> cvcncp, endcmp, excmp, shcomp;
  std::int32_t numbvc = 0;
  std::span<const std::int32_t> bvcncp, endlst, exlst, shlst;
  std::int32_t tshock = 0;
  std::span<const float> shock;
  std::int32_t numvc = 0;
  std::span<const std::string> vcstat;
  std::int64_t dsmres = 0;
  std::span<float> simres;
  std::span<const std::int32_t> debg;
  std::int32_t npass = 1;
  const TableArray<std::string, 2>* shenv = nullptr;
  std::int32_t approx = 0, redone = 0;  // cplog1 word 2, cplog2
  double cpdbl1 = 1.0;
  std::span<float> cpfsol, cpmsol;
  std::int32_t mmrecl = 8000, cplog5 = 0, cstsun = 0;
  bool cstsop = false;
};
void kgpbu(KgpbuColumn& c, std::int32_t& tbcol, std::span<float> fulsol, std::string& errmes);
