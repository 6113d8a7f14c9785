/*
 * Carries out a batch of READ, WRITE and DISPLAY actions described one after another in a record
 * file. For each, read_records fills an Action, kgactionruns says whether it runs in this pass,
 * and kgscrs then picks and opens its file, works out the part of the array concerned and moves
 * the values. Many of the transfers go through the shared pools RCMEM and ICMEM, which hold the
 * full array while a part is gathered or placed. The records of a skipped action must still be
 * read, because the next action begins where they end. Errors travel in errmes, and the first one
 * ends the batch.
 */
#include "statements/action_records.h"

#include <algorithm>
#include <new>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "statements/action_pass_rules.h"
#include "cmdfile/end_of_run.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "statements/array_sections.h"
#include "statements/display_file.h"
#include "statements/file_opening.h"
#include "statements/read_actions.h"
#include "statements/set_writing.h"
#include "statements/text_headings.h"
#include "text/int_char_arrays.h"
#include "text/real_arrays.h"
#include "text/set_mappings.h"
#include "statements/write_values.h"
#include "tables/aux_records.h"
#include "tables/coefficient_tables.h"
#include "tables/model_storage.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/statement_tables.h"
#include "tables/storage_copies.h"
#include "tables/variable_tables.h"
#include "utilities/components.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/strings.h"

namespace {

constexpr std::string_view me = "KGSCRS";
constexpr std::string_view blank_marker = " % Blank long name %";

// Everything one action's records say.
struct Action {
  axsrec::KindRecord kind;
  // Set for records of kind "wm", whose kind is then rewritten to "wr"; from there on this flag
  // tells a mapping write from an ordinary one.
  bool mapping = false;
  axsrec::MappingRecord map;
  axsrec::ActionRecord rec;
  // A positive entry fixes that argument at one element, counted from 1; 0 leaves the argument
  // running over its set.
  std::array<std::int32_t, axsrec::max_args> ieint{};
  // Both are 0 beyond the last argument. The size of an nssmap entry says how many items of maps
  // belong to that argument, and its sign how pool_positions treats them.
  Sizes7 stsets{}, nssmap{};
  // Total number of entries in maps over all arguments, checked in read_records against the counts
  // in nssmap.
  std::int32_t m = 0;
  std::vector<std::int32_t> maps;  // subset numbers, the entries of argument 1 first
  std::string longname = std::string(70, ' ');
  // True when the record's long name is blank without the marker, so that a header-array write
  // composes a name of its own.
  bool wantdefault = false;
};

// Reads the records of one action; the file is left at the next action's first record.
void read_records(std::int32_t axsun, Action& x, bool& iswr, std::int32_t& wrstatement,
                  std::string& errmes) {
  // The kind comes first because it decides which records follow: a mapping record for "wm", a
  // long name for writes, and element or subset records according to ACTP.
  axsrec::read_kind(axsun, x.kind, errmes);
  if (failed(errmes)) return peretm(me, errmes);
  iswr = false;
  if (x.kind.kind == "wm") {
    axsrec::read_mapping(axsun, x.map, errmes);
    if (failed(errmes)) return peretm(me, errmes);
    x.mapping = true;
    x.kind.kind = "wr";
  }
  const std::string& k = x.kind.kind;
  if (k == "wr") {
    iswr = true;
    // The caller's statement number changes for writes alone, while iswr is reset for every
    // action, so after a READ it is false and the number is still that of the last write.
    wrstatement = x.kind.statement;
  } else if (k != "rd" && k != "ds") {
    return raise_internal(me, "E-Unexpected IGTYPE:" + k, errmes);
  }
  axsrec::read_action(axsun, k, x.rec, errmes);
  if (failed(errmes)) return peretm(me, errmes);
  auto& a = x.rec;
  if (a.csow) return raise_internal(me, "E-Expect CSOW false", errmes);
  // Debug option 204: trace the update-mode actions.
  if (a.updmod && kgdebg::DEBG(204) != 0) {
    // The trace has its own message string, so a failing debug line cannot be taken for a failure
    // of the action.
    std::string e;
    ovto1(R"(KGSCRS. UPDMOD. ACTP="%t")", std::string(1, a.actp), 0, e);
    ovtog('t', 0, R"(KGSCRS. UPDMOD. CVNAME="%t", HEADER="%t", FLNO=%i)", R"(\x)", R"(\x)", a.cvname,
          a.header, " ", a.flno, 0, 0.0f, 0.0f, e);
  }
  if (x.mapping) x.map.csno = a.csno;
  if (k == "wr") {
    axsrec::read_long_name(axsun, a.lnlen, x.longname, errmes);
    if (failed(errmes)) return peretm(me, errmes);
    x.longname = pad(x.longname, 70);
    // Two kinds of blank are kept apart. The marker asks for a name that really is blank and
    // leaves wantdefault false; an empty record sets it, and a default is composed later.
    if (trim(x.longname) == trim(blank_marker)) {
      x.longname = std::string(70, ' ');
    } else if (trim(x.longname).empty()) {
      x.wantdefault = true;
    }
  }
  for (std::int32_t i = 0; i < 7; ++i) x.stsets[i] = i < a.nargs ? a.sets[i] : 0;
  x.ieint.fill(0);
  // An action on the whole array has no further records, so the file already stands at the next
  // action; the other two forms each have one more group to read.
  if (a.actp == 's') return;
  if (a.actp == 'c') {
    axsrec::read_elements(axsun, a.nargs, x.ieint, errmes);
    if (failed(errmes)) return peretm(me, errmes);
    return;
  }
  if (a.actp != 'S') return raise_internal(me, "E-Unexpected ACTP", errmes);
  axsrec::SubsetArgRecord s;
  axsrec::read_subset_args(axsun, a.nargs, s, errmes);
  if (failed(errmes)) return peretm(me, errmes);
  // The limit must hold before the entries are used, because pool_positions lays them out in a
  // vector of exactly max_map_entries places.
  if (s.m > axsrec::max_map_entries) return raise_internal(me, "E-MXMPSK too small", errmes);
  // The sums in 64 bits: a damaged count must fail the test, not overflow it.
  std::int64_t total = 0, free = 0;
  for (std::int32_t i = 0; i < a.nargs; ++i) {
    // An argument fixed at one element cannot also carry subset-map entries, so a record with both
    // is rejected.
    if (s.ieint[i] > 0 && s.nssmap[i] != 0)
      return raise_internal(me, "E-IEINT,NSSMAP error", errmes);
    total += std::abs(std::int64_t{s.nssmap[i]});
    if (s.ieint[i] == 0) free += std::abs(std::int64_t{s.nssmap[i]});
  }
  // The sums are clamped, not cast, for the 32-bit comparison: a total of 3000000000 becomes
  // 2147483647 instead of wrapping to a number that might match by chance.
  auto shown = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  };
  // Both totals must equal the stored count. With two free arguments whose counts are 3 and -2,
  // total and free are both 5, so M must be 5 as well.
  tsteqi(shown(total), s.m, "E 1 123", errmes);
  if (failed(errmes)) return peretm(me, errmes);
  tsteqi(shown(free), s.m, "E 1 154", errmes);
  if (failed(errmes)) return peretm(me, errmes);
  x.ieint = s.ieint;
  // These sets replace the ones taken from the action record above: here an argument may run over
  // a subset, while a.sets keeps the sets that the full array is dimensioned by.
  for (std::int32_t i = 0; i < 7; ++i) {
    x.stsets[i] = i < a.nargs ? s.sets[i] : 0;
    x.nssmap[i] = i < a.nargs ? s.nssmap[i] : 0;
  }
  x.m = s.m;
  x.maps = s.maps;
}

std::string stelst_letters() {
  std::string s;
  // Each entry is padded to one character, so character k-1 of the result always belongs to set k,
  // even where the entry is blank.
  for (std::int64_t k = 1; k <= dvinc5::STELST.size(); ++k) s += pad(dvinc5::STELST(k), 1);
  return s;
}

// The long name a WRITE to a header-array file gets when its record holds none.
void default_long_name(const Action& x, std::string& lname, std::string& errmes) {
  using namespace dvinc1;
  using namespace dvinc5;
  const auto& a = x.rec;
  // Turns a number into its digits without surrounding blanks; the count is held at 0 or more so
  // that a negative one cannot become a huge length.
  auto digits = [&](std::int32_t v) {
    std::string c(12, ' ');
    std::int32_t n = 0;
    ovpitc(v, c, n, errmes);
    return c.substr(0, static_cast<std::size_t>(std::max(n, 0)));
  };
  if (x.mapping) {
    // Gives, for example, "Mapping M from S(4) to T(2)", with the set sizes in brackets, cut to
    // the 70 characters of a long name and padded if shorter.
    const std::string t = "Mapping " + trim(x.map.name) + " from " + trim(STNM(x.map.domain)) + "(" +
                          digits(SSZ(x.map.domain)) + ") to " + trim(STNM(x.map.codomain)) + "(" +
                          digits(SSZ(x.map.codomain)) + ")";
    lname = pad(t.substr(0, std::min<std::size_t>(t.size(), 70)), 70);
    return;
  }
  if (a.nargs > 7) return raise_internal(me, "E - MMIND problem", errmes);
  std::string label;
  if (a.isvar) {
    label = pad(VCLB(a.csno), 80);
  } else {
    // The long name an earlier READ of the same arguments found on a header-array file.
    std::int32_t readk = 0;
    // Earlier statements are walked only to count the READs among them, since the RD tables are
    // indexed by read number and not by statement number.
    for (std::int32_t st = 1; st < x.kind.statement && st <= NUMIG; ++st) {
      if (trim(IGTP(st)) != "rd") continue;
      ++readk;
      if (readk > NUMRD) break;
      // A READ counts only if it used a valid header-array file, is marked "y" in RDINIT and
      // concerns the same coefficient.
      const std::int32_t f = RDFLN(readk);
      if (f < 1 || f > NUMFL || trim(FLFM(f)) != "h" || trim(RDINIT(readk)) != "y" ||
          RDCSN(readk) != a.csno)
        continue;
      bool same = true;
      for (std::int32_t i = 0; i < 7; ++i) {
        // The arguments are compared in the coding of RDARG: a fixed element is its negated number
        // and a running argument its set number. Element 4 gives -4, set 12 gives 12, and unused
        // places give 0.
        const std::int32_t code = i >= a.nargs ? 0 : x.ieint[i] > 0 ? -x.ieint[i] : x.stsets[i];
        same = same && RDARG(readk, i + 1) == code;
      }
      // A matching READ without a long name does not end the search; the first match that has one
      // supplies the name.
      if (same && !trim(RDLNM(readk)).empty()) {
        lname = pad(RDLNM(readk), 70);
        return;
      }
    }
    label = pad(CSLB(a.csno), 80);
  }
  // The label describes the whole array, so it is used alone only for a whole write; a part also
  // needs its arguments in the name.
  if (a.actp == 's' && !trim(label).empty()) {
    lname = label.substr(0, 70);
    return;
  }
  // The name is built as the coefficient name, then its arguments, then the label, so the cut at
  // 70 characters takes from the label first.
  std::string t = trim(a.cvname);
  if (a.nargs > 0) {
    Sizes7 sets{}, els{};
    for (std::int32_t i = 0; i < 7; ++i) sets[i] = x.stsets[i], els[i] = x.ieint[i];
    std::string sech(512, ' ');
    std::int32_t len = 0;
    ovses2(a.nargs, ":", sets, els, MMNST, NamesIn{STNM.span(), 12}, STELST.span(), ELAD.span(),
           dvinc3::MMEL, NamesIn{dvinc3::STEL.span(), 12}, sech, len, errmes);
    if (failed(errmes)) return peret(me, errmes);
    t += sech.substr(0, static_cast<std::size_t>(std::max(len, 0)));
  }
  if (!trim(label).empty()) t += " " + trim(label);
  lname = pad(t.substr(0, std::min<std::size_t>(t.size(), 70)), 70);
}

// The map list turned into positions in the subset-map pool, as the section movers take it.
std::vector<std::int32_t> pool_positions(const Action& x) {
  // The vector has its full fixed length, with zeros after the used entries, because the section
  // movers are called with max_map_entries as its size.
  std::vector<std::int32_t> v(axsrec::max_map_entries, 0);
  std::size_t at = 0;
  for (std::int32_t i = 0; i < 7; ++i) {
    const std::int32_t c = x.nssmap[i];
    // The position runs on from one argument to the next, as the entries are stored. With counts 2
    // and -1 on free arguments, the first two entries become their SSMPST value less 1 and the
    // third is copied as it is. The test against maps.size() stops a count from running past the
    // list.
    for (std::int32_t e = 0; e < std::abs(c) && at < x.maps.size(); ++e, ++at)
      v[at] = c > 0 && x.ieint[i] == 0 ? dvinc5::SSMPST(x.maps[at]) - 1 : x.maps[at];
  }
  return v;
}

// The rectangular part (starts s, extents n) of an array of sizes d, gathered into a vector
// or placed from it.
template <class T>
void move_part(bool gather, std::span<T> array, const Sizes7& d, const Sizes7& s, const Sizes7& n,
               std::span<T> vec) {
  std::size_t v = 0;
  Sizes7 i{};
  // The first factor is widened, so the whole product is formed in 64 bits. An extent of 0 makes
  // it 0 and nothing is moved.
  const std::int64_t total = std::int64_t{n[0]} * n[1] * n[2] * n[3] * n[4] * n[5] * n[6];
  for (std::int64_t c = 0; c < total; ++c, ++v) {
    // The offset is built with the first subscript varying fastest. For sizes 4 and 3, starts 2
    // and 1 and extents 2 and 3, the fourth value (c = 3) has i = 1,1, which gives (2-1+1) +
    // (1-1+1)*4 = 6.
    std::int64_t at = 0, stride = 1;
    for (int k = 0; k < 7; ++k) {
      at += (s[k] - 1 + i[k]) * stride;
      stride *= d[k];
    }
    if (gather) vec[v] = array[static_cast<std::size_t>(at)];
    else array[static_cast<std::size_t>(at)] = vec[v];
    // The subscripts advance like an odometer: the first one steps each time, and one that reaches
    // its extent returns to 0 and carries into the next. This keeps vec in the same
    // first-subscript-fastest order as the array.
    for (int k = 0; k < 7 && ++i[k] == n[k]; ++k) i[k] = 0;
  }
}

// A text READ keeps the order its values were read in ("r", "c" or "s") for its read number.
// False with errmes set (an internal error) for a number outside the table or another order.
bool note_text_order(std::string_view me, std::int32_t readno, std::string_view order,
                     std::string& errmes) {
  // The number is checked before it is used as an index, so that a damaged record cannot write
  // outside the table.
  if (readno < 1 || readno > dvinc1::MMNRD) {
    raise_internal(me, "E-READNO out of range", errmes);
    return false;
  }
  const std::string used = trim(order);
  if (used != "row" && used != "col" && used != "sso") {
    raise_internal(me, "E-Unexpected TXOO", errmes);
    return false;
  }
  // The three accepted orders differ in their first letter, so one character is enough to tell
  // them apart.
  dvinc1::RDTXOR(readno) = used.substr(0, 1);
  return true;
}

// The header under which terminal input of a READ is saved: its read number in four digits.
bool saved_input_header(std::string_view me, std::int32_t readno, std::string& h,
                        std::string& errmes) {
  std::string c(12, ' ');
  std::int32_t nd = 0;
  ovpitc(readno, c, nd, errmes);
  if (failed(errmes)) {
    peret(me, errmes);
    return false;
  }
  // Zeros fill the number up to four digits, so read 37 gives "0037"; a number with more than four
  // digits gets none. The replay in kgscrs builds its header in the same way, and the two must
  // agree or the saved values are not found.
  h = std::string(static_cast<std::size_t>(std::max(0, 4 - nd)), '0') +
      c.substr(0, static_cast<std::size_t>(nd));
  return true;
}

}  // namespace

// Handles count actions from axsun and returns at the first error, leaving the remaining records
// unread. The caller keeps lfnord, lfnowr and lffowr between calls, so a file left open by one
// batch can go on being used by the next. After the call, iswr and wrstatement describe the last
// record read, whether or not that action ran.
void kgscrs(std::string_view caller, std::int32_t count, bool firststep, std::int32_t /*unused4*/,
            bool dowr, bool laterstep, std::int32_t axsun, std::int32_t rdun, std::int32_t wrun,
            std::int32_t dspun, std::int32_t /*unused11*/, std::int32_t& lfnord,
            std::int32_t& lfnowr, std::string& lffowr, std::int32_t numfl, std::int32_t rdfsno,
            std::int32_t wrfsno, std::int32_t dspwidth, std::int32_t dsplength,
            std::int32_t dspdecimals, std::int32_t put7rarg, std::int32_t /*unused22*/,
            std::int32_t pass, std::int32_t npass, std::int32_t ksint, std::int32_t ksirnd,
            std::int32_t nsubint, std::int32_t /*unused28*/, bool wtalls, std::string_view tertxoo,
            bool ucshm, bool dspnewpage, bool dspallvalues, bool dsponedrow,
            std::int32_t& dsppageno, std::int32_t& dspused, std::int32_t textarg,
            bool keeplastupd, bool& iswr, std::int32_t& wrstatement, std::string& errmes) {
  using namespace dvinc1;
  using namespace dvinc5;
  if (ucshm) return raise_internal(me, "E-Expect UCSHM to be false", errmes);
  // The user's choices for header reads count only in the first subinterval of the first step;
  // later reads get "n" in all four places.
  const std::string choices = ksint == 1 && firststep ? pad(kgchel, 4).substr(0, 4) : "nnnn";
  const bool prelim = PRELIM() != 0, p1 = kgraveraz1_pass1() != 0, p2 = kgraveraz1_pass2() != 0,
             p3 = kgraveraz1_pass3() != 0;
  const bool postsim = p1 || p2 || p3;
  const bool echo = ECHO1 != 0;

  for (std::int32_t act = 1; act <= count; ++act) {
    // Headers are read from the ordinary READ unit unless the replay of terminal input below
    // switches to the unit where that input was saved.
    std::int32_t hunit = rdun;
    Action x;
    // Reading comes before every test that may skip the action, because the records have to be
    // passed over in any case.
    read_records(axsun, x, iswr, wrstatement, errmes);
    if (failed(errmes)) return;
    auto& a = x.rec;
    const std::string kind = x.kind.kind;
    const bool rd = kind == "rd", wr = kind == "wr", ds = kind == "ds";
    std::int32_t numss = NUMSS;
    // In the preliminary pass and the first post-simulation pass, only the "ss" statements that
    // stand before this action are counted; in other passes the full number applies.
    if (prelim || p1) {
      numss = 0;
      for (std::int32_t st = 1; st < x.kind.statement && st <= NUMIG; ++st)
        if (trim(IGTP(st)) == "ss") ++numss;
    }
    const bool skipraveraz = !postsim;
    bool isvar = a.isvar;
    std::int32_t csno = a.csno;
    // A DISPLAY marks a variable by a negative number, so the sign is moved into isvar before the
    // number serves as an index. For a WRITE a negative number means a set, and it is left alone.
    if (ds && csno < 0) isvar = true, csno = -csno;
    const std::int32_t nwflno = a.nwflno == 0 ? numfl + 1 : a.nwflno;
    // Whether the action runs in this pass.
    ActionPass ap{prelim, p1, p2, p3, firststep, dowr, pass, ksint, ksirnd};
    ActionFacts af;
    af.kind = kind;
    const std::int32_t st = x.kind.statement;
    // A statement number outside the table counts as switched on, so the lookup never goes past
    // its end.
    af.doig = st >= 1 && st <= DOIG.size() ? pad(DOIG(st), 1)[0] : 'y';
    af.prelim = a.prelim;
    af.updated = a.updated;
    af.updmod = a.updmod;
    // The table is consulted only for an update-mode write of a coefficient whose number is in
    // range; everything else counts as "n".
    af.csraveraz = a.updmod && !isvar && csno >= 1 && csno <= NUMCS ? pad(CSRAVERAZ(csno), 1)[0] : 'n';
    af.cstp = a.cstp;
    af.flno = a.flno;
    // The action's records are already behind the file position, so leaving here keeps the next
    // action aligned.
    if (!kgactionruns(ap, af)) continue;

    // The action's file.
    bool ha = false, terminal = false, replay = false;
    std::int32_t flno = a.flno, version = rd ? rdfsno : wrfsno;
    std::string header = a.header;
    if (!ds) {
      if (a.flform == 'h') {
        ha = true;
      } else if (a.updmod) {
        // Updated values have a file number of their own, one past the last user file. An update
        // write to a file that is not a header array must name exactly that number.
        if (nwflno != numfl + 1) return raise_internal(me, "E-Unexpected NWFLNO", errmes);
        ha = true;
        flno = numfl + 1;
      } else if (rd && laterstep) {
        // After the first step a READ is turned to the file of updated values, where its data
        // stands under the second header and not the one the user gave.
        ha = true;
        flno = nwflno;
        header = a.header2;
      } else {
        // File number -1 is the terminal, and so is a file whose name is blank. Both use unit 0
        // further down.
        terminal = flno == -1 || (flno >= 1 && trim(AFN(flno, 1)).empty());
        // Terminal input was already typed in the preliminary pass, where read_text saved it. In
        // the first pass and subinterval it is taken from rdti[0] as a header array, so the user
        // is not asked twice.
        if (rd && flno == -1 && pass == 1 && ksint == 1 && kgprei_pools_placed() != 0) {
          replay = true;
          ha = true;
          hunit = rdti[0];
          header = std::string(4, '0');
          std::string c(12, ' ');
          std::int32_t n = 0;
          ovpitc(a.readno, c, n, errmes);
          if (failed(errmes)) return peret(me, errmes);
          header = pad(std::string(static_cast<std::size_t>(std::max(0, 4 - n)), '0') +
                           c.substr(0, static_cast<std::size_t>(n)), 4);
          ovrew(hunit, errmes);
          if (failed(errmes)) return peret(me, errmes);
        }
      }
    }
    // Version 5 stands for version 2 only on the file of updated values (NUMFL+1); a header-array
    // data file takes the step's own version, the updated file itself after the last pass.
    if (wr && a.updmod && a.flform != 'h') version = wrfsno == 2 ? 5 : wrfsno;
    if (a.updmod && !wr) return raise_internal(me, "E-Expect wr or wm in UPDMOD", errmes);

    // A READ in a later step takes the updated values from memory.
    if (rd && !postsim && !prelim && !firststep) {
      if (echo) {
        std::string e;
        // The echo uses a message string of its own, so trouble in showing a line does not stop
        // the READ.
        ovto1("Reading '%t'", pad(a.cvname, 15).substr(0, 12), 0, e);
      }
      kgutca("kg", csno, true, x.stsets, Sizes7{x.ieint[0], x.ieint[1], x.ieint[2], x.ieint[3],
                                                  x.ieint[4], x.ieint[5], x.ieint[6]},
             skipraveraz, numss, errmes);
      if (failed(errmes)) return peret(me, errmes);
      continue;
    }

    // Writes left out.
    if (wr && !a.updmod) {
      const bool thestep = (firststep && ksirnd == 1) || p3;
      // Outside the one step meant for ordinary writes, a write to a file is left out unless
      // accurate results are wanted and not yet written. Writes to the terminal go on in either
      // case.
      if (!thestep) {
        if (flno != -1 && !terminal && !(kgcplog::accurate && !kgcplog::written)) continue;
      } else if (ha && kgcplog::approximate && !kgcplog::noaccurate) {
        // In the chosen step, header-array writes are passed over while approximate is set and
        // noaccurate is not; this is only expected when WTALLS is true.
        if (!wtalls) return raise_internal(me, "E-Expect WTALLS to be true", errmes);
        continue;
      }
    }
    // In the last subinterval of the last pass no later step needs the updated values, so they are
    // written only if the user wants to keep them.
    if (wr && a.updmod && a.prelim == 'n' && !keeplastupd && pass == npass && ksint == nsubint)
      continue;

    // The per-argument state.
    Sizes7 dsets{}, fsize{1, 1, 1, 1, 1, 1, 1}, start{1, 1, 1, 1, 1, 1, 1}, ext{1, 1, 1, 1, 1, 1, 1},
        elts{};
    std::int64_t total = 1;
    // Works out the rectangle the action touches. For declared sets of sizes 4 and 3 with the
    // second argument fixed at element 2, fsize is 4,3, start is 1,2, ext is 4,1 and total is 12.
    // The full sizes come from a.sets, and the extents of running arguments from stsets, which may
    // be subsets.
    for (std::int32_t i = 0; i < a.nargs; ++i) {
      dsets[i] = a.sets[i];
      if (SSZ(dsets[i]) < 0) return raise_internal(me, "E-Unexpected SSZ", errmes);
      fsize[i] = std::max(1, SSZ(dsets[i]));
      total *= SSZ(dsets[i]);
      elts[i] = x.ieint[i];
      if (elts[i] > 0) {
        start[i] = elts[i];
        ext[i] = 1;
      } else {
        ext[i] = SSZ(x.stsets[i]);
      }
    }
    // At least one value is counted even for an empty set, so the pools and the spans made from
    // this number are not empty.
    const std::int64_t nvals = std::max<std::int64_t>(total, 1);

    // Long names of header-array writes.
    std::string lname = x.longname;
    if (wr && ha && !a.updmod && x.wantdefault) {
      if (csno > 0 || a.cstp == 'r' || a.cstp == 'i') {
        default_long_name(x, lname, errmes);
        if (failed(errmes)) return;
      } else if (a.cstp == 's') {
        // The set number is stored negated in csno, so the sign is turned back before the set's
        // label is looked up.
        const std::string t = "Set " + trim(pad(a.cvname, 15).substr(0, 12)) + " " +
                              std::string(pad(STLB(-a.csno), 80));
        lname = pad(t.substr(0, 70), 70);
      }
    }
    if (wr && a.updmod) {
      // The update-mode write repeats its READ's long name; its number is checked first.
      if (a.readno < 1 || a.readno > MMNRD) return raise_internal(me, "E-READNO out of range", errmes);
      lname = pad(RDLNM(a.readno), 70);
      // A READ that found no long name leaves the table entry blank, and the coefficient's own
      // label then takes its place.
      if (trim(lname).empty()) lname = pad(CSLB(csno), 80).substr(0, 70);
    }

    // Opening.
    if ((rd || wr) && flno > 0 && !replay && (ha || !terminal)) {
      // The terminal needs no opening, and a replay reads from rdti[0], which is not one of the
      // user's files.
      const std::string form = ha ? "h" : "t";
      // Only a change of file number leads to an opening. Several READs in a row from one file
      // therefore share the unit and, for text, continue from where the last one stopped. The name
      // is made by kgcfn first, since kgcofl is given AFN(flno, version).
      if (rd && flno != lfnord) {
        kgcfn(MMNFL, AFN, flno, version, errmes);
        if (failed(errmes)) return peret(me, errmes);
        kgcofl(AFN(flno, version), rdun, lfnord, " ", "r", form, flno, version, MMNFL, AFS, 0, errmes);
        if (failed(errmes)) return peret(me, errmes);
      } else if (wr && flno != lfnowr) {
        kgcfn(MMNFL, AFN, flno, version, errmes);
        if (failed(errmes)) return peret(me, errmes);
        kgcofl(AFN(flno, version), wrun, lfnowr, lffowr, "w", form, flno, version, MMNFL, AFS, 0, errmes);
        if (failed(errmes)) return peret(me, errmes);
        lffowr = form;
      }
    }
    // Echo.
    if (echo) {
      std::string e;
      if (rd) ovto1("Reading '%t'", a.cvname, 0, e);
      else if (ds) ovto1("Displaying '%t'", a.cvname, 0, e);
      else if (!a.updmod && csno > 0) ovto1("Writing '%t'", a.cvname, 0, e);
      else if (!a.updmod && a.cstp == 's') ovto1("Writing elements of set '%t'", a.cvname, 0, e);
    }

    // Sets.
    if (a.cstp == 's') {
      // Sets can only be written, and they arrive with a negative number; the positive one is
      // checked against the table before any lookup.
      if (!wr || csno >= 0) return raise_internal(me, "E-Unexpected when CSTP=s", errmes);
      const std::int32_t setno = -csno;
      const std::int32_t sunit = ha ? wrun : terminal ? 0 : wrun;
      const char form = ha ? 'h' : a.flform == 'g' ? 'g' : 't';
      if (setno < 1 || setno > NUMST) return raise_internal(me, "E-Unexpected when CSTP=s", errmes);
      if (form == 't') {
        ovtog('u', sunit, R"(\n! Elements of the set '%t')", R"(\n! -------------------------\n)",
              R"(\x)", trim(STNM(setno)), " ", " ", 0, 0, 0.0f, 0.0f, errmes);
        if (failed(errmes)) return peret(me, errmes);
      }
      // The long name goes only to a header-array file; the text forms get 70 blanks.
      kgwse(form, sunit, setno, MMNST, STNM, SSZ, STELST, ELAD, dvinc3::MMEL, dvinc3::STEL,
            pad(header, 4), ha ? lname : std::string(70, ' '), errmes);
      if (failed(errmes)) return peret(me, errmes);
      continue;
    }
    if (a.cstp == 'S') {
      if (!wr || !ha || csno >= 0) return raise_internal(me, "E-Problem when CSTP=S", errmes);
      csno = 0;
      kgwase('h', wrun, firststep && ksirnd == 1, p3, MMNST, NUMST, STNM, SSZ, STELST, ELAD, STLB,
             STELHD, STRAVERAZ, dvinc3::MMEL, dvinc3::STEL, errmes);
      if (failed(errmes)) return peret(me, errmes);
      continue;
    }

    // The action itself.
    const std::string coef12 = pad(a.cvname, 15).substr(0, 12);
    // Reads one text or terminal array in five steps: load the current values if only a part is
    // read, read the part into a work vector, place it in the pool, note the order used, and store
    // the whole pool back. The sizes are passed in, so it needs nothing from the later code of the
    // loop.
    auto read_text = [&](const Action& xa, bool term, bool intread, const Sizes7& fs, const Sizes7& s0,
                         const Sizes7& ex, std::int64_t nv, std::string& em) {
      const auto& r = xa.rec;
      dvinc4::allrcm("?", static_cast<std::int32_t>(nv), em);
      if (failed(em)) return peret(me, em);
      if (!dvinc4::ICMEM.allocated()) dvinc4::allicm("p", 1, em);
      if (failed(em)) return peret(me, em);
      // The whole pool is stored back at the end, so a partial READ must start from the current
      // values, or the elements outside the part would be overwritten with whatever the pool held.
      // A whole READ replaces everything and skips the load.
      if (r.actp != 's') {
        ssctri(csno, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), em);
        if (failed(em)) return peret(me, em);
      }
      // An extent of 0 counts as 1 here, so the work vector has at least one place.
      std::int64_t np = 1;
      for (int k = 0; k < 7; ++k) np *= std::max(1, ex[k]);
      std::vector<float> vec(static_cast<std::size_t>(np), 0.0f);
      std::string order = trim(r.txoo);
      const std::int32_t tunit = term ? 0 : rdun;
      const std::int32_t recl = term || r.flno < 1 ? 0 : FLRLS(r.flno);
      Sizes7 n = ex;
      std::int32_t ok = 0;
      if (intread) {
        dvinc4::allicm("?", static_cast<std::int32_t>(nv), em);
        if (failed(em)) return peret(me, em);
        // The values are loaded again because the integer pool has only now been given its size
        // for nv values.
        if (r.actp != 's') {
          ssctri(csno, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), em);
          if (failed(em)) return peret(me, em);
        }
        std::vector<std::int32_t> iv(static_cast<std::size_t>(np), 0);
        rwi2tx('r', tunit, order, r.nargs, iv, r.separator, recl, std::max(1, ex[0]),
               std::max(1, ex[1]), 1, 1, ex[0], ex[1], textarg, 1, coef12, xa.stsets[0], xa.stsets[1], 0, 0,
               MMNST, NamesIn{STNM.span(), 12}, stelst_letters(), ELAD.span(), dvinc3::MMEL,
               NamesIn{dvinc3::STEL.span(), 12}, 0, ok, 0, r.header, std::string(70, ' '), em);
        if (failed(em)) return peret(me, em);
        // The routine reports bad data through ok and not through errmes, so both have to be
        // tested after the call.
        if (!ok) return raise_error(me, "E-Stop because of RWI2TX error", em);
        // A part defined by subset maps need not be a contiguous block, so it is scattered through
        // the maps; any other part is a rectangle that move_part can place.
        if (r.actp == 'S') {
          const std::vector<std::int32_t> pos = pool_positions(xa);
          kgtiss("t", static_cast<std::int32_t>(iv.size()), "DIWA", iv, ex, fs, dvinc4::ICMEM.span(),
                 s0, dvinc6::DSSMP, dvinc6::SSMP.span(), xa.nssmap, axsrec::max_map_entries, pos,
                 MMNSS, SSIOS.span(), em);
          if (failed(em)) return peret(me, em);
        } else {
          move_part<std::int32_t>(false, dvinc4::ICMEM.span(), fs, s0, ex, iv);
        }
        if (!note_text_order(me, r.readno, order, em)) return;
        if (prelim && r.flno == -1) {
          std::string h;
          if (!saved_input_header(me, r.readno, h, em)) return;
          // Integer input is saved with its two extents under the read number, before it is
          // stored, so the replay can fetch it like any header.
          putim(rdti[0], h, iv, std::max(1, ex[0]), std::max(1, ex[1]), ex[0], ex[1],
                pad("Read number " + h + " from terminal", 70), em);
          if (failed(em)) return peret(me, em);
        }
        // The pool is checked against the full array size, because the next call stores back the
        // whole array and not just the part read.
        if (dvinc4::DICMEM < nv) return raise_internal(me, "E-DRCMEM/DICMEM problem", em);
        ssritc(csno, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), em);
        if (failed(em)) return peret(me, em);
        return;
      }
      rwr7tx('r', tunit, 'v', 1, 0, r.nargs, ex, {}, Sizes7{1, 1, 1, 1, 1, 1, 1},
             static_cast<std::int32_t>(vec.size()), "DWA", vec, 1, n, order, r.separator, 0, recl, textarg,
             1, coef12, xa.stsets, Sizes7{xa.ieint[0], xa.ieint[1], xa.ieint[2], xa.ieint[3],
                                          xa.ieint[4], xa.ieint[5], xa.ieint[6]},
             MMNST, NamesIn{STNM.span(), 12}, stelst_letters(), ELAD.span(), dvinc3::MMEL,
             NamesIn{dvinc3::STEL.span(), 12}, 0, ok, 0, r.header, std::string(70, ' '), em);
      if (failed(em)) return peret(me, em);
      if (!ok) return raise_error(me, "E-Stop because of RWR7TX error", em);
      // The same choice as for integers, now from the real work vector into the real pool.
      if (r.actp == 'S') {
        const std::vector<std::int32_t> pos = pool_positions(xa);
        kgtrss("t", static_cast<std::int32_t>(vec.size()), "DWA", vec, ex, fs, dvinc4::RCMEM.span(),
               s0, dvinc6::DSSMP, dvinc6::SSMP.span(), xa.nssmap, axsrec::max_map_entries, pos,
               MMNSS, SSIOS.span(), em);
        if (failed(em)) return peret(me, em);
      } else {
        move_part<float>(false, dvinc4::RCMEM.span(), fs, s0, ex, vec);
      }
      if (!note_text_order(me, r.readno, order, em)) return;
      // Terminal input of the preliminary pass is kept for the replay in the first pass.
      if (prelim && r.flno == -1) {
        std::string h;
        if (!saved_input_header(me, r.readno, h, em)) return;
        put7r(rdti[0], h, vec, ex, Sizes7{1, 1, 1, 1, 1, 1, 1}, ex,
              pad("Read number " + h + " from terminal", 70), put7rarg, echo ? 1 : 0, em);
        if (failed(em)) return peret(me, em);
      }
      if (dvinc4::DRCMEM < nv) return raise_internal(me, "E-DRCMEM/DICMEM problem", em);
      ssritc(csno, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), em);
      if (failed(em)) return peret(me, em);
    };
    if (rd) {
      if (a.cstp != 'r' && a.cstp != 'i') return raise_internal(me, "E-Unexpected CSTP", errmes);
      if (!ha) {
        // The integer text reader takes only two extents, so arrays of higher rank have to be
        // turned away before it is called.
        if (a.cstp == 'i' && a.nargs > 2)
          return raise_internal(me, "E-Int coeffs read must have dim at most 2 here", errmes);
        // Values typed at the terminal under a Command file also reach the LOG file.
        char outch = 'n';
        std::int32_t logun = 0;
        if (terminal) {
          ovlog(outch, logun, errmes);
          if (failed(errmes)) return peret(me, errmes);
          std::int32_t cmf = 0, stiun = 0;
          char sti = 'n';
          ovcmdf(cmf, errmes);
          if (!failed(errmes)) ovsti(sti, stiun, errmes);
          // Output is switched to both places only if a log exists, a Command file is in use and
          // sti is "n"; in the other cases the routing stays as it was.
          if (!failed(errmes) && outch != 'n' && cmf != 0 && sti == 'n') ovslog(1, logun, 'b', errmes);
          if (failed(errmes)) return peret(me, errmes);
        }
        read_text(x, terminal, a.cstp == 'i', fsize, start, ext, nvals, errmes);
        // The old routing is put back before the error test, so it is restored after a failed READ
        // too. The separate string e2 keeps the READ's own error from being overwritten.
        if (terminal && outch != 'n') {
          std::string e2;
          ovslog(1, logun, outch, e2);
        }
        if (failed(errmes)) return;
        continue;
      }
      // With this option a missing header is no error: the action ends here and the coefficient
      // and its recorded long name stay as they were. Without it the search below must find the
      // header.
      if (a.ifexists == 'y') {
        std::int32_t found = 0;
        ps4bfsbs(hunit, header, found, errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (!found) {
          if (echo) {
            std::string e;
            ovto1(R"(  [Header "%t" does not exist so nothing read.])", header, 0, e);
          }
          continue;
        }
      }
      std::string found_ln(70, ' ');
      if (a.cstp == 'r') {
        StorageDescriptor desc;
        ssctp(csno, desc, errmes);
        if (failed(errmes)) return peret(me, errmes);
        // Header reads go straight into the array; a read through the pools would be lost.
        const bool nocopy = prelim || postsim || firststep || a.updated == 'y';
        if (!nocopy) return raise_internal(me, "E-Must not copy from RCMEM after KGGR7C", errmes);
        // Counts the values the storage can hold from its bounds, since a span of nvals is laid
        // over it next. Bounds 1 to 4 and 0 to 2 give 4*3 = 12. Missing or integer storage counts
        // as 0, which is always less than nvals and so is refused.
        std::int64_t have = desc.real == nullptr || desc.integer ? 0 : 1;
        for (std::int32_t k = 0; k < desc.rank; ++k) have *= std::max<std::int64_t>(0, desc.upper[k] - desc.lower[k] + 1);
        if (have < nvals) return raise_internal(me, "E-Array smaller than its sets", errmes);
        std::int32_t mmrdel = 0;
        // This is the sum of the seven extents, not their product: 4 and 2 with five unused
        // arguments give 4+2+5 = 11.
        for (std::int32_t i = 0; i < 7; ++i) mmrdel += ext[i];
        SetEltBlock blk;
        kggr7c(hunit, header, std::span<float>(desc.real, static_cast<std::size_t>(nvals)), fsize,
               start, ext, x.nssmap, x.m, x.maps, dvinc6::DSSMP, dvinc6::SSMP.span(), MMNSS,
               SSMPST.span(), SSIOS.span(), echo, found_ln, choices, coef12, a.nargs, x.stsets, elts,
               MMNST, NUMST, STNM.span(), SSZ.span(), stelst_letters(), ELAD.span(), dvinc3::MMEL,
               dvinc3::STEL.span(), mmrdel, blk, errmes);
        if (failed(errmes)) return peret(me, errmes);
      } else {
        if (a.nargs > 2) return raise_internal(me, "E-Int coeffs read must have dim at most 2 here", errmes);
        dvinc4::allicm("?", static_cast<std::int32_t>(nvals), errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (!dvinc4::RCMEM.allocated()) dvinc4::allrcm("p", 1, errmes);
        if (failed(errmes)) return peret(me, errmes);
        // As in read_text, a partial READ needs the current values in the pool first, because the
        // store below writes back the full array.
        if (a.actp != 's') {
          ssctri(csno, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), errmes);
          if (failed(errmes)) return peret(me, errmes);
        }
        if (a.actp == 'S') {
          // The header must hold the part exactly; its values go in through the subset maps.
          char type = ' ';
          std::int32_t ndim = 0, match = 0, exact = 0;
          Sizes7 hs{1, 1, 1, 1, 1, 1, 1};
          std::int64_t htotal = 0;
          // The header's sizes are fetched and compared before any value is read, so a mismatch
          // stops the run with the coefficient still untouched.
          hahmd7(hunit, header, 1, 1, 0, 'i', type, ndim, hs, htotal, errmes);
          if (failed(errmes)) return peret(me, errmes);
          ovchmd(ext, 2, hs, match, exact, errmes);
          if (failed(errmes)) return peret(me, errmes);
          if (!match) return raise_error(me, "E-Size mismatch", errmes);
          const std::int32_t np = std::max(1, ext[0]) * std::max(1, ext[1]);
          std::vector<std::int32_t> iv(static_cast<std::size_t>(np), 0);
          std::int32_t rows = 0, cols = 0;
          getivn(hunit, header, iv, np, 1, rows, cols, found_ln, errmes);
          if (failed(errmes)) return peret(me, errmes);
          const std::vector<std::int32_t> pos = pool_positions(x);
          kgtiss("t", np, "DIWA", iv, ext, fsize, dvinc4::ICMEM.span(), start, dvinc6::DSSMP,
                 dvinc6::SSMP.span(), x.nssmap, axsrec::max_map_entries, pos, MMNSS, SSIOS.span(),
                 errmes);
          if (failed(errmes)) return peret(me, errmes);
        } else {
          // A plain part is read directly into its place in the pool, so no work vector or scatter
          // step is needed.
          getisc(hunit, header, dvinc4::ICMEM.span(), fsize[0], fsize[1], start[0], start[1], ext[0],
                 ext[1], found_ln, errmes);
          if (failed(errmes)) return peret(me, errmes);
        }
        if (dvinc4::DICMEM < nvals) return raise_internal(me, "E-DRCMEM/DICMEM problem", errmes);
        ssritc(csno, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), errmes);
        if (failed(errmes)) return peret(me, errmes);
      }
      // Header READs check their number as text READs do.
      if (a.readno < 1 || a.readno > MMNRD) return raise_internal(me, "E-READNO out of range", errmes);
      // The long name found on the file is kept by read number. The update-mode write takes it
      // from here, and default_long_name looks here for writes of the same arguments.
      RDLNM(a.readno) = pad(found_ln, 70);
      continue;
    }

    const Sizes7 sets7 = x.stsets;
    if (wr && a.cstp == 'i' && a.nargs > 2 && a.flform != 'g') {
      // Integer arrays of higher rank are written as real numbers, whole only.
      if (a.actp != 's')
        return raise_internal(me, "E-Only simple write of int coeff of dim 3 plus allowed", errmes);
      std::string e2;
      ovto1(R"( !  [Writing values of this integer coefficient as %t.])", "real numbers", 0, e2);
      // This route passes no sets or elements, which is why a write of only part of the array was
      // refused just above.
      kgwcvv(caller, "cs", csno, ha ? "har" : terminal ? "ter" : "txt", ha ? wrun : terminal ? 0 : wrun,
             header, lname, false, true, errmes);
      if (failed(errmes)) return peret(me, errmes);
      continue;
    }
    // Heading lines of text WRITEs separate the argument sets by ":" when "," separates values.
    const std::string sepch =
        a.separator == ',' && (trim(a.txoo) == "sso" || trim(a.txoo) == "sse") ? ":" : ",";
    if (wr && x.mapping && !ha && a.flform != 'g' && a.actp == 's') {
      // A whole mapping to a text file or the terminal, each value with its comment.
      dvinc4::allicm("?", static_cast<std::int32_t>(nvals), errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (!dvinc4::RCMEM.allocated()) dvinc4::allrcm("p", 1, errmes);
      if (failed(errmes)) return peret(me, errmes);
      ssctri(csno, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), errmes);
      if (failed(errmes)) return peret(me, errmes);
      const std::int32_t tunit = terminal ? 0 : wrun;
      kghwct(tunit, a.cvname, a.nargs, start, ext, sepch, a.label, x.stsets, elts, MMNST, STNM,
             STELST, ELAD, dvinc3::MMEL, dvinc3::STEL, errmes);
      if (failed(errmes)) return peret(me, errmes);
      // Both set numbers index tables and the writer goes through one value for each domain
      // element, so the numbers must be in range and the pool at least as large as the domain.
      if (x.map.domain < 1 || x.map.domain > NUMST || x.map.codomain < 1 || x.map.codomain > NUMST ||
          SSZ(x.map.domain) > dvinc4::DICMEM)
        return raise_internal(me, "E-Unexpected mapping sets", errmes);
      wrmptx(x.map.form == 'c' ? 'c' : 'i', tunit, x.map.name, 0, dvinc4::ICMEM.span(), 0,
             x.map.domain, x.map.codomain, MMNST, SSZ.span(), NamesIn{STNM.span(), 12}, ELAD.span(),
             dvinc3::MMEL, NamesIn{dvinc3::STEL.span(), 12}, errmes);
      if (failed(errmes)) return peret(me, errmes);
      continue;
    }
    if (wr && x.mapping && x.map.form == 'c' && a.flform != 'g') {
      // A mapping of form "c" is written as the names of the codomain elements.
      dvinc4::allicm("?", static_cast<std::int32_t>(nvals), errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (!dvinc4::RCMEM.allocated()) dvinc4::allrcm("p", 1, errmes);
      if (failed(errmes)) return peret(me, errmes);
      ssctri(csno, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), errmes);
      if (failed(errmes)) return peret(me, errmes);
      // One place is kept even for an empty set, but the loop over names runs to ext[0], so an
      // empty set yields no names.
      std::vector<std::int32_t> vals(static_cast<std::size_t>(std::max(1, ext[0])), 0);
      if (a.actp == 'S') {
        const std::vector<std::int32_t> pos = pool_positions(x);
        kgtiss("f", static_cast<std::int32_t>(vals.size()), "DIWA", vals, ext, fsize,
               dvinc4::ICMEM.span(), start, dvinc6::DSSMP, dvinc6::SSMP.span(), x.nssmap,
               axsrec::max_map_entries, pos, MMNSS, SSIOS.span(), errmes);
        if (failed(errmes)) return peret(me, errmes);
      } else {
        move_part<std::int32_t>(true, dvinc4::ICMEM.span(), fsize, start, ext, vals);
      }
      std::vector<std::string> names;
      const std::int32_t cod = x.map.codomain;
      for (std::int32_t k = 0; k < ext[0]; ++k) {
        // ELAD gives the position of the codomain's first element in the list of all element
        // names. With 101 there, the value 3 leads to 101+3-1 = 103. The value is tested against
        // the codomain's size before STEL is read.
        const std::int64_t at = std::int64_t{ELAD(cod)} + vals[static_cast<std::size_t>(k)] - 1;
        if (vals[static_cast<std::size_t>(k)] < 1 || vals[static_cast<std::size_t>(k)] > SSZ(cod) ||
            at > dvinc3::MMEL)
          return raise_internal(me, "E-Mapping value outside its codomain", errmes);
        names.push_back(pad(dvinc3::STEL(at), 12));
      }
      if (ha) {
        putcv(wrun, header, StrArrayIn{names, 12}, ext[0], 1, ext[0], 12, lname, errmes);
        if (failed(errmes)) return peret(me, errmes);
      } else {
        const std::int32_t tunit = terminal ? 0 : wrun;
        kghwct(tunit, a.cvname, a.nargs, start, ext, sepch, a.label, x.stsets, elts, MMNST, STNM,
               STELST, ELAD, dvinc3::MMEL, dvinc3::STEL, errmes);
        if (failed(errmes)) return peret(me, errmes);
        const char kind = terminal ? 't' : 'u';
        ovtog(kind, tunit, "%i strings length 12 ;", R"(\x)", R"(\x)", " ", " ", " ", ext[0], 0, 0.0f,
              0.0f, errmes);
        // The error test at the top of the loop stops after the first failed line, and the test
        // after the loop catches a failure on the last one.
        for (const auto& nm : names) {
          if (failed(errmes)) break;
          ovtog(kind, tunit, "%t", R"(\x)", R"(\x)", nm, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
        }
        if (failed(errmes)) return peret(me, errmes);
      }
      continue;
    }
    if (wr && (a.cstp == 'r' || a.cstp == 'i') && ha) {
      std::vector<float> none(1, 0.0f);
      // Only an update-mode write of a real coefficient marked as updated asks for the updated
      // values; all other header writes use the ordinary ones.
      const bool upd = a.updmod && a.updated == 'y' && a.cstp == 'r';
      // An empty long name is passed as the word "%none%" and not as blanks. The one-element array
      // only fills the argument place for values, which are identified here by type and number.
      kgwcvva(caller, isvar ? "vc" : "cs", csno, upd, "har", wrun, header,
              trim(lname).empty() ? "%none%" : lname, false, false, 1, none, 1, true, sets7, elts,
              skipraveraz, numss, errmes);
      if (failed(errmes)) return peret(me, errmes);
      continue;
    }

    // Text WRITEs and DISPLAYs print values from the pools.
    if (isvar) {
      StorageDescriptor desc;
      std::string e;
      // The range test comes first, so the status table is not read for a bad number. Only
      // statuses "c", "b" and "B" count as held in memory.
      const bool inmemory = csno >= 1 && csno <= NUMVC && (trim(VCSTAT(csno)) == "c" ||
                            trim(VCSTAT(csno)) == "b" || trim(VCSTAT(csno)) == "B");
      if (inmemory) ssvtp(csno, desc, e);
      // A variable whose values cannot be reached is not a failure of the run. The error stays in
      // the local string, a note is shown and the next action follows.
      if (!inmemory || failed(e) || desc.rank == 0 || desc.real == nullptr) {
        std::string e2;
        ovto1(R"( [Values of variable "%t" are not in memory, so they are not shown.])",
              trim(a.cvname), 0, e2);
        continue;
      }
      dvinc4::allrcm("?", static_cast<std::int32_t>(nvals), errmes);
      if (failed(errmes)) return peret(me, errmes);
      kgcuvtv("kg", "vc", csno, 0, dvinc4::DRCMEM, dvinc4::RCMEM.span(), 1, 0, {}, 1, errmes);
      if (failed(errmes)) return peret(me, errmes);
    } else {
      // Both pools are given room for all values before the load, whichever type the coefficient
      // has, since ssctri receives the two together.
      dvinc4::allrcm("?", static_cast<std::int32_t>(nvals), errmes);
      if (failed(errmes)) return peret(me, errmes);
      dvinc4::allicm("?", static_cast<std::int32_t>(nvals), errmes);
      if (failed(errmes)) return peret(me, errmes);
      ssctri(csno, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    const bool integer = a.cstp == 'i';
    std::int64_t npart = 1;
    for (std::int32_t i = 0; i < 7; ++i) npart *= std::max(1, ext[i]);
    // Work vectors are sized for the part only when subset maps are used. In the other cases one
    // place is enough for now: a DISPLAY reads the pool directly, and a text WRITE enlarges its
    // vector later.
    std::vector<float> rwk(static_cast<std::size_t>(a.actp == 'S' ? npart : 1), 0.0f);
    std::vector<std::int32_t> iwk(static_cast<std::size_t>(a.actp == 'S' ? npart : 1), 0);
    if (a.actp == 'S') {
      const std::vector<std::int32_t> pos = pool_positions(x);
      if (integer)
        kgtiss("f", static_cast<std::int32_t>(iwk.size()), "DIWA", iwk, ext, fsize,
               dvinc4::ICMEM.span(), start, dvinc6::DSSMP, dvinc6::SSMP.span(), x.nssmap,
               axsrec::max_map_entries, pos, MMNSS, SSIOS.span(), errmes);
      else
        kgtrss("f", static_cast<std::int32_t>(rwk.size()), "DWA", rwk, ext, fsize,
               dvinc4::RCMEM.span(), start, dvinc6::DSSMP, dvinc6::SSMP.span(), x.nssmap,
               axsrec::max_map_entries, pos, MMNSS, SSIOS.span(), errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    // The display gets either the gathered part, with sizes ext and starts of 1, or the full pool
    // with its real sizes and starts. The type that is not shown is given sizes of 1 throughout.
    if (ds) {
      const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
      const bool gathered = a.actp == 'S';
      const std::vector<std::string> labels{pad(a.label, 80)};
      std::span<const float> rv = gathered ? std::span<const float>(rwk) : dvinc4::RCMEM.span();
      std::span<const std::int32_t> iv =
          gathered ? std::span<const std::int32_t>(iwk) : dvinc4::ICMEM.span();
      const Sizes7 dims = gathered ? ext : fsize;
      std::int32_t decimals = dspdecimals;
      std::vector<float> dwa(1, 0.0f);
      std::vector<std::int32_t> diwa(1, 0);
      kgdsp("kg", dspun, std::string(1, integer ? 'i' : 'r'), rv, iv, a.cvname, a.nargs,
            integer ? ones : dims, integer ? dims : ones, gathered ? ones : start, ext, fsize, dsets,
            sets7, elts, MMNST, STNM, STELST, ELAD, dvinc3::MMEL, dvinc3::STEL, 1, labels,
            dspnewpage, dspallvalues, dsponedrow, dsppageno, dspused, dspwidth, dsplength, decimals,
            0, 1, "DWA", dwa, 1, "DIWA", diwa, errmes);
      if (failed(errmes)) return peret(me, errmes);
      continue;
    }
    // WRITE to a GAMS file: the pool array with its full sizes, no heading lines.
    if (a.flform == 'g') {
      const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
      std::vector<std::string> setdn(1, "n");
      kgwrig(wrun, integer ? "i" : "r", a.nargs, integer ? ones : fsize, dvinc4::RCMEM.span(),
             integer ? fsize : ones, dvinc4::ICMEM.span(), coef12, sets7, MMNST, STNM, SSZ, STELST,
             ELAD, dvinc3::MMEL, dvinc3::STEL, echo, false, 1, setdn, true, " ", errmes);
      if (failed(errmes)) return peret(me, errmes);
      continue;
    }
    // WRITE to a text file or the terminal.
    const std::int32_t tunit = terminal ? 0 : wrun;
    kghwct(tunit, a.cvname, a.nargs, start, ext, sepch, a.label, sets7, elts, MMNST, STNM, STELST,
           ELAD, dvinc3::MMEL, dvinc3::STEL, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // The terminal follows the order chosen for the run, while a file uses the order given in the
    // statement.
    std::string order = terminal ? std::string(tertxoo) : trim(a.txoo);
    // The record length belongs to a numbered file, so the terminal passes 0 and the table is not
    // read with an index below 1.
    const std::int32_t recl = terminal || flno < 1 ? 0 : FLRLS(flno);
    Sizes7 n = ext;
    std::int32_t ok = 0;
    if (integer) {
      // For a part given by subset maps, iwk was already filled above; gathering a rectangle here
      // would overwrite it with the wrong elements.
      if (a.actp != 'S') {
        iwk.assign(static_cast<std::size_t>(npart), 0);
        move_part<std::int32_t>(true, dvinc4::ICMEM.span(), fsize, start, ext, iwk);
      }
      rwi2tx('w', tunit, order, a.nargs, iwk, a.separator, recl, std::max(1, ext[0]),
             std::max(1, ext[1]), 1, 1, ext[0], ext[1], textarg, 1, coef12, sets7[0], sets7[1], 0, 0, MMNST,
             NamesIn{STNM.span(), 12}, stelst_letters(), ELAD.span(), dvinc3::MMEL,
             NamesIn{dvinc3::STEL.span(), 12}, 0, ok, 0, header, lname, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (!ok) return raise_error(me, "E-Stop because of RWI2TX error", errmes);
      continue;
    }
    // As for integers, only a rectangular part still has to be gathered; the vector grows to npart
    // first, because move_part does not resize it.
    if (a.actp != 'S') {
      rwk.assign(static_cast<std::size_t>(npart), 0.0f);
      move_part<float>(true, dvinc4::RCMEM.span(), fsize, start, ext, rwk);
    }
    rwr7tx('w', tunit, 'v', 1, 0, a.nargs, ext, {}, Sizes7{1, 1, 1, 1, 1, 1, 1},
           static_cast<std::int32_t>(rwk.size()), "DWA", rwk, 1, n, order, a.separator, 0, recl, textarg,
           1, coef12, sets7, elts, MMNST, NamesIn{STNM.span(), 12}, stelst_letters(), ELAD.span(),
           dvinc3::MMEL, NamesIn{dvinc3::STEL.span(), 12}, 0, ok, 0, header, lname, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // A false ok without a message would otherwise pass unnoticed, so it is turned into an error
    // that ends the batch.
    if (!ok) return raise_error(me, "E-Stop because of RWR7TX error", errmes);
  }
}
