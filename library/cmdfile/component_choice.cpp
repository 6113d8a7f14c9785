/*
 * Builds one choice of variable components from the statements that share a keyword, or from a
 * default when there are none. While statements are read, the candidates and the choice are
 * strings with one mark per component. Items select by % command, by argument sets, by variable
 * name or by name with arguments, and they all work on the same marks and per-variable counts. At
 * the end the marks go back into list form and are checked against the counts. Errors travel in
 * errmes, which a caller must look at before using the result.
 */
#include "cmdfile/component_choice.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "closure/choose_components.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/words.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"

// Adds up the counts and does not read list, so the sum equals the list's length only while both
// fields are kept in step. With no variables it is 0.
std::int32_t KgChoice::total() const { return std::accumulate(counts.begin(), counts.end(), 0); }

namespace {

constexpr const char* kName = "CMCHSS";

// Variable and statement numbers count from 1, vectors from 0, so ix(1) is 0. A number of 0 would
// wrap to a huge index; k must be at least 1.
std::size_t ix(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// Used after calls that can set errmes: on failure it hands this routine's name to peret and
// returns false, and the code that asked must then leave at once.
bool up(std::string& errmes) {
  if (failed(errmes)) {
    peret(kName);
    return false;
  }
  return true;
}

// The string form of a choice: one mark per component of all variables.
struct Marks {
  std::vector<std::int32_t> start;  // position before variable v's first component
  // Holds 'y' for a chosen component and 'n' otherwise; component c of variable v stands at index
  // start + c - 1.
  std::string chosen;
  std::string cand;
  // Chosen components per variable, kept beside the marks; whatever changes one must change the
  // other.
  std::vector<std::int32_t> counts;
};

// Width of the lists of chosen components in the reports.
constexpr std::int32_t kWidth = 80;

// Here p runs through the list without restarting at each variable, since the list holds the
// numbers of all variables in one row. With counts {2, 1}, list {1, 3, 2} and starts {0, 4}, the
// marks at indexes 0, 2 and 5 become 'y'. The string must already have its full length and be
// filled with 'n', as only listed places are written.
void to_string(const KgChoice& c, const std::vector<std::int32_t>& start, std::string& s) {
  std::size_t p = 0;
  for (std::size_t v = 0; v < c.counts.size(); ++v)
    for (std::int32_t k = 0; k < c.counts[v]; ++k, ++p)
      s[static_cast<std::size_t>(start[v] + c.list[p] - 1)] = 'y';
}

}  // namespace

// The marks decide the result once a statement was found, deflt otherwise. A statement that
// chooses nothing, such as one with %none, therefore gives an empty choice and not the default.
// The total is set when the result is complete; an error before that leaves it as the caller gave
// it.
void cmchss(std::string_view classname, std::string_view keywrd, char deflt, const KgVariableTable& vars,
            const KgChoice& candidates, const KgChoice& defchoice, KgChoice& result,
            std::int32_t& total, const KgSetTables* sets, std::int32_t varinfo, std::string& subtdesc,
            std::int32_t capacity, std::string_view capname, std::string& errmes) {
  const auto nvar = static_cast<std::int32_t>(vars.names.size());
  std::int32_t ncomp = 0;
  Marks m;
  for (std::int32_t v = 1; v <= nvar; ++v) {
    // Running sum of the component counts: with 4, 2 and 3 components the starts are 0, 4 and 6,
    // and ncomp ends at 9.
    m.start.push_back(ncomp);
    ncomp += vars.ncmp[ix(v)];
  }
  const std::string key = trim(keywrd);
  const bool subtotal = lower_case(key) == "subtotal";
  const std::string descword = subtotal ? "summed over" : key;
  // The items of a subtotal stop at "=" because its description follows; other statements run up
  // to ";".
  const std::string endword = subtotal ? "=" : ";";
  // Counts words by their blanks, so the keyword needs exactly one blank between words:
  // "cumulatively-retained endogenous" gives 2.
  const auto nkey = static_cast<std::int32_t>(std::count(key.begin(), key.end(), ' ')) + 1;
  // Names as long as the longest, so that none is cut where a variable is looked up.
  std::int32_t namelen = 15;
  for (const std::string& n : vars.names) namelen = std::max(namelen, static_cast<std::int32_t>(n.size()));
  const NamesIn names{vars.names, namelen};
  // The candidate variables with the wanted argument sets (none: the macros) through chsvs;
  // nchosen counts the variables chosen.
  auto by_sets = [&](std::span<const std::int32_t> wanted, std::int32_t& nchosen) {
    // The spans stay empty when the information is not available. The null test matters for
    // %macro, which does not ask for set tables before it comes here.
    std::span<const std::string> setnames;
    if (sets != nullptr) setnames = sets->stnm;
    std::span<const std::int32_t> narg;
    if (varinfo != 0) narg = vars.narg;
    std::int32_t nlisted = 0;
    chsvs(classname, descword, nvar, names, vars.ncmp, m.start, setnames, candidates.counts, m.cand, 1, m.chosen,
          "y", m.counts, kWidth, narg, vars.argsets, static_cast<std::int32_t>(wanted.size()), wanted, nchosen, 0,
          0, {}, nlisted, errmes);
  };
  std::int32_t nstatements = 0;
  bool done = false;
  while (!done) {
    std::int32_t stno = 0;
    cmgnck(keywrd, stno, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, errmes);
    if (!up(errmes)) return;
    if (stno == 0) break;
    // Set up at the first statement only. Later statements find the marks as they were left, so
    // their items add to the choice instead of starting it afresh.
    if (nstatements++ == 0) {
      m.cand.assign(static_cast<std::size_t>(ncomp), 'n');
      to_string(candidates, m.start, m.cand);
      m.chosen.assign(static_cast<std::size_t>(ncomp), 'n');
      m.counts.assign(static_cast<std::size_t>(nvar), 0);
    }
    // The stored start can carry a minus sign, so the position is its absolute value.
    const std::int32_t start = std::abs(ovcm::cmst[ix(stno)]);
    std::string w(512, ' ');
    std::int32_t offset = 1, next = 0;
    // Steps over the keyword, whose last word is read here, so that the first item is looked for
    // behind it.
    cmgnwc(w, stno, 1, next, nkey - 1, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
    if (!up(errmes)) return;
    offset = next;
    // Points at the item, writes the reason, then raises the error. A failure during the reporting
    // goes up in place of the set error.
    auto refuse_item = [&](std::int32_t pos, const std::string& item, std::string_view why) {
      cmsep("sm", stno, pos, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
      if (!failed(errmes)) ovto2("Cannot process '%t'.", why, item, " ", 0, 0, errmes);
      if (!up(errmes)) return;
      raise_error(kName, "E-Set or variable info not available", errmes);
    };
    for (;;) {
      // Looks ahead at one word while offset stays put, because cmgas and cmgvcl read the same
      // item again from offset. It moves to next only when the item is done.
      cmgnwc(w, stno, offset, next, 0, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
      if (!up(errmes)) return;
      const std::string item = trim(w);
      // Position of the item's first character, worked back from next, which stands just behind
      // it. With start 101, next 12 and an item of 4 characters this is 101 + 12 - 1 - 4 = 108.
      const std::int32_t itempos = start + next - 1 - static_cast<std::int32_t>(item.size());
      if (item == endword) {
        if (subtotal) {
          std::string rest(4096, ' ');
          cmrfpc(stno, next + 1, rest, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
          // The description ends at the blank before the statement's ";"; an empty one is blank.
          std::string d = trim(rest);
          if (!d.empty() && d.back() == ';') d = trim(d.substr(0, d.size() - 1));
          // The length of the caller's string is the limit. It is tested after the closing ";" and
          // the outer blanks are gone, so they do not count.
          if (d.size() > subtdesc.size()) {
            cmsep("sm", stno, start + next, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
            if (!failed(errmes)) ovto(R"(\n Subtotal description is too long.)", errmes);
            if (!failed(errmes))
              ovto1(R"(\n  (Subtotal descriptions cannot exceed %i characters.))", " ",
                    static_cast<std::int32_t>(subtdesc.size()), errmes);
            if (!up(errmes)) return;
            return raise_error(kName, "E-Subtotal too long", errmes);
          }
          subtdesc = pad(d, subtdesc.size());
          ovto1(R"( (Subtotal description is\b '%s'.))", d.empty() ? std::string(" ") : d, 0, errmes);
          if (!up(errmes)) return;
          // Ends the statement loop as well: one call handles one subtotal statement, and further
          // ones are left for later calls.
          done = true;
        }
        break;
      }
      if (item[0] == '%') {
        const std::string cmd = lower_case(item.substr(1));
        if (cmd == "all") {
          // Replaces what was chosen so far instead of adding to it. Marks and counts change
          // together, as they do for %none, or the comparison at the end would fail.
          m.chosen = m.cand;
          m.counts = candidates.counts;
        } else if (cmd == "none") {
          m.chosen.assign(static_cast<std::size_t>(ncomp), 'n');
          m.counts.assign(static_cast<std::size_t>(nvar), 0);
        } else if (cmd == "macro" || cmd == "scalar") {
          std::int32_t nchosen = 0;
          by_sets({}, nchosen);
          if (!up(errmes)) return;
          // A command that picks no variable is an error, not an item to pass over.
          if (nchosen == 0) return raise_error(kName, "E-No macros chosen", errmes);
        } else {
          cmsep("sm", stno, itempos, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
          if (!failed(errmes)) ovto1(R"(\n Unknown \% command '%t',.)", item, 0, errmes);
          if (!up(errmes)) return;
          return raise_error(kName, "E-Unknown % command", errmes);
        }
        offset = next;
        continue;
      }
      const std::size_t paren = item.find('(');
      // A bracket in first place has no name before it, so the item picks variables by their
      // argument sets; a bracket further on belongs to a named variable.
      if (paren == 0) {
        if (sets == nullptr)
          return refuse_item(itempos, item, R"(\n Set name and/or variable argument info is not available.)");
        std::int32_t narg = 0;
        std::vector<std::int32_t> codes;
        std::vector<std::string> elts;
        cmgas(stno, offset, next, sets->stnm, 0, kgmaxarg, narg, codes, elts, errmes);
        if (!up(errmes)) return;
        std::int32_t chosen = 0;
        by_sets(std::span<const std::int32_t>(codes.data(), static_cast<std::size_t>(narg)), chosen);
        if (!up(errmes)) return;
        if (chosen == 0) return raise_error(kName, "E-None chosen from set specification", errmes);
        offset = next;
        continue;
      }
      // The variable's components through cai1v2, which points at the item in its statement
      // before it refuses one.
      std::int32_t notnew = 0, v = 0;
      auto add = [&](const std::string& vname, char which, const std::vector<std::int32_t>& listed) {
        const std::int32_t zero = 0;
        // An empty list is passed as a span over one zero, so the call always has an entry to
        // point to; the true length, 0, goes separately.
        const std::span<const std::int32_t> list =
            listed.empty() ? std::span<const std::int32_t>(&zero, 1) : std::span<const std::int32_t>(listed);
        std::int32_t newly = 0, ok = 0;
        cai1v2(nvar, names, vars.ncmp, m.start, classname, descword, ncomp, 0, m.cand, ncomp, 0, m.chosen, vname,
               which, "y", "?", v, static_cast<std::int32_t>(list.size()), 0,
               static_cast<std::int32_t>(listed.size()), list, 1, 'y', candidates.counts, m.counts, kWidth, newly,
               notnew, 0, names, ComponentNameTables{}, 0, 1, stno, itempos - start, ok, errmes);
        if (!up(errmes)) return false;
        if (ok == 0) {
          raise_internal(kName, "E-CHAI1V error", errmes);
          return false;
        }
        return true;
      };
      const char* again = "E-NOTNEW > 0 after CHAI1V called.";
      if (paren == std::string::npos) {
        std::string vname;
        char kind = 'a';
        // At least one entry is allocated, so a capacity of 0 still gives a list with storage.
        std::vector<std::int32_t> listed(static_cast<std::size_t>(std::max(capacity, 1)), 0);
        std::int32_t count = 0, inc = 0;
        cmgvcl(stno, offset, next, vname, kind, v, vars, 0, capacity, capname, listed, count, inc, errmes);
        if (!up(errmes)) return;
        // Cuts the buffer from capacity down to the numbers read, or to nothing when the kind is
        // not 's'.
        listed.resize(static_cast<std::size_t>(kind == 's' ? count : 0));
        if (!add(vname, kind, listed)) return;
      } else {
        if (sets == nullptr || varinfo == 0)
          return refuse_item(itempos, item, R"(\n Set,subset and/or variable argument info is not available.)");
        const std::string vname = item.substr(0, paren);
        std::int32_t narg = 0;
        std::vector<std::int32_t> codes;
        std::vector<std::string> elts;
        cmgas(stno, offset, next, sets->stnm, 1, kgmaxarg, narg, codes, elts, errmes);
        if (!up(errmes)) return;
        std::vector<std::int32_t> listed(static_cast<std::size_t>(std::max(capacity, 1)), 0);
        std::int32_t count = 0, cok = 0, inc = 0;
        clcmpa(vname, elts, codes, narg, *sets, vars, capacity, capname, 0, listed, count, 0, cok, inc, errmes);
        if (!up(errmes)) return;
        if (cok == 0) return raise_internal(kName, "E-CLCMPA error", errmes);
        listed.resize(static_cast<std::size_t>(count));
        std::sort(listed.begin(), listed.end());
        // Of the components selected, those that are candidates.
        std::int32_t found = 0, pos = 0;
        gicfd(vname, nvar, names, 1, nvar, found, pos, errmes);
        if (!up(errmes)) return;
        if (found != 0)
          std::erase_if(listed, [&](std::int32_t c) {
            // With start 4, component 2 is looked up at index 5. The filter can leave the list
            // empty, which add copes with; a name that was not found skips the filter and goes to
            // cai1v2 with its full list.
            return m.cand[static_cast<std::size_t>(m.start[ix(pos)] + c - 1)] != 'y';
          });
        if (!add(vname, 's', listed)) return;
        again = "E-NOTNEW > 0 after CLCMPA called.";
      }
      // Naming components that are already chosen is refused, not taken as a harmless repeat.
      if (notnew > 0) {
        cmsep("sm", stno, itempos, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
        if (!failed(errmes))
          ovto2(R"(\n Some components of '%t' have been specified )", "more than once.", trim(vars.names[ix(v)]),
                " ", 0, 0, errmes);
        if (!up(errmes)) return;
        return raise_error(kName, again, errmes);
      }
      offset = next;
    }
  }
  if (nstatements > 0) {
    // The marks back into list form, each variable's numbers increasing.
    result.counts.assign(static_cast<std::size_t>(nvar), 0);
    result.list.clear();
    for (std::int32_t v = 1; v <= nvar; ++v) {
      for (std::int32_t k = 1; k <= vars.ncmp[ix(v)]; ++k)
        if (m.chosen[static_cast<std::size_t>(m.start[ix(v)] + k - 1)] == 'y') {
          ++result.counts[ix(v)];
          result.list.push_back(k);
        }
      // Guards the bookkeeping of the two forms. A candidate list naming a component twice would
      // fail here after %all, its count saying 2 where only one mark is set.
      if (result.counts[ix(v)] != m.counts[ix(v)]) return raise_internal(kName, "E-Count mismatch", errmes);
    }
  } else if (deflt == 'a') {
    result = candidates;
  } else if (deflt == 'n') {
    result.counts.assign(static_cast<std::size_t>(nvar), 0);
    result.list.clear();
  } else if (deflt == 'd') {
    result = defchoice;
  } else if (deflt == '?') {
    ovto1(R"(\n The %t variables have not been specified.)", key, 0, errmes);
    if (!up(errmes)) return;
    return raise_error(kName, "E-set not specified", errmes);
  } else {
    // The value of deflt is examined only when no statement was found.
    return raise_internal(kName, "E-Unexpected DEFLT", errmes);
  }
  // Taken from the finished result, so it covers the defaults as well as the marks.
  total = result.total();
  ovto2(R"(\n  Total number (of components) chosen to)", R"(\n   be %t is %i.\n)", descword, " ", total, 0, errmes);
  if (!up(errmes)) return;
}
