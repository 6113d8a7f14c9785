/*
 * Writes set and coefficient descriptions and coefficient values to a Solution Coefficients,
 * Coefficient Values or other coefficient file. kgwacv picks the unit from the action word, has
 * the two description routines write the tables, and passes each selected coefficient to the hook
 * kgwacv_settings::kgwcvv under a header made by kgcvhdr. That hook must be installed before any
 * values are written. Which coefficients are written, and whether the file is closed at the end,
 * depend on the pass words and the first-step flag shared with the rest of the run.
 */
#include "results/coefficient_values.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "platform/fileio.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/closing.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/prompted_names.h"
#include "utilities/unit_table.h"

namespace {

constexpr std::string_view me = "KGWACV";

// Exactly 70 characters: short texts are padded, long ones cut.
std::string long70(std::string_view s) { return pad(s, 70).substr(0, 70); }

// Tables count from 1 and may hold fewer than n entries; the places past the end get fill, so a
// table of 3 asked for 5 gives two fills. With n at 0 the result still has one entry, so the
// writer is not handed an empty array.
template <class T>
std::vector<T> firstn(const TableArray<T>& a, std::int64_t n, T fill) {
  std::vector<T> v;
  for (std::int64_t i = 1; i <= n; ++i) v.push_back(i <= a.size() ? a(i) : fill);
  if (v.empty()) v.push_back(fill);
  return v;
}

// Does nothing once errmes shows a failure, so callers can chain many writes and test once at the
// end. The length written is n, not the size of v, which is 1 when n is 0.
void ints(std::int32_t u, std::string_view h, const std::vector<std::int32_t>& v, std::int64_t n,
          std::string_view ln, std::string& errmes) {
  if (failed(errmes)) return;
  const auto k = static_cast<std::int32_t>(n);
  putiv(u, h, v, static_cast<std::int32_t>(v.size()), 1, k, 1, long70(ln), errmes);
}

// Skips after a failure as ints does. Every text is brought to exactly len characters, and entries
// past the end of the table are written as blanks.
void strs(std::int32_t u, std::string_view h, const TableArray<std::string>& a, std::int64_t n, std::int32_t len,
          std::string_view ln, std::string& errmes) {
  if (failed(errmes)) return;
  std::vector<std::string> v;
  for (std::int64_t i = 1; i <= n; ++i)
    v.push_back(pad(i <= a.size() ? a(i) : std::string(), static_cast<std::size_t>(len)).substr(0, static_cast<std::size_t>(len)));
  if (v.empty()) v.emplace_back(static_cast<std::size_t>(len), ' ');
  putcv(u, h, StrArrayIn{v, len}, static_cast<std::int32_t>(v.size()), 1, static_cast<std::int32_t>(n), len, long70(ln),
        errmes);
}

void set_description(std::int32_t u, std::string& errmes) {
  using namespace dvinc5;
  const std::int32_t ns = NUMST, nss = NUMSS;
  // The highest element position used by the sets marked "k": one starting at 11 with 5 elements
  // ends at 15. It is worked out in 64 bits so that the sum cannot overflow, and stays 0 when no
  // set is so marked.
  std::int64_t nelt = 0;
  for (std::int32_t i = 1; i <= ns; ++i)
    if (STELST(i) == "k") nelt = std::max<std::int64_t>(nelt, std::int64_t{ELAD(i)} + SSZ(i) - 1);
  ints(u, "SZUB", firstn(SZUB, ns, 0), ns, "SZUB", errmes);
  ints(u, "SSZ ", firstn(SSZ, ns, 0), ns, "SSZ - set sizes", errmes);
  ints(u, "SIST", firstn(STIST, ns, 0), ns, "STIST - intertemporal set start positions", errmes);
  strs(u, "STNM", STNM, ns, 12, "STNM - set names", errmes);
  strs(u, "STTP", STTP, ns, 1, "STTP - set types: i (intertemporal) or n (non-intertemporal)", errmes);
  strs(u, "STIM", STISTM, ns, 6, "STISTM - intertemporal set element stems", errmes);
  strs(u, "ELST", STELST, ns, 1, "STELST", errmes);
  strs(u, "STLB", STLB, ns, 80, "STLB", errmes);
  ints(u, "ELAD", firstn(ELAD, ns, 0), ns, "ELAD", errmes);
  strs(u, "STEL", dvinc3::STEL, nelt, 12, "STEL", errmes);
  ints(u, "SSMP", firstn(dvinc6::SSMP, kgtpsi_ssmp_used(), 0), kgtpsi_ssmp_used(), "SSMAP", errmes);
  ints(u, "SSIO", firstn(SSIOS, nss, 0), nss, "SSIOS", errmes);
  // SSMS has one entry more than there are subsets. That last entry comes from the table if it is
  // long enough, and otherwise is the used length plus 1, so 40 used gives 41.
  std::vector<std::int32_t> ms = firstn(SSMPST, nss, 0);
  if (static_cast<std::int32_t>(ms.size()) < nss + 1) ms.resize(static_cast<std::size_t>(nss + 1), 0);
  // The entry after the last subset: where a next map would begin.
  if (SSMPST.size() < nss + 1) ms[static_cast<std::size_t>(nss)] = kgtpsi_ssmp_used() + 1;
  else ms[static_cast<std::size_t>(nss)] = SSMPST(nss + 1);
  ints(u, "SSMS", ms, nss + 1, "SSMPST", errmes);
  ints(u, "SSLS", firstn(SSLTSN, nss, 0), nss, "SSLTSN", errmes);
  ints(u, "SSBS", firstn(SSBGSN, nss, 0), nss, "SSBGSN", errmes);
  strs(u, "STPS", STRAVERAZ, ns, 1, "STRAVERAZ", errmes);
  strs(u, "SSPS", SSRAVERAZ, nss, 1, "SSRAVERAZ", errmes);
}

void coefficient_description(std::int32_t u, std::int32_t lcn, std::string& errmes) {
  using namespace dvinc1;
  strs(u, "RDTX", RDTXOR, NUMRD, 1, "RDTXOR", errmes);
  strs(u, "RDLN", RDLNM, NUMRD, 70, "RDLNM", errmes);
  ints(u, "LCNH", {lcn}, 1, "Last coefficient number which may be here", errmes);
  strs(u, "CSNM", CSNAM, lcn, 12, "CSNAM", errmes);
  ints(u, "CSNI", firstn(CSNIND, lcn, 0), lcn, "CSNIND", errmes);
  // CSSTN holds one entry for each index of each coefficient, one after another, so its length is
  // the sum of the index counts: 2, 0 and 1 give 3.
  std::int64_t nargs = 0;
  for (std::int32_t k = 1; k <= lcn; ++k) nargs += CSNIND(k);
  ints(u, "CSSN", firstn(CSSTN, nargs, 0), nargs, "CSSTN", errmes);
  strs(u, "CSLB", CSLB, lcn, 80, "CSLB", errmes);
  strs(u, "CSTP", CSTP, lcn, 1, "CSTP", errmes);
  ints(u, "CSMD", firstn(CSMPDM, lcn, 0), lcn, "CSMPDM", errmes);
  ints(u, "CSMC", firstn(CSMPCD, lcn, 0), lcn, "CSMPCD", errmes);
  strs(u, "CSPS", CSRAVERAZ, lcn, 1, "CSRAVERAZ", errmes);
  strs(u, "IGPS", dvinc5::IGRAVERAZ, dvinc5::NUMIG, 1, "IGRAVERAZ", errmes);
  strs(u, "CSCL", CSCALC, NUMCS, 1, "CSCALC", errmes);
}

}  // namespace

// Plain headers are four digits, so 37 gives "0037", and numbers outside 1 to 9999 are refused.
// Lettered headers replace the thousands by a letter and keep three digits; the letter keeps them
// apart from the plain ones.
void kgcvhdr(std::int32_t csno, bool lettered, std::string& header, std::string& errmes) {
  char buf[8];
  if (!lettered) {
    if (csno < 1 || csno > 9999) return raise_internal(me, "E-Not enough headers", errmes);
    std::snprintf(buf, sizeof buf, "%04d", csno);
    header = buf;
    return;
  }
  // Thousands 0 to 5 give U to Z, 7 to 23 give A to Q, and 24 gives T: 1234 becomes "V234" and
  // 7005 becomes "A005". Numbers from 25000 up are refused.
  const std::int32_t t = csno / 1000;
  char letter = 0;
  if (csno >= 0 && t <= 5) letter = static_cast<char>('U' + t);
  else if (t >= 7 && t <= 23) letter = static_cast<char>('A' + (t - 7));
  else if (t == 24) letter = 'T';
  // Thousands 6 has no letter: a header there could not be found again.
  if (letter == 0 || csno < 1) return raise_internal(me, "E-Not enough headers", errmes);
  std::snprintf(buf, sizeof buf, "%c%03d", letter, csno % 1000);
  header = buf;
}

// stssact chooses the descriptions: "all" writes both, "notstss" leaves out the sets, "juststss"
// writes the sets alone and "none" writes neither. acttp chooses the file. An unknown word in
// either is an internal error, raised before anything is opened or written.
void kgwacv(std::string_view caller, std::string_view stssact, std::string_view acttp,
            std::int32_t udcunit, std::string_view udcname, std::int32_t avcunit, std::int32_t kmsc,
            std::int32_t lastcs, std::int32_t echo, bool firststep, std::int32_t numcp, bool cvl,
            bool allcs, std::string& errmes) {
  const std::string sa = trim(stssact), at = trim(acttp);
  if (sa != "all" && sa != "notstss" && sa != "juststss" && sa != "none")
    return raise_internal(me, "E-Unexpected STSSACT:" + std::string(stssact), errmes);
  if (at != "slc" && at != "udctmp" && at != "udc" && at != "avc" && at != "top")
    return raise_internal(me, "E-Unexpected ACTTP: " + std::string(acttp), errmes);
  const bool pass1 = kgraveraz1_pass1() != 0, pass3 = kgraveraz1_pass3() != 0;
  std::int32_t u = 0;
  bool iscvl = false;
  if (at == "udctmp") {
    std::string stem = trim(udcname);
    // An ending of .udc in any mix of case is dropped before the new suffix is added: "run.UDC"
    // with kmsc 1 gives "run.uc5".
    if (stem.size() >= 4) {
      std::string tail = stem.substr(stem.size() - 4);
      // The cast matters because tolower is undefined for negative char values.
      for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (tail == ".udc") stem.resize(stem.size() - 4);
    }
    const std::string suffix = ".uc" + std::to_string(kmsc + 4);
    const std::string name = stem + suffix;
    std::string desc = "UDCTUN", opened_name;
    ovuni2("new", u, desc, errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::int32_t opened = 0;
    opflps(u, "new", "unformatted", name, suffix, opened_name, opened, errmes);
    if (failed(errmes) || !opened) {
      // The text from opflps is dropped, the unit is released under a separate status, and one
      // plain error is raised in its place.
      errmes.clear();
      quiet_status q;
      ovunit("end", u, q);
      return raise_error(me, "E-Could not open temporary UDC file", errmes);
    }
    ovbas1::setovishafile(u, 1, errmes);
  } else if (at == "udc" || at == "top") {
    // The caller has already opened these files; here the unit is just taken over.
    u = udcunit;
  } else if (at == "avc") {
    u = avcunit;
  } else {
    // With no open SLC file there is nothing to write unless cvl asks for a CVL file, which is
    // then opened on the same unit word.
    if (kgslc1_open() == 0) {
      if (!cvl) return;
      iscvl = true;
      oviefn(0, kgslc1_unit(), "CVL (Coefficient Values) file [for MOSKAL] is", errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    if (CPACCURATE()) return;
    u = kgslc1_unit();
  }
  if (echo) {
    if (at == "slc") {
      if (iscvl) ovto(R"(\n (Writing the Coefficient Values (CVL) file.))", errmes);
      else if (sa == "juststss") ovto(R"(\n (Completing the Solution Coefficients (SLC) file.))", errmes);
      else ovto(R"(\n (Writing the Solution Coefficients (SLC) file.))", errmes);
    } else if (at == "udc") {
      ovto1(R"(\n (Writing post-simulation values of all %t.))", "Coefficients to UDC file", 0, errmes);
    }
  }
  if (!failed(errmes) && at == "udctmp") ovto(R"(\n (Writing Coefficient values to temporary UDC file.))", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // An SLC or CVL file covers every coefficient; the others stop at lastcs unless allcs is set.
  const std::int32_t lcn = (allcs || at == "slc") ? dvinc1::NUMCS : lastcs;

  // The current ovseha setting is saved and switched off for the writing. Each successful return
  // below puts it back, so a new early return must do the same.
  std::string eha(5, ' ');
  oveha(eha, errmes);
  if (!failed(errmes)) ovseha("off", errmes);
  if (failed(errmes)) return peret(me, errmes);
  bool values = true;
  if (at != "udctmp" && sa != "none") {
    if (sa != "juststss") ints(u, "VRNO", {6}, 1, "SLC version number", errmes);
    if (sa != "notstss") set_description(u, errmes);
    if (sa != "juststss") coefficient_description(u, lcn, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // "juststss" completes a file with its sets, so values follow only in pass 3.
    if (sa == "juststss" && !pass3) values = false;
    if (at == "top") {
      ovseha(trim(eha), errmes);
      if (failed(errmes)) return peret(me, errmes);
      return;
    }
  }
  if (values) {
    if (at == "avc" && pass1) {
      ovseha(trim(eha), errmes);
      if (failed(errmes)) return peret(me, errmes);
      return;
    }
    // Pass 1 values on the SLC file get lettered headers, so they do not take the four-digit
    // header of the same coefficient.
    const bool lettered = at == "slc" && pass1;
    for (std::int32_t k = 1; k <= lcn; ++k) {
      const bool ps = dvinc1::CSRAVERAZ(k) == "y";
      // The first step, pass 1 and the temporary file leave out coefficients marked "y" in
      // CSRAVERAZ. At other times pass 3 writes the marked ones alone, and without pass 3 both
      // sorts are written.
      if ((firststep || pass1 || at == "udctmp") && ps) continue;
      if (!(firststep || pass1 || at == "udctmp") && pass3 && !ps) continue;
      if (dvinc1::CSCALC(k) == "n") continue;
      // Any coefficient not marked "n" in CSCALC must have a CSOW of 0; the two tables disagreeing
      // is an internal error.
      if (dvinc1::CSOW(k) != 0) return raise_internal(me, "E-CSCALC,CSOW mismatch", errmes);
      std::string head;
      kgcvhdr(k, lettered, head, errmes);
      if (failed(errmes)) return peret(me, errmes);
      const std::string nm = pad(dvinc1::CSNAM(k), 12).substr(0, 12);
      std::string part = nm;
      if (lettered) part = "[Updated] " + nm;
      else if (ps) part = trim(nm) + " [Raveraz]";
      const std::string ln = long70(part + " " + dvinc1::CSLB(k));
      // Values go out as integers only for type "i" with at most two indices; an integer
      // coefficient with three is written as reals.
      const bool asreals = !(dvinc1::CSTP(k) == "i" && dvinc1::CSNIND(k) <= 2);
      if (!kgwacv_settings::kgwcvv) return raise_internal(me, "E-Hook kgwacv_settings::kgwcvv not installed", errmes);
      kgwacv_settings::kgwcvv(caller, "cs", k, "har", u, head, ln, " ", asreals, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
  }
  ovseha(trim(eha), errmes);
  if (failed(errmes)) return peret(me, errmes);

  // Files opened by this call are closed by it, outside pass 3.
  if (!pass3 && (at == "udctmp" || iscvl)) {
    if (at == "udctmp") {
      clfile(u, "keep", errmes);
    } else {
      ovfnrp("cvl file", u, errmes);
      if (!failed(errmes)) clnwhf(u, "keep", errmes);
    }
    // The unit is released even if the close failed, under its own status, so the close's error is
    // still there for the test below.
    quiet_status q;
    ovunit("end", u, q);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  if (numcp == 0 && at == "slc" && u == kgslc1_unit() && kgslc1_open() != 0) {
    if (firststep && !psimmod1::DORAVERAZPASS1) kgslc1_kept() = 1;
    // The SLC file is finished in pass 3, or in pass 1 when no pass 3 is to come. It is then kept,
    // or deleted if kgslc2_noslc is set.
    if (pass3 || (pass1 && !psimmod1::DORAVERAZPASS3)) {
      if (kgslc2_noslc() == 0) {
        ovfnrp("SLC file", u, errmes);
        if (!failed(errmes)) clnwhf(u, "keep", errmes);
        kgslc1_kept() = 1;
      } else {
        ovto("Closing and deleting new SLC file", errmes);
        if (!failed(errmes)) clnwhf(u, "delete", errmes);
      }
      // Cleared before the failure test, so a failed close also leaves the file marked as not
      // open.
      kgslc1_open() = 0;
      if (failed(errmes)) return peret(me, errmes);
    }
  }
  // The UDC file is closed at the same points as the SLC file, but whatever numcp is.
  if (at == "udc" && (pass3 || (pass1 && !psimmod1::DORAVERAZPASS3))) {
    ovfnrp("UDC file", u, errmes);
    if (!failed(errmes)) clnwhf(u, "keep", errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}
