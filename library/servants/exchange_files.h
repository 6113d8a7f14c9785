// The files a master and its servants exchange: the Slave Set, Slave Top-Solution, Slave Job
// Info and Slave Output files and the copies of the master's files. Routines: kgwfsl, kgrjsl,
// kgrssl, kgwslo, kgrslo.
//
// The model tables these files carry belong to other parts of the run; they are handed in and
// out through one ExchangeTables record, whose vectors hold the used part of each table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mslave {

struct ExchangeTables {
  // Sets and subsets (Slave Set file).
  std::vector<std::int32_t> ssz;     // set sizes, NUMST
  std::vector<std::int32_t> elad;    // NUMST
  std::vector<std::string> stel;     // element-name pool in use, 12 characters each
  std::vector<std::int32_t> ssmp;    // subset-map pool in use
  std::vector<std::int32_t> ssios;   // NUMSS
  std::vector<std::int32_t> ssmpst;  // NUMSS + 1
  std::vector<std::string> rdtxor;   // NUMRD, 1 character each
  std::vector<std::string> rdlnm;    // NUMRD, 70 characters each

  // Closure and shocks (Slave Top-Solution file): counts per condensed variable (NUMCVC) and the
  // component lists.
  std::vector<std::int32_t> excmp, exlst, endcmp, endlst, shcomp, shlst;
  std::int32_t tshock = 0;  // number of shock values on the master's SWK file
  std::int32_t mmshk = 0;   // room for them

  // Results, first index fastest: cumcol is MMNROW x (MMSBT+1); mstsol is
  // MBNCOL x (MMSBT+1) x 3, one slice per multi-step calculation.
  std::int32_t mmnrow = 0, mbncol = 0, mmsbt = 0;
  std::int32_t totrow = 0, tbcol = 0, nsubto = 0;
  std::vector<float> cumcol;
  std::vector<float> mstsol;
  std::int32_t piv2lh2valid = 0;

  // Largest residual ratios over the whole simulation.
  float maxresidrat[3] = {0.0f, 0.0f, 0.0f};
  // Updated coefficient values kept for extrapolation, per calculation (ucmemud5, 6, 7);
  // empty when not allocated.
  std::optional<std::vector<float>> ucmemud[3];
  std::int32_t ducmemudx = 0;
};

// Master: the exchange files and copies for every calculation done by a servant.
void kgwfsl(std::string_view caller, std::string_view cmffile, std::int32_t swkunit,
            std::string_view swkfile, std::int32_t sbtunit, std::int32_t sbtopen,
            std::int32_t slcop, std::int32_t slcunit, std::string_view slcfile,
            std::int32_t iwkopen, std::int32_t iwkunit, std::string_view iwkfile,
            std::int32_t ensopen, std::int32_t ensunit, std::string_view ensfile,
            std::int32_t pnsopen, std::int32_t pnsunit, std::string_view pnsfile,
            std::int32_t pwkunit, std::string_view pwkfile, std::int32_t axsunit,
            std::int32_t axtunit, std::string_view axsname, std::string_view axtname,
            std::int32_t ksint, std::int32_t ksinta, double fracbefore, double fraclength,
            double fracend, float uval, std::int32_t use48, std::int32_t reusepivots,
            std::int32_t lhsnz1, std::int32_t mmnz, std::int32_t mmnz1, std::int32_t mmnz2,
            std::int32_t cpdoac, std::int32_t doraverazpass1, const ExchangeTables& tables,
            std::string& errmes);

// Servant: one portion of the Slave Job Info file ("cmffile", "ksint", "rest" or "psp1").
// "rest" fills tables.cumcol and tables.piv2lh2valid.
void kgrjsl(std::string_view action, std::int32_t totrow, std::int32_t& ksint,
            std::int32_t& ksinta, double& fracbefore, double& fraclength, double& fracend,
            std::int32_t& lhsnz1, std::int32_t& use48, std::int32_t& mmnz, std::int32_t& mmnz1,
            std::int32_t& mmnz2, std::int32_t& cpdoac, std::int32_t& doraverazpass1,
            ExchangeTables& tables, std::string& errmes);

// Servant: the sets and subsets of the master. The sizes of ssz (NUMST), ssios (NUMSS) and
// rdtxor (NUMRD) on entry say how many values are read; stel and ssmp take the file's sizes.
void kgrssl(ExchangeTables& tables, std::string& errmes);

// Servant: its results. Master: servant i's results.
void kgwslo(std::int32_t numcp, const ExchangeTables& tables, std::string& errmes);
void kgrslo(std::int32_t i, std::int32_t numcp, ExchangeTables& tables, std::string& errmes);

}  // namespace mslave
