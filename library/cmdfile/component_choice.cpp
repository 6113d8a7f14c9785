#include "cmdfile/component_choice.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "cmdfile/cmfile_memory.h"
#include "cmdfile/words.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "utilities/fixed_text.h"

std::int32_t KgChoice::total() const { return std::accumulate(counts.begin(), counts.end(), 0); }

namespace {

constexpr const char* kName = "CMCHSS";

std::size_t ix(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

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
  std::string chosen;
  std::string cand;
  std::vector<std::int32_t> counts;
};

void to_string(const KgChoice& c, const std::vector<std::int32_t>& start, std::string& s) {
  std::size_t p = 0;
  for (std::size_t v = 0; v < c.counts.size(); ++v)
    for (std::int32_t k = 0; k < c.counts[v]; ++k, ++p)
      s[static_cast<std::size_t>(start[v] + c.list[p] - 1)] = 'y';
}

// All candidate components of variable v chosen (or the listed ones); notnew counts those
// chosen before. Reports and returns false for a variable without candidates or a listed
// number that is out of range or no candidate; show() first points at the item in its statement.
template <class Show>
bool mark(Marks& m, const KgVariableTable& vars, std::int32_t v, bool all,
          const std::vector<std::int32_t>& listed, std::string_view classname, std::int32_t& notnew,
          Show&& show, std::string& errmes) {
  const std::int32_t n = vars.ncmp[ix(v)], s = m.start[ix(v)];
  std::int32_t ncand = 0;
  for (std::int32_t k = 1; k <= n; ++k) ncand += m.cand[static_cast<std::size_t>(s + k - 1)] == 'y';
  if (ncand == 0) {
    show();
    if (!failed(errmes))
      ovto2(R"(\n No components of '%t' are %t.)", R"(\x)", trim(vars.names[ix(v)]), classname, 0, 0, errmes);
    return false;
  }
  std::vector<std::int32_t> comps;
  if (all) {
    for (std::int32_t k = 1; k <= n; ++k)
      if (m.cand[static_cast<std::size_t>(s + k - 1)] == 'y') comps.push_back(k);
  } else {
    for (std::int32_t k : listed) {
      if (k < 1 || k > n || m.cand[static_cast<std::size_t>(s + k - 1)] != 'y') {
        show();
        if (!failed(errmes)) ovto1(R"(\n Component number %i chosen is out of range.)", " ", k, errmes);
        return false;
      }
      comps.push_back(k);
    }
  }
  for (std::int32_t k : comps) {
    char& c = m.chosen[static_cast<std::size_t>(s + k - 1)];
    if (c == 'y') {
      ++notnew;
    } else {
      c = 'y';
      ++m.counts[ix(v)];
    }
  }
  return true;
}

}  // namespace

void cmchss(std::string_view classname, std::string_view keywrd, char deflt, const KgVariableTable& vars,
            const KgChoice& candidates, const KgChoice& defchoice, KgChoice& result,
            std::int32_t& total, const KgSetTables* sets, std::int32_t varinfo, std::string& subtdesc,
            std::int32_t capacity, std::string_view capname, std::string& errmes) {
  const auto nvar = static_cast<std::int32_t>(vars.names.size());
  std::int32_t ncomp = 0;
  Marks m;
  for (std::int32_t v = 1; v <= nvar; ++v) {
    m.start.push_back(ncomp);
    ncomp += vars.ncmp[ix(v)];
  }
  const std::string key = trim(keywrd);
  const bool subtotal = lower_case(key) == "subtotal";
  const std::string descword = subtotal ? "summed over" : key;
  const std::string endword = subtotal ? "=" : ";";
  const auto nkey = static_cast<std::int32_t>(std::count(key.begin(), key.end(), ' ')) + 1;
  std::int32_t nstatements = 0;
  bool done = false;
  while (!done) {
    std::int32_t stno = 0;
    cmgnck(keywrd, stno, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, errmes);
    if (!up(errmes)) return;
    if (stno == 0) break;
    if (nstatements++ == 0) {
      m.cand.assign(static_cast<std::size_t>(ncomp), 'n');
      to_string(candidates, m.start, m.cand);
      m.chosen.assign(static_cast<std::size_t>(ncomp), 'n');
      m.counts.assign(static_cast<std::size_t>(nvar), 0);
    }
    const std::int32_t start = std::abs(ovcm::cmst[ix(stno)]);
    std::string w(512, ' ');
    std::int32_t offset = 1, next = 0;
    cmgnwc(w, stno, 1, next, nkey - 1, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
    if (!up(errmes)) return;
    offset = next;
    auto refuse_item = [&](std::int32_t pos, const std::string& item, std::string_view why) {
      cmsep("sm", stno, pos, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
      if (!failed(errmes)) ovto2("Cannot process '%t'.", why, item, " ", 0, 0, errmes);
      if (!up(errmes)) return;
      raise_error(kName, "E-Set or variable info not available", errmes);
    };
    for (;;) {
      cmgnwc(w, stno, offset, next, 0, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
      if (!up(errmes)) return;
      const std::string item = trim(w);
      const std::int32_t itempos = start + next - 1 - static_cast<std::int32_t>(item.size());
      if (item == endword) {
        if (subtotal) {
          std::string rest(4096, ' ');
          cmrfpc(stno, next + 1, rest, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
          // The description ends at the blank before the statement's ";"; an empty one is blank.
          std::string d = trim(rest);
          if (!d.empty() && d.back() == ';') d = trim(d.substr(0, d.size() - 1));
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
          done = true;
        }
        break;
      }
      if (item[0] == '%') {
        const std::string cmd = lower_case(item.substr(1));
        if (cmd == "all") {
          m.chosen = m.cand;
          m.counts = candidates.counts;
        } else if (cmd == "none") {
          m.chosen.assign(static_cast<std::size_t>(ncomp), 'n');
          m.counts.assign(static_cast<std::size_t>(nvar), 0);
        } else if (cmd == "macro" || cmd == "scalar") {
          std::int32_t added = 0;
          for (std::int32_t v = 1; v <= nvar; ++v) {
            if (vars.narg[ix(v)] != 0 || vars.ncmp[ix(v)] != 1) continue;
            const auto p = static_cast<std::size_t>(m.start[ix(v)]);
            if (m.cand[p] == 'y' && m.chosen[p] != 'y') {
              m.chosen[p] = 'y';
              ++m.counts[ix(v)];
              ++added;
            }
          }
          if (added == 0) return raise_error(kName, "E-No macros chosen", errmes);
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
      if (paren == 0) {
        if (sets == nullptr)
          return refuse_item(itempos, item, R"(\n Set name and/or variable argument info is not available.)");
        std::int32_t narg = 0;
        std::vector<std::int32_t> codes;
        std::vector<std::string> elts;
        cmgas(stno, offset, next, sets->stnm, 0, kgmaxarg, narg, codes, elts, errmes);
        if (!up(errmes)) return;
        std::int32_t chosen = 0;
        for (std::int32_t v = 1; v <= nvar; ++v) {
          if (vars.narg[ix(v)] != narg) continue;
          bool same = true;
          for (std::int32_t k = 1; k <= narg && same; ++k) same = vars.argsets[ix(v)][ix(k)] == codes[ix(k)];
          if (!same) continue;
          const std::int32_t before = m.counts[ix(v)];
          for (std::int32_t k = 1; k <= vars.ncmp[ix(v)]; ++k) {
            const auto p = static_cast<std::size_t>(m.start[ix(v)] + k - 1);
            if (m.cand[p] == 'y' && m.chosen[p] != 'y') {
              m.chosen[p] = 'y';
              ++m.counts[ix(v)];
            }
          }
          chosen += m.counts[ix(v)] - before;
        }
        if (chosen == 0) return raise_error(kName, "E-None chosen from set specification", errmes);
        offset = next;
        continue;
      }
      std::int32_t notnew = 0, v = 0;
      bool ok = true;
      auto show_item = [&]() {
        cmsep("sm", stno, itempos, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
      };
      const char* again = "E-NOTNEW > 0 after CHAI1V called.";
      std::string vname;
      if (paren == std::string::npos) {
        char kind = 'a';
        std::vector<std::int32_t> listed(static_cast<std::size_t>(std::max(capacity, 1)), 0);
        std::int32_t count = 0, inc = 0;
        cmgvcl(stno, offset, next, vname, kind, v, vars, 0, capacity, capname, listed, count, inc, errmes);
        if (!up(errmes)) return;
        listed.resize(static_cast<std::size_t>(count));
        ok = mark(m, vars, v, kind == 'a', listed, classname, notnew, show_item, errmes);
        if (!up(errmes)) return;
        // A variable with no component of the kind the statement chooses, or a component number
        // that is not one of them, is the user's mistake: the statement is shown, the variable
        // named, and the run ends as for an unknown name.
        if (!ok) return raise_error(kName, "E-CHAI1V error", errmes);
      } else {
        if (sets == nullptr || varinfo == 0)
          return refuse_item(itempos, item, R"(\n Set,subset and/or variable argument info is not available.)");
        vname = item.substr(0, paren);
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
        for (std::int32_t k = 1; k <= nvar && v == 0; ++k)
          if (lower_case(trim(vars.names[ix(k)])) == lower_case(vname)) v = k;
        // Only the selected components that are candidates.
        std::vector<std::int32_t> cands;
        for (std::int32_t c : listed)
          if (m.cand[static_cast<std::size_t>(m.start[ix(v)] + c - 1)] == 'y') cands.push_back(c);
        ok = mark(m, vars, v, false, cands, classname, notnew, show_item, errmes);
        if (!up(errmes)) return;
        if (!ok) return raise_error(kName, "E-CHAI1V error", errmes);
        again = "E-NOTNEW > 0 after CLCMPA called.";
      }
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
    return raise_internal(kName, "E-Unexpected DEFLT", errmes);
  }
  total = result.total();
  ovto2(R"(\n  Total number (of components) chosen to)", R"(\n   be %t is %i.\n)", descword, " ", total, 0, errmes);
  if (!up(errmes)) return;
}
