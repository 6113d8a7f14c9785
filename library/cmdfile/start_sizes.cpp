/*
 * Settles two things: the sizes the nonzero store starts with, and the shocks and Newton
 * corrections of a pass. kgsnz reads the size statements through start_size, brings the sizes into
 * line with the MA48 flags and leaves them both in its arguments and in kgstmnz. Reading marks a
 * statement as used, so a "start with" statement still unmarked at the end is an error. kgnewt is
 * independent of this and takes its settings from kgnewton or from the user's answers.
 */
#include "cmdfile/start_sizes.h"

#include <algorithm>
#include <cstdlib>

#include "cmdfile/cmfile_memory.h"
#include "cmdfile/command_options.h"
#include "cmdfile/statement_values.h"
#include "cmdfile/words.h"
#include "manual/manref.h"
#include "messages/messages.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {

// One "start with ... = integer ;" statement; the size is passed on as given (the store treats
// a size below 1 as not given).
bool start_size(std::string_view key, std::int32_t& size, std::string& errmes) {
  // cmgnck tells whether the statement exists and marks it by making its start in cmst negative.
  // An absent statement leaves size as the caller set it.
  std::int32_t stno = 0;
  cmgnck(key, stno, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, errmes);
  if (failed(errmes)) return peret("KGSNZ"), false;
  if (stno == 0) return true;
  // Made positive again, since cmpsc searches with cmgnck too and would otherwise skip the
  // statement. cmpsc then marks it for good.
  ovcm::cmst[static_cast<std::size_t>(stno - 1)] = -ovcm::cmst[static_cast<std::size_t>(stno - 1)];
  std::int32_t found = 0, ival = -1;
  float rval = 0.0f;
  std::string word;
  cmpsc(key, 'i', 5, found, word, ival, rval, errmes);
  if (failed(errmes)) return peret("KGSNZ"), false;
  size = ival;
  return true;
}

}  // namespace

void kgsnz(std::string_view caller, std::int32_t usema48, std::int32_t kg48or, std::int32_t nzshm,
           std::int32_t& mmnz, std::int32_t& mmnz1, std::int32_t& mmnz2, std::string& errmes) {
  const std::string c = trim(caller);
  if (c != "kg" && c != "dv" && c != "pn")
    return raise_internal("KGSNZ", "E-Unexpected CALLER: " + c, errmes);
  mmnz = mmnz1 = mmnz2 = -1;
  std::int32_t iscmf = 0;
  ovcmdf(iscmf, errmes);
  if (failed(errmes)) return peret("KGSNZ", errmes);
  if (iscmf != 0) {
    const bool kgdv = c != "pn";
    // For "pn" a MMNZ2 statement is not read, so it stays unmarked and ends in the error for
    // unexpected statements below.
    if (kgdv && !start_size("start with MMNZ2 =", mmnz2, errmes)) return;
    if (!start_size("start with MMNZ1 =", mmnz1, errmes)) return;
    if (!start_size("start with MMNZ =", mmnz, errmes)) return;
    if (mmnz != -1) mmnz1 = std::max(mmnz1, mmnz);
    if (mmnz != -1 || mmnz1 != -1 || mmnz2 != -1) {
      if (mmnz2 != -1 && kg48or != 0) {
        ovto1(R"(\n(Ignoring "start with mmnz2" statement since %t.))",
              "are using original MA48 routines", 0, errmes);
        if (failed(errmes)) return peret("KGSNZ", errmes);
        mmnz2 = std::max(mmnz, mmnz1);
      } else if (mmnz2 == -1) {
        mmnz2 = usema48 != 0 ? mmnz : mmnz1;
        if (kg48or != 0) mmnz2 = std::max(mmnz, mmnz1);
      }
      // Two sizes must agree: MMNZ1 and MMNZ2 without MA48, MMNZ and MMNZ1 with it. Take MMNZ =
      // 500, MMNZ1 = 800 and kg48or 0. With usema48 set, MMNZ2 took 500 above, before MMNZ is
      // raised to 800 here. Without it, MMNZ2 is 800 and MMNZ stays 500.
      if (usema48 == 0)
        mmnz1 = mmnz2 = std::max(mmnz1, mmnz2);
      else
        mmnz = mmnz1 = std::max(mmnz, mmnz1);
      if (kgdv) {
        // The message has places for two integers, so the third size goes in as text.
        std::string text;
        std::int32_t len = 0;
        ovaitc(mmnz2, text, len, errmes);
        if (failed(errmes)) return peret("KGSNZ", errmes);
        ovto2(nzshm == 1 ? R"(\n (Will start with MMNZ=%i, MMNZ1=%i, MMNZ2=%t.))"
                         : R"(\n (Starting with MMNZ=%i, MMNZ1=%i, MMNZ2=%t.))",
              R"(\x)", trim(text.substr(0, static_cast<std::size_t>(len))), " ", mmnz, mmnz1, errmes);
      } else {
        ovto2(R"(\n (Starting with MMNZ=%i, MMNZ1=%i.))", R"(\x)", " ", " ", mmnz, mmnz1, errmes);
      }
      if (failed(errmes)) return peret("KGSNZ", errmes);
    }
  }
  // Stored even without a Command file, then as -1 three times, so that sizes from an earlier call
  // do not linger.
  kgstmnz_mmnz() = mmnz;
  kgstmnz_mmnz1() = mmnz1;
  kgstmnz_mmnz2() = mmnz2;
  if (iscmf == 0) return;
  std::int32_t stno = 0;
  // The two words of this key fit any "start with" statement that the reads above left unmarked.
  // Its start is negative after the search, hence the abs below.
  cmgnck("start with", stno, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm,
         errmes);
  if (failed(errmes)) return peret("KGSNZ", errmes);
  if (stno == 0) return;
  cmsep("sm", stno, std::abs(ovcm::cmst[static_cast<std::size_t>(stno - 1)]), ovcm::mmcmch, ovcm::cmch,
        ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
  if (!failed(errmes)) ovto(R"(\n Unexpected statement.)", errmes);
  if (failed(errmes)) return peret("KGSNZ", errmes);
  raise_error("KGSNZ", R"(E-Unexpected "start with" statement)", errmes);
}

void kgnewt(std::int32_t isextp, std::int32_t doeqns, std::int32_t& usualshocks,
            std::int32_t newton, char& shockch, std::int32_t& newtca, std::int32_t kpass,
            std::int32_t& npass, std::string_view method, std::int32_t kmstsl,
            std::int32_t nmstsl, std::int32_t prelim, std::int32_t pgdsim, std::string& errmes) {
  usualshocks = 1;
  shockch = ' ';
  if (!(pgdsim != 0 && newton == 1)) {
    newtca = 0;
    shockch = 'u';
    return;
  }
  if (trim(method) != "euler") {
    ovto2(R"(\n For Newton solution, you must select Newton's  method)", " or Euler's method.", " ",
          " ", 0, 0, errmes);
    if (!failed(errmes)) {
      if (ovcm::olderrelease != 0)
        ovto("  See OVD-3 section 7.5 for details.", errmes);
      else
        ovmanref::manreftt("ovd3.7.5", "[See section 7.5 of OVD-3.]", errmes);
    }
    if (failed(errmes)) return peret("KGNEWT", errmes);
    return raise_error("KGNEWT", "E - Newton solution needs Euler method", errmes);
  }
  if (prelim != 0) {
    newtca = 0;
    shockch = 'u';
    return;
  }
  // The case with no usual shocks at all: usualshocks drops to 0 and the letter is "n", with no
  // corrections either.
  if (isextp != 0 || kmstsl > nmstsl || doeqns == 0) {
    usualshocks = 0;
    newtca = 0;
    shockch = 'n';
    return;
  }
  if (kgnewton::newtl[0] == 1) {
    ovto2(R"(\n Do you want to)", R"(\n    give the usual shocks                        [u] or)", " ",
          " ", 0, 0, errmes);
    if (!failed(errmes)) ovto("    add a Newton correction to the usual shocks  [c], or", errmes);
    char ans = ' ';
    if (!failed(errmes)) ansck(ans, "uc", errmes);
    if (failed(errmes)) return peret("KGNEWT", errmes);
    shockch = ans;
    ovto1(R"(\n How many (if any) %s)", "subsequent Newton corrections do you want?", 0, errmes);
    std::int32_t n = 0;
    if (!failed(errmes)) ovinnt(n, errmes);
    if (failed(errmes)) return peret("KGNEWT", errmes);
    // A negative answer counts as none; added as it is, it would lower npass.
    newtca = n < 0 ? 0 : n;
    npass += newtca;
    return;
  }
  shockch = kgnewton::newtc;
  // The last pass gets the extra corrections of newti[1], and the test needs npass before the next
  // line raises it. With newti 1 and 2 and npass 4, pass 2 gives newtca 1, while pass 4 gives 3
  // and npass 7.
  newtca = kgnewton::newti[0] + (kpass == npass ? kgnewton::newti[1] : 0);
  npass += newtca;
}
