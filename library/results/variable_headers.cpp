/*
 * Writes and reads variable tables and the model identification in one of two layouts, picked by a
 * two-character type: named header arrays, or a header record followed by data records. kgwcva
 * cuts a full variable table down to one kind, packs the argument lists together and passes the
 * result to wrvcal and, for kind "b", to wrvcst. rdvars and rmodel read back what wrvars and
 * wmodel write, so each pair must keep the same order and widths. errmes is the shared status: it
 * is tested between steps, and a failure ends the routine.
 */
#include "results/variable_headers.h"

#include <algorithm>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "results/header_records.h"
#include "results/set_headers.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/unit_table.h"

namespace {

// Padding first and cutting second gives exactly 70 characters for shorter and longer text alike.
std::string long70(std::string_view s) { return pad(s, 70).substr(0, 70); }

// The suffix of the long names for a kind; false for a kind that is not known.
bool kind_suffix(std::string_view kind, std::string& suffix) {
  const std::string k = trim(kind);
  // Each accepted kind gives 32 characters, all blank for "?". An unknown kind leaves suffix
  // untouched, and the callers turn the false into an internal error.
  if (k == "c") suffix = pad("(condensed only)", 32);
  else if (k == "b") suffix = pad("(condensed+backsolved)", 32);
  else if (k == "?") suffix = std::string(32, ' ');
  else return false;
  return true;
}

std::string wt2(std::string_view w) { return pad(w, 2).substr(0, 2); }

// Copies the first n elements, each at exactly w characters. v[i] is read without a check, so
// callers compare n with the size of v beforehand; n of zero gives an empty result.
std::vector<std::string> padded(std::span<const std::string> v, std::int32_t n, std::size_t w) {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(std::max(n, 0)));
  for (std::int32_t i = 0; i < n; ++i) out.push_back(pad(v[i], w).substr(0, w));
  return out;
}

// The write type from the argument, or from the file when it is not given.
void take_wtype(std::string_view me, std::int32_t iunit, bool wtgiven, std::string_view wtype,
                std::string& wt, std::string& errmes) {
  wt = wt2(wtype);
  if (wtgiven) return;
  ovflwt("rd", iunit, wt, errmes);
  // The failure is passed to peret here under the reader's name, which is why the readers just
  // return after this call.
  if (failed(errmes)) peret(me, errmes);
}

}  // namespace

// Writes argument counts, argument lists and labels of n variables. The lists lie back to back in
// args, so nind alone tells where each one starts: counts 2, 0, 1 give args[0] and args[1] to the
// first variable and args[2] to the third.
void wrvcal(std::int32_t iunit, std::string_view wtype, std::string_view kind, std::int32_t n,
            std::span<const std::int32_t> nind, std::int32_t dimarg,
            std::span<const std::int32_t> args, std::span<const std::string> labels,
            std::string& errmes) {
  constexpr std::string_view me = "WRVCAL";
  const std::string wt = wt2(wtype);
  std::int32_t mmrlch = 0, mmrli = 0;
  // Supplies the block lengths for character and integer records. A type that passes this call and
  // is not "ha" is written in the record form below.
  wtblocks(me, wt, mmrlch, mmrli, errmes);
  if (failed(errmes)) return;
  std::string suffix;
  if (!kind_suffix(kind, suffix)) return raise_internal(me, "E-Unexpected WhichVar:" + std::string(kind), errmes);
  // The casts turn a negative n into a huge number, so it is refused here as well.
  if (nind.size() < static_cast<std::size_t>(n) || labels.size() < static_cast<std::size_t>(n))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  // Summed in 64 bits and clamped only for the comparison, so that a huge total cannot wrap round
  // to a small or negative number and pass the test.
  std::int64_t total = 0;
  for (std::int32_t i = 0; i < n; ++i) total += nind[i];
  tstlei(static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX)), dimarg, "E 1 110", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // dimarg is only the dimension the caller states; the span itself must also hold the total,
  // because that many elements are written from it.
  if (args.size() < static_cast<std::size_t>(total))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  const auto t = static_cast<std::int32_t>(total);
  const std::vector<std::string> lb = padded(labels, n, 80);
  if (wt == "ha") {
    // The leading text has 43 characters, so with the 32 of the suffix it makes 75. The five that
    // long70 drops are blanks, since the longest suffix has 22 visible characters.
    putiv(iunit, "VCNA", nind, n, 1, n, 1, long70("VCNIND - number of arguments for variables " + suffix), errmes);
    // With no arguments the dimension is still passed as at least 1, while t stays 0.
    if (!failed(errmes))
      putiv(iunit, "VCAR", args, std::max(dimarg, 1), 1, t, 1, long70("VCSTN - arguments for variables " + suffix), errmes);
    if (!failed(errmes))
      putcv(iunit, "VCLB", StrArrayIn{lb, 80}, n, 1, n, 80,
            long70("VCLB - labelling information for variables " + suffix), errmes);
  } else {
    // Each header record must be followed directly by its own block, and errmes is tested before
    // each step so that nothing more is written after a failure.
    put4bhead(iunit, "VCNA", errmes);
    if (!failed(errmes)) wr1i1b(iunit, n, nind, 1, n, mmrli, ovresults::kLead, errmes);
    if (!failed(errmes)) put4bhead(iunit, "VCAR", errmes);
    if (!failed(errmes)) wr1i1b(iunit, std::max(dimarg, 1), args, 1, t, mmrli, ovresults::kLead, errmes);
    if (!failed(errmes)) put4bhead(iunit, "VCLB", errmes);
    if (!failed(errmes)) wr1c1b(iunit, n, StrArrayIn{lb, 80}, 1, n, mmrlch, ovresults::kLead, errmes);
  }
  if (failed(errmes)) return peret(me, errmes);
}

// Writes one status character per variable. kgwcva calls this after wrvcal with the same
// selection, so element i belongs to the same variable as count i and label i there.
void wrvcst(std::int32_t iunit, std::string_view wtype, std::int32_t n,
            std::span<const std::string> stat, std::string& errmes) {
  constexpr std::string_view me = "WRVCST";
  const std::string wt = wt2(wtype);
  std::int32_t mmrlch = 0, mmrli = 0;
  wtblocks(me, wt, mmrlch, mmrli, errmes);
  if (failed(errmes)) return;
  if (stat.size() < static_cast<std::size_t>(n)) return raise_internal(me, "E-Array smaller than its dimension", errmes);
  const std::vector<std::string> st = padded(stat, n, 1);
  if (wt == "ha") {
    putcv(iunit, "VCST", StrArrayIn{st, 1}, n, 1, n, 1,
          long70("VCSTAT(NUMBVC) c=condensed b=backsolved [condensed+backsolve var only]"), errmes);
  } else {
    put4bhead(iunit, "VCST", errmes);
    if (!failed(errmes)) wr1c1b(iunit, n, StrArrayIn{st, 1}, 1, n, mmrlch, ovresults::kLead, errmes);
  }
  if (failed(errmes)) return peret(me, errmes);
}

void wrvars(std::int32_t iunit, std::string_view wtype, std::string_view kind, std::int32_t dim,
            std::int32_t n, std::span<const std::string> names, std::span<const std::int32_t> ncp,
            std::string& errmes) {
  constexpr std::string_view me = "WRVARS";
  const std::string wt = wt2(wtype);
  std::int32_t mmrlch = 0, mmrli = 0;
  wtblocks(me, wt, mmrlch, mmrli, errmes);
  if (failed(errmes)) return;
  std::string suffix;
  if (!kind_suffix(kind, suffix)) return raise_internal(me, "E-Unexpected WhichVar:" + std::string(kind), errmes);
  if (names.size() < static_cast<std::size_t>(n) || ncp.size() < static_cast<std::size_t>(n))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  const std::vector<std::string> nm = padded(names, n, 15);
  if (wt == "ha") {
    putcv(iunit, "VARS", StrArrayIn{nm, 15}, n, 1, n, 15, long70("Names of the variables " + suffix), errmes);
    if (!failed(errmes))
      putiv(iunit, "VNCP", ncp, std::max(dim, n), 1, n, 1,
            long70("Number of components of variables at header VARS"), errmes);
  } else {
    // Here names and component counts share the single header "VARS", while the header-array form
    // gives the counts their own, "VNCP". rdvars depends on this difference and on names coming
    // first.
    put4bhead(iunit, "VARS", errmes);
    if (!failed(errmes)) wr1c1b(iunit, n, StrArrayIn{nm, 15}, 1, n, mmrlch, ovresults::kLead, errmes);
    if (!failed(errmes)) wr1i1b(iunit, std::max(dim, n), ncp, 1, n, mmrli, ovresults::kLead, errmes);
  }
  if (failed(errmes)) return peret(me, errmes);
}

void wrvctp(std::int32_t iunit, std::string_view wtype, std::string_view kind, std::int32_t n,
            std::span<const std::string> types, std::string& errmes) {
  constexpr std::string_view me = "WRVCTP";
  const std::string wt = wt2(wtype);
  std::int32_t mmrlch = 0, mmrli = 0;
  wtblocks(me, wt, mmrlch, mmrli, errmes);
  if (failed(errmes)) return;
  // The long name is chosen before the layouts part, so an unknown kind is refused in the record
  // form too, although only "ha" uses the text.
  const std::string k = trim(kind);
  std::string ln;
  if (k == "c") ln = "CVCTP(NUMCVC) p=%-change, c=change [condensed var only]";
  else if (k == "b") ln = "BVCTP(NUMBVC) p=%-change, c=change [condensed+backsolved var only]";
  else if (k == "?") ln = "VCTP(NUMVC) p=%-change, c=change";
  else return raise_internal(me, "E-Unexpected WhichVar:" + std::string(kind), errmes);
  if (types.size() < static_cast<std::size_t>(n)) return raise_internal(me, "E-Array smaller than its dimension", errmes);
  const std::vector<std::string> tp = padded(types, n, 1);
  if (wt == "ha") {
    // The current setting is saved in eha and switched off just for the putcv call.
    std::string eha(5, ' ');
    oveha(eha, errmes);
    if (!failed(errmes)) ovseha("off", errmes);
    if (!failed(errmes)) putcv(iunit, "VCTP", StrArrayIn{tp, 1}, n, 1, n, 1, long70(ln), errmes);
    // The saved setting is put back even when the write failed. It needs a status string of its
    // own, so that the error already in errmes is kept for the test below.
    std::string e2;
    ovseha(trim(eha), e2);
    if (failed(errmes)) return peret(me, errmes);
  } else {
    put4bhead(iunit, "VCTP", errmes);
    if (!failed(errmes)) wr1c1b(iunit, n, StrArrayIn{tp, 1}, 1, n, mmrlch, ovresults::kLead, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}

// Header arrays hold the identification as three strings of 60 characters, with the version as
// decimal digits. The record form holds it in one record, with the version as a 32-bit integer and
// the texts at the lengths passed in.
void wmodel(std::int32_t iunit, std::string_view wtype, std::string_view model,
            std::int32_t vers, std::string_view modid, std::string& errmes) {
  constexpr std::string_view me = "WMODEL";
  const std::string wt = wt2(wtype);
  if (wt == "ha") {
    std::string digits;
    std::int32_t count = 0;
    ovpitc(vers, digits, count, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // Only the count characters reported by ovpitc are used, so version 12 becomes "12" followed
    // by 58 blanks.
    std::vector<std::string> v = {pad(model, 60).substr(0, 60), pad(digits.substr(0, static_cast<std::size_t>(count)), 60),
                                  pad(modid, 60).substr(0, 60)};
    putcv(iunit, "MODL", StrArrayIn{v, 60}, 3, 1, 3, 60,
          long70("Model name, version number and model identifier"), errmes);
    if (failed(errmes)) return peret(me, errmes);
  } else if (wt == "4b") {
    put4bhead(iunit, "MODL", errmes);
    if (failed(errmes)) return peret(me, errmes);
    platform::RecordWriter w;
    w.put_text(ovresults::kLead);
    w.put_text(model);
    w.put_i32(vers);
    w.put_text(modid);
    std::string iomsg;
    const int ios = platform::unit_write_record(iunit, w.bytes(), iomsg);
    if (ios != 0) {
      ovwerr(iunit, ios, iomsg, errmes);
      return peretm(me, errmes);
    }
  } else {
    return raise_internal(me, "E-Unexpected WriteType:" + wt, errmes);
  }
}

// Reads back what wmodel writes. Everything goes into local variables first, so model, vers and
// modid keep their old values if any step fails.
void rmodel(std::int32_t iunit, bool wtgiven, std::string_view wtype, std::string& model,
            std::int32_t& vers, std::string& modid, std::string& errmes) {
  constexpr std::string_view me = "RMODEL";
  // The entry lengths are taken before anything is assigned, because they are the field widths
  // used to split the record. In the record form they must match the lengths given to wmodel, or
  // the version is looked for at the wrong place.
  const std::size_t lm = model.empty() ? 8 : model.size();
  const std::size_t li = modid.empty() ? 60 : modid.size();
  std::string wt;
  take_wtype(me, iunit, wtgiven, wtype, wt, errmes);
  if (failed(errmes)) return;
  if (wt == "ha") {
    std::vector<std::string> v(3, std::string(60, ' '));
    std::string ln(70, ' ');
    getcvc(iunit, "MODL", StrArrayOut{v, 60}, 3, 1, 3, 60, ln, errmes);
    if (failed(errmes)) return peret(me, errmes);
    bool isint = false;
    std::int32_t value = 0;
    ovctai(trim(v[1]), isint, value, errmes);
    // A failed conversion and a text that is not an integer end in the same damaged-file error;
    // errmes is cleared first so that this error starts from an empty status.
    if (failed(errmes) || !isint) {
      errmes.clear();
      return ovuserfiles::damaged(me, iunit, "E-Problem getting model version number", errmes);
    }
    model = pad(v[0], lm).substr(0, lm);
    modid = pad(v[2], li).substr(0, li);
    vers = value;
  } else if (wt == "4b") {
    std::string buf(4, ' ');
    posfil(iunit, "MODL", buf, errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::vector<std::uint8_t> rec;
    std::string iomsg;
    int ios = platform::unit_read_record(iunit, rec, iomsg);
    if (ios == platform::iostat_eof) {
      oveofe(iunit, errmes);
      return peretm(me, errmes);
    }
    platform::RecordReader rd(rec);
    std::string lead, nm, id;
    std::int32_t vv = 0;
    // The fields must be taken in the order wmodel puts them. ios links the steps: once the read
    // or one field fails, the rest are skipped and the single test below reports it.
    if (ios == 0) ios = rd.get_text(lead, 4);
    if (ios == 0) ios = rd.get_text(nm, lm);
    if (ios == 0) ios = rd.get_i32(vv);
    if (ios == 0) ios = rd.get_text(id, li);
    if (ios != 0) {
      ovrerr(iunit, ios, iomsg, errmes);
      return peretm(me, errmes);
    }
    model = nm;
    vers = vv;
    modid = id;
  } else {
    return raise_internal(me, "E-Unexpected ReadType:" + wt, errmes);
  }
}

void tmodel(std::int32_t iunit, std::string_view model, std::int32_t vers,
            std::string_view modid, std::string& errmes) {
  constexpr std::string_view me = "TMODEL";
  tstlei(0, iunit, "E 1 110", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Unit 0 selects output kind 't', and other units select 'f'.
  const char kind = iunit == 0 ? 't' : 'f';
  ovtog(kind, iunit, R"(\n THE UNDERLYING MODEL IS '%t'.)", R"(\n  VERSION NUMBER IS %i)",
        R"(\n   IDENTIFIER IS \b'%t')", trim(model), trim(modid), " ", vers, 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// Reads names and component counts and finds the largest count. n and maxncp are set to zero
// first, so an early failure leaves no values from an earlier call.
void rdvars(std::int32_t iunit, bool wtgiven, std::string_view wtype, std::int32_t dim,
            std::string_view dimname, std::int32_t& maxncp, std::int32_t& n,
            std::span<std::string> names, std::span<std::int32_t> ncp, std::string& errmes) {
  constexpr std::string_view me = "RDVARS";
  n = 0;
  maxncp = 0;
  if (names.size() < static_cast<std::size_t>(std::max(dim, 0)) || ncp.size() < static_cast<std::size_t>(std::max(dim, 0)))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  std::string wt;
  take_wtype(me, iunit, wtgiven, wtype, wt, errmes);
  if (failed(errmes)) return;
  if (wt == "ha") {
    std::string ln(70, ' ');
    std::int32_t l = 0;
    getcvn(iunit, "VARS", StrArrayOut{names, 15}, dim, 1, n, l, ln, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // l is the string length found in the file; it must equal the width of 15 with which names is
    // described.
    if (l != 15) return raise_internal(me, "E-NCRead/LLVC problem", errmes);
    // The count n comes from the names just read, so "VARS" has to be read before "VNCP".
    getimc(iunit, "VNCP", ncp, dim, 1, n, 1, ln, errmes);
    if (failed(errmes)) return peret(me, errmes);
  } else if (wt == "4b") {
    std::string buf(4, ' '), leadbuf(4, ' ');
    posfil(iunit, "VARS", buf, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // Each block brings its own count, and the two must agree: with 10 names and 9 counts the
    // tenth variable would have no component count.
    std::int32_t n2 = 0;
    r1c1bd(iunit, dim, dimname, StrArrayOut{names, 15}, 1, n, ovresults::kLead, leadbuf, errmes);
    if (!failed(errmes)) r1i1bd(iunit, dim, dimname, ncp, 1, n2, ovresults::kLead, leadbuf, errmes);
    if (!failed(errmes)) tsteqi(n, n2, "E 2 110", errmes);
    if (failed(errmes)) return peret(me, errmes);
  } else {
    return raise_internal(me, "E-Unexpected ReadType:" + wt, errmes);
  }
  // The maximum starts from the first element, not from zero; with no variables it stays 0.
  for (std::int32_t i = 0; i < n; ++i) maxncp = i == 0 ? ncp[0] : std::max(maxncp, ncp[i]);
}

void kgwcva(std::string_view kind, std::int32_t iunit, std::string_view wtype, std::int32_t numvc,
            std::span<const std::string> vcstat, std::span<const std::int32_t> vcnind,
            std::int32_t dvcstn, std::span<const std::int32_t> vcstn,
            std::span<const std::string> vclb, bool renumber, std::int32_t mmnst,
            std::int32_t numst, std::span<const std::string> straveraz, std::string& errmes) {
  constexpr std::string_view me = "KGWCVA";
  const std::string k = trim(kind);
  // The kind "?" that wrvcal accepts is refused here, because the selection below has no rule for
  // it.
  if (k != "c" && k != "b") return raise_internal(me, "E-Unexpected ACTION", errmes);
  if (vcstat.size() < static_cast<std::size_t>(numvc) || vcnind.size() < static_cast<std::size_t>(numvc) ||
      vclb.size() < static_cast<std::size_t>(numvc))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  // Kind "b" is the wider choice and takes both 'c' and 'b'. An empty status counts as a blank and
  // is not selected.
  auto selected = [&](std::int32_t i) {
    const char s = vcstat[i].empty() ? ' ' : vcstat[i][0];
    return s == 'c' || (k == "b" && s == 'b');
  };
  // The first pass only counts. With counts 2, 1, 3 and the second variable not selected, all is
  // 6, nsel is 2 and nargs is 5.
  std::int32_t nsel = 0;
  std::int64_t nargs = 0, all = 0;
  for (std::int32_t i = 0; i < numvc; ++i) {
    all += vcnind[i];
    if (selected(i)) {
      ++nsel;
      nargs += vcnind[i];
    }
  }
  // The lists of all variables must fit, not just the selected ones, because the copy below also
  // steps over those it skips.
  if (all > dvcstn || vcstn.size() < static_cast<std::size_t>(all))
    return raise_internal(me, "E-Count problem", errmes);
  std::vector<std::int32_t> nind, args;
  std::vector<std::string> labels, stat;
  try {
    nind.reserve(static_cast<std::size_t>(nsel));
    args.reserve(static_cast<std::size_t>(std::max<std::int64_t>(nargs, 1)));
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(me, errmes);
  }
  // The offset must advance for skipped variables too. In the example above it takes the values 0,
  // 2, 3, and elements 0, 1, 3, 4, 5 are copied.
  std::int64_t at = 0;
  for (std::int32_t i = 0; i < numvc; ++i) {
    if (selected(i)) {
      nind.push_back(vcnind[i]);
      for (std::int32_t j = 0; j < vcnind[i]; ++j) args.push_back(vcstn[at + j]);
      labels.push_back(pad(vclb[i], 80).substr(0, 80));
      stat.push_back(pad(vcstat[i], 1).substr(0, 1));
    }
    at += vcnind[i];
  }
  // A negative count of a selected variable ends here: it lowers nargs in the first pass but
  // copies nothing in the second.
  if (static_cast<std::int32_t>(nind.size()) != nsel || static_cast<std::int64_t>(args.size()) != nargs)
    return raise_internal(me, "E-Count problem", errmes);
  if (renumber) {
    std::vector<std::int32_t> ord(static_cast<std::size_t>(std::max(numst, 1)), 0);
    kgords(mmnst, numst, straveraz, ord, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // Set numbers count from 1, so set 3 takes its new number from ord[2]. Values outside 1 to
    // numst stay as they are.
    for (auto& a : args)
      if (a >= 1 && a <= numst) a = ord[a - 1];
  }
  if (nsel == 0) return raise_internal(me, "E-Unexpected TempNUMVC", errmes);
  // Gives wrvcal a dimension of 1 when no selected variable has arguments. The dummy is not taken
  // for an argument, since wrvcal gets its total from nind.
  if (args.empty()) args.push_back(0);
  wrvcal(iunit, wtype, k, nsel, nind, static_cast<std::int32_t>(args.size()), args, labels, errmes);
  // For "c" each selected status is 'c', so the status array is only written for "b", where the
  // two sorts are mixed.
  if (!failed(errmes) && k == "b") wrvcst(iunit, wtype, nsel, stat, errmes);
  if (failed(errmes)) return peret(me, errmes);
}
