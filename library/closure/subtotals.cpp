// Subtotals: counting their statements and the definitions on the SBT file.
#include "closure/subtotals.h"

#include <algorithm>
#include <cstring>

#include "cmdfile/cmfile_memory.h"
#include "cmdfile/words.h"
#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/record_io.h"
#include "platform/fileio.h"
#include "utilities/component_lists.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/suffixes.h"

namespace {

// Fixed width of the description in its record. sbtwrd pads to it and sbtrdd demands 4 + 77 = 81
// bytes, so changing it makes existing files unreadable.
constexpr std::size_t kDesc = 77;

// Appends the value low byte first whatever the machine's own order: 258 becomes 02 01 00 00.
// Going through unsigned keeps the shifts well defined for negatives, so -1 becomes four FF bytes.
void put_int(std::vector<std::uint8_t>& b, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
}

// On failure the error is in errmes and the result is false; the callers then add the routine name
// for the traceback.
bool write_rec(std::int32_t unit, const std::vector<std::uint8_t>& b, std::string& errmes) {
  std::string iomsg;
  const int ios = platform::unit_write_record(unit, b, iomsg);
  if (ios != 0) {
    ovwerr(unit, ios, iomsg, errmes);
    return false;
  }
  return true;
}

// need counts the four lead bytes too. A shorter record is reported as a read past its end, which
// is what lets the callers index the bytes without further checks; a longer record is accepted.
bool read_rec(std::int32_t unit, std::vector<std::uint8_t>& b, std::size_t need,
              std::string& errmes) {
  if (!record_io::read_unit_record(unit, b, errmes)) return false;
  if (b.size() < need) {
    ovrerr(unit, platform::iostat_past_record, "", errmes);
    return false;
  }
  return true;
}

// Inverse of put_int. It checks no bounds, so at + 4 must not exceed the size already demanded
// from read_rec.
std::int32_t int_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// The SBT file: the Solution file's name with the SBT suffix in place of its own.
void open_sbt(std::int32_t unit, std::string_view slnname, std::string& errmes) {
  std::string slnsuf, sbtsuf;
  std::int32_t slnlen = 0, sbtlen = 0;
  ovsuf("sln", slnsuf, slnlen, errmes);
  if (!failed(errmes)) ovsuf("sbt", sbtsuf, sbtlen, errmes);
  if (failed(errmes)) return peret("PNUIST");
  std::string name = trim(slnname);
  // Cuts slnlen characters off the end without comparing them, so slnname must really end in the
  // Solution suffix. With a suffix of 4, a name of 9 characters keeps its first 5; a name no
  // longer than the suffix becomes empty.
  name.resize(name.size() > static_cast<std::size_t>(slnlen) ? name.size() - static_cast<std::size_t>(slnlen) : 0);
  name += trim(sbtsuf);
  std::int32_t opened = 0;
  opflpn(unit, name, "new", "unformatted", opened, errmes);
  if (failed(errmes)) return peret("PNUIST");
  // opflpn can leave opened at 0 without setting errmes, so this case needs its own error.
  if (opened == 0) raise_error("PNUIST", "E--could not open " + trim(sbtsuf) + " file.", errmes);
}

}  // namespace

// Looks only at the first word of each statement and skips statements whose start position is
// negative. Without a Command file, or with pgdsim 0, the count is 0 and debg is not touched.
void kgcsbt(std::int32_t cmfile, std::int32_t pgdsim, std::int32_t& nsubto,
            std::span<const std::int32_t> debg, std::string& errmes) {
  nsubto = 0;
  if (cmfile == 0 || pgdsim == 0) return;
  for (std::int32_t k = 1; k <= ovcm::ncm; ++k) {
    if (ovcm::cmst[static_cast<std::size_t>(k - 1)] < 0) continue;
    std::string word;
    std::int32_t pos = 0;
    cmgnwc(word, k, 1, pos, 0, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen,
           errmes);
    if (failed(errmes)) {
      // An empty statement has no first word and is not a subtotal.
      errmes.clear();
      continue;
    }
    if (trim(word) == "subtotal") ++nsubto;
  }
  // Debug option 81: report the number of subtotals.
  if (debg[80] != 0) {
    ovto1(" NSUBTO=%i", " ", nsubto, errmes);
    if (failed(errmes)) return peret("KGCSBT");
  }
}

// Writes number, description, tsubli, sbcomp and sblist in that order. sbtrdd reads them back in
// the same order, so the two must be changed together.
void sbtwrd(std::int32_t unit, std::int32_t number, std::string_view desc, std::int32_t numcvc,
            std::span<const std::int32_t> sbcomp, std::int32_t tsubli,
            std::span<const std::int32_t> sblist, std::string& errmes) {
  std::int32_t mmrlr = 0;
  ovbnf1("mmrlr", mmrlr, errmes);
  if (failed(errmes)) return peret("PNUIST");
  // Each record built here starts with four blanks, so its data begins at offset 4. The number
  // record is 4 + 4 = 8 bytes long, the size sbtrdd asks for.
  std::vector<std::uint8_t> b(4, ' ');
  put_int(b, number);
  if (!write_rec(unit, b, errmes)) return peretm("PNUIST", errmes);
  b.assign(4, ' ');
  const std::string d = pad(desc, kDesc);
  b.insert(b.end(), d.begin(), d.end());
  if (!write_rec(unit, b, errmes)) return peretm("PNUIST", errmes);
  b.assign(4, ' ');
  put_int(b, tsubli);
  if (!write_rec(unit, b, errmes)) return peretm("PNUIST", errmes);
  wr1i1b(unit, static_cast<std::int32_t>(sbcomp.size()), sbcomp, 1, numcvc, mmrlr, "    ", errmes);
  if (!failed(errmes))
    wr1i1b(unit, static_cast<std::int32_t>(sblist.size()), sblist, 1, tsubli, mmrlr, "    ", errmes);
  if (failed(errmes)) return peret("PNUIST");
}

// Reads the next definition on the unit and does not search for one: the unit must already stand
// at the start of definition number. On failure the outputs may be partly filled.
void sbtrdd(std::int32_t unit, std::int32_t number, std::string& desc, std::int32_t numcvc,
            std::span<std::int32_t> sbcomp, std::int32_t& tsubli, std::span<std::int32_t> sblist,
            std::string& errmes) {
  std::vector<std::uint8_t> b;
  if (!read_rec(unit, b, 8, errmes)) return peretm("KGPRS", errmes);
  // Catches a unit standing at another definition before its contents are taken for this one.
  tsteqi(int_at(b, 4), number, "E 2 310", errmes);
  if (failed(errmes)) return peret("KGPRS");
  if (!read_rec(unit, b, 4 + kDesc, errmes)) return peretm("KGPRS", errmes);
  desc.assign(reinterpret_cast<const char*>(b.data()) + 4, kDesc);
  if (!read_rec(unit, b, 8, errmes)) return peretm("KGPRS", errmes);
  tsubli = int_at(b, 4);
  std::int32_t n = 0;
  std::string lead(4, ' ');
  rd1i1b(unit, static_cast<std::int32_t>(sbcomp.size()), sbcomp, 1, n, "    ", lead, errmes);
  if (failed(errmes)) return peret("KGPRS");
  tsteqi(n, numcvc, "E 2 460", errmes);
  if (failed(errmes)) return peret("KGPRS");
  rd1i1b(unit, static_cast<std::int32_t>(sblist.size()), sblist, 1, n, "    ", lead, errmes);
  if (failed(errmes)) return peret("KGPRS");
  // The list length is on the file twice, in its own record and with the array, and the two must
  // agree.
  tsteqi(n, tsubli, "E 2 470", errmes);
  if (failed(errmes)) return peret("KGPRS");
}

// Definitions are numbered from 1 in the order written, and nsub ends as their count. With three
// statements, approx 'f' gives the approximate run number 1 and the statements 2 to 4; 'l' gives
// the statements 1 to 3 and the run number 4.
void pnuist(std::string_view caller, std::int32_t cmfile, std::int32_t& sbtopen, std::int32_t unit,
            std::string_view slnname, std::int32_t& nsub, std::int32_t numcvc, std::span<const std::int32_t> cvcncp,
            std::int32_t mmlist, std::span<const std::int32_t> shcomp, std::int32_t tshlst,
            std::span<const std::int32_t> shlst, char approx, const SubtotalParser& parse,
            std::string& errmes) {
  if (caller != "kg" && caller != "pn")
    return raise_internal("PNUIST", "E-Unexpected CALLER", errmes);
  nsub = 0;
  std::int64_t tcol64 = 0;
  for (std::int32_t v = 0; v < numcvc; ++v) tcol64 += cvcncp[static_cast<std::size_t>(v)];
  const auto tcol = static_cast<std::int32_t>(tcol64);
  // The approximate run's subtotal takes all shocked components, so shcomp and shlst are written
  // unchanged as its definition. Callers must test errmes afterwards, since the lambda returns
  // nothing.
  auto approximate = [&]() {
    ++nsub;
    sbtwrd(unit, nsub, "Cumulative solution from approximate run", numcvc, shcomp, tshlst, shlst,
           errmes);
    if (failed(errmes)) return;
    ovto2(R"(\n SUBTOTAL NUMBER %i will be the cumulative\n%t.\n)", R"(\x)",
          "    solution from the approximate run", " ", nsub, 0, errmes);
    if (failed(errmes)) peret("PNUIST");
  };
  // The opening of the file, the writing of each definition and the approximate run's subtotal
  // name this routine in the traceback themselves.
  std::int32_t st = 0;
  // st stays 0 without a Command file, so then only the approximate run can give a definition.
  if (cmfile != 0) {
    cmgnck("subtotal", st, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm,
           errmes);
    if (failed(errmes)) return peret("PNUIST");
  }
  if ((st != 0 || approx != ' ') && sbtopen == 0) {
    open_sbt(unit, slnname, errmes);
    if (failed(errmes)) return;
    sbtopen = 1;
  }
  if (approx == 'f') {
    approximate();
    if (failed(errmes)) return;
  }
  if (st != 0) {
    for (;;) {
      ++nsub;
      ovto1(R"(\n SHOCKED VARIABLES DEFINING SUBTOTAL NUMBER %i \n)", " ", nsub, errmes);
      if (failed(errmes)) return peret("PNUIST");
      std::vector<std::int32_t> sbcomp, sblist;
      std::int32_t tsubli = 0, nchosen = 0;
      std::string desc;
      // Calling an empty std::function would throw, so a missing parser is turned into an ordinary
      // errmes failure first.
      if (!parse) return raise_internal("PNUIST", "E-Hook subtotal_parse not installed", errmes);
      parse(st, sbcomp, tsubli, sblist, desc, nchosen, errmes);
      if (failed(errmes)) return peret("PNUIST");
      // This tests what the statement chose, before the components without a shock are dropped
      // below.
      if (nchosen == 0) {
        ovto(" No exogenous components chosen to be summed over.", errmes);
        if (failed(errmes)) return peret("PNUIST");
        return raise_error("PNUIST", "E-Nothing summed over", errmes);
      }
      // Only the chosen components that are shocked stay in the definition.
      std::string shocked(static_cast<std::size_t>(std::max(tcol, 1)), 'n'),
          chosen(static_cast<std::size_t>(std::max(tcol, 1)), 'n');
      // Both lists are spread into one letter per component in the flat numbering, so they can be
      // compared position by position.
      ssltc('y', 'n', shcomp, shlst, cvcncp, tcol, numcvc, mmlist,
            static_cast<std::int32_t>(shocked.size()), 1, shocked, errmes);
      if (!failed(errmes))
        ssltc('y', 'n', sbcomp, sblist, cvcncp, tcol, numcvc, mmlist,
              static_cast<std::int32_t>(chosen.size()), 1, chosen, errmes);
      if (failed(errmes)) return peret("PNUIST");
      std::int64_t walked = 0;
      for (std::int32_t v = 1; v <= numcvc; ++v) {
        for (std::int32_t k = 1; k <= cvcncp[static_cast<std::size_t>(v - 1)]; ++k) {
          // walked is the number of components of the earlier variables. With cvcncp 3 and 2,
          // component 1 of variable 2 is at 3 + 1 - 1 = 3, the fourth letter.
          char& c = chosen[static_cast<std::size_t>(walked + k - 1)];
          if (c == 'y' && shocked[static_cast<std::size_t>(walked + k - 1)] != 'y') {
            c = 'n';
            // The count must fall with each letter cleared, or sbcomp would no longer agree with
            // the letters handed to ssctl.
            --sbcomp[static_cast<std::size_t>(v - 1)];
          }
        }
        walked += cvcncp[static_cast<std::size_t>(v - 1)];
      }
      if (walked != tcol) return raise_internal("PNUIST", "E-KPOS,NCOL problem", errmes);
      // The parser's list may still hold dropped components, so it is discarded and ssctl builds a
      // new one, with tsubli, from the letters that remain.
      sblist.assign(static_cast<std::size_t>(std::max(mmlist, 1)), 0);
      ssctl('y', static_cast<std::int32_t>(chosen.size()), 1, chosen, numcvc, cvcncp, numcvc, 0,
            sbcomp, mmlist, "MMLIST", 0, sblist, tsubli, errmes);
      if (failed(errmes)) return peret("PNUIST");
      sbtwrd(unit, nsub, desc, numcvc, sbcomp, tsubli, sblist, errmes);
      if (failed(errmes)) return;
      // Starts from the current st to find the following statement; 0 means there are no more and
      // ends the loop.
      cmgnck("subtotal", st, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen,
             ovcm::ncm, errmes);
      if (failed(errmes)) return peret("PNUIST");
      if (st == 0) break;
    }
  }
  if (approx == 'l') {
    approximate();
    if (failed(errmes)) return;
  }
}
