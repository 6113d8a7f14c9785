// The header part of the Auxiliary Statement file: kgraxs reads the model's counts, the program
// flags and the file's creation time into the model tables' count variables and into the
// header record the main program keeps.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct AxsHeader {
  // Record 4.
  std::int32_t numcvc = 0, ncvcstn = 0, numbvc = 0, nbvcstn = 0;
  // Record 5.
  std::int32_t numig = 0, ncsrig = 0, ncsmvc = 0;
  // Records 6 to 8.
  std::int32_t numin = 0, numfm = 0, topeqoccinfo = 0, topvcoccinfo = 0;
  // Record 10: the interpreter's sizes.
  std::array<std::int32_t, 8> interpreter{};
  // Record 12: the 17 program flags, flag k at flags[k-1].
  std::array<bool, 17> flags{};
  // Record 13.
  std::int32_t numcs = 0, numvc = 0, numeq = 0, numfl = 0, numst = 0, numss = 0, numrd = 0,
               numwr = 0, numds = 0, nvcstn = 0, neqstn = 0, ncsstn = 0, numas = 0, numtr = 0,
               numcp = 0;
  // Record 14.
  std::int32_t eqfile_count = 0, ds_to_produce = 0, wr_to_do = 0, eqfile_equations = 0,
               unused14 = 0;
  std::string infofile = std::string(512, ' ');  // record 15
  std::string created = std::string(40, ' ');    // record 16
  // Copies the main program keeps to see later what the Command file changed.
  std::int32_t numds_copy = 0, numwr_copy = 0, numas_before_extra = 0, numas_to_check = 0,
               numig_copy = 0, numfl_copy = 0, numtr_copy = 0;
  bool flag1_copy = false, flag8_copy = false, flag16_copy = false;

  bool flag(int k) const { return flags[static_cast<std::size_t>(k - 1)]; }
};

// Reads the header part from the unit with the required version (62; 61 in quilma) and stores
// the counts in the model tables' modules. cprun, the complementarity-run flag, is cleared when
// the model has no complementarities.
void kgraxs(std::int32_t iunit, std::int32_t rqvno, AxsHeader& h, std::int32_t& cprun,
            std::string& errmes);
