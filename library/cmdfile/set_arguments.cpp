#include "cmdfile/set_arguments.h"

#include <algorithm>
#include <cstdlib>

#include "cmdfile/cmfile_memory.h"
#include "cmdfile/component_numbers.h"
#include "cmdfile/words.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "parser/subset_chains.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"

namespace {

struct ArgState {
  std::int32_t state = 1;  // 1 "(" expected, 2 a set or element, 3 "," or ")", 4 ":"
  bool aftercolon = false;
};
ArgState as;

std::size_t ix(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// Number of the name in the list (case and trailing blanks ignored), 0 when absent.
std::int32_t find_name(std::string_view name, const std::vector<std::string>& names,
                       std::int32_t count) {
  const std::string n = lower_case(trim(name));
  for (std::int32_t k = 1; k <= count && ix(k) < names.size(); ++k)
    if (lower_case(trim(names[ix(k)])) == n) return k;
  return 0;
}

// A problem of an argument list: the text, "?" under position pos and the message.
void arg_error(std::string_view text, std::int32_t pos, std::string_view msg, std::int32_t& allright,
               std::string& errmes) {
  allright = 0;
  tstlei(pos, 512, "E 1 410", errmes);
  if (failed(errmes)) return peret("CLAS", errmes);
  std::int32_t tabv = 9;
  ovbnf1("tab", tabv, errmes);
  std::string marker(ix(pos) + 1, ' ');
  for (std::int32_t k = 1; k < pos && ix(k) < text.size(); ++k)
    if (text[ix(k)] == static_cast<char>(tabv)) marker[ix(k)] = static_cast<char>(tabv);
  marker[ix(pos)] = '?';
  ovto1("%t", text.empty() ? std::string_view(" ") : text, 0, errmes);
  if (!failed(errmes)) ovto1("%t", marker, 0, errmes);
  if (!failed(errmes)) ovto1("%t", pad(msg, 80), 0, errmes);
  if (failed(errmes)) return peret("CLAS", errmes);
}

}  // namespace

void clas(char action, std::string_view text, std::int32_t nst, const std::vector<std::string>& stnm,
          std::int32_t eltsok, std::int32_t maxarg, std::int32_t& narg,
          std::vector<std::int32_t>& codes, std::vector<std::string>& eltnames, std::int32_t& goon,
          std::int32_t& allright, std::int32_t& ended, std::int32_t& endpos, std::int32_t colonform,
          std::string& errmes) {
  if (action == 's' || action == 'w') {
    goon = 1;
    allright = 1;
    ended = 0;
    narg = 0;
    codes.assign(static_cast<std::size_t>(std::max(maxarg, 0)), 0);
    eltnames.assign(static_cast<std::size_t>(std::max(maxarg, 0)), std::string(12, ' '));
    as = ArgState{};
  } else if (action != 'c') {
    return raise_internal("CLAS", "E-Unexpected ACTION", errmes);
  }
  const std::string seps = colonform != 0 ? "(),:" : "(),";
  // A new argument; beyond the largest number it is refused and nothing is stored.
  auto add = [&](std::int32_t code, std::string_view elt, std::int32_t pos) -> bool {
    if (narg >= maxarg) {
      arg_error(text, pos, "Too many arguments. At most " + std::to_string(maxarg) + " are allowed.",
                allright, errmes);
      return false;
    }
    ++narg;
    codes[ix(narg)] = code;
    eltnames[ix(narg)] = pad(elt, 12);
    return true;
  };
  std::int32_t p = 1;
  while (goon != 0 && ended == 0) {
    std::int32_t found = 0, f = 0, l = 0;
    ovgnw2(text, p, 1, seps, found, f, l, errmes);
    if (failed(errmes)) return peret("CLAS", errmes);
    if (found == 0) break;
    const std::string tok(text.substr(ix(f), static_cast<std::size_t>(l - f + 1)));
    p = l + 1;
    auto stop = [&](std::string_view msg) {
      arg_error(text, f, msg, allright, errmes);
      goon = 0;
    };
    if (as.state == 1) {
      if (tok == "(")
        as.state = 2;
      else
        stop("Expecting '('.");
    } else if (as.state == 2) {
      bool letter = false;
      ovislt(tok[0], letter, errmes);
      if (tok[0] == '"') {
        if (tok.size() < 3 || tok.back() != '"') {
          stop(R"(Element name must begin and end with " and contain no spaces.)");
        } else {
          // The list is refused after these, but read on as if the element were taken, so that
          // each fault is reported once.
          if (eltsok == 0)
            arg_error(text, f, "Element names not allowed here", allright, errmes);
          else if (tok.size() - 2 > 12)
            arg_error(text, f, "Element names are restricted to 12 characters.", allright, errmes);
          else
            add(0, std::string_view(tok).substr(1, tok.size() - 2), f);
          as.state = colonform != 0 ? 4 : 3;
        }
      } else if (letter) {
        const std::int32_t s = find_name(tok, stnm, nst);
        if (s == 0)
          arg_error(text, f, "Unknown set name '" + tok + "'.", allright, errmes);
        else if (as.aftercolon && narg > 0)
          codes[ix(narg)] = -s;
        else if (!as.aftercolon)
          add(s, "", f);
        as.aftercolon = false;
        as.state = 3;
      } else {
        stop("Expecting a set name");
      }
    } else if (as.state == 3) {
      if (tok == ",") {
        as.state = 2;
      } else if (tok == ")") {
        ended = 1;
        endpos = f;
      } else {
        stop("Expected ',' or ')'.");
      }
    } else {
      if (tok == ":") {
        as.state = 2;
        as.aftercolon = true;
      } else {
        stop("Expected ':' and setname.");
      }
    }
    if (failed(errmes)) return;
  }
  if (ended != 0 || goon == 0 || action != 'w') return;
  const std::int32_t at = static_cast<std::int32_t>(trim(text).size()) + 1;
  const char* msg = as.state == 1   ? "Expecting '('."
                    : as.state == 4 ? "Expected ':' and setname."
                    : as.state == 3 ? "Expecting ')' to end arguments"
                    : eltsok != 0   ? "Expecting set/element followed by ')' to end arguments"
                                    : "Expecting set followed by ')' to end arguments";
  arg_error(text, std::min(at, 512), msg, allright, errmes);
  goon = 0;
}

void cmgas(std::int32_t stno, std::int32_t offset, std::int32_t& next,
           const std::vector<std::string>& stnm, std::int32_t eltsok, std::int32_t maxarg,
           std::int32_t& narg, std::vector<std::int32_t>& codes, std::vector<std::string>& eltnames,
           std::string& errmes) {
  std::int32_t goon = 1, allright = 1, ended = 0, endpos = 0;
  const auto nst = static_cast<std::int32_t>(stnm.size());
  for (bool first = true;; first = false) {
    std::string word(80, ' ');
    cmgnwc(word, stno, offset, next, 0, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen,
           errmes);
    if (failed(errmes)) return peret("CMGAS", errmes);
    std::string w = trim(word);
    if (first) {
      const std::size_t b = w.find('(');
      if (b == std::string::npos) return raise_internal("CMGAS", "E-no (", errmes);
      w = w.substr(b);
    }
    clas(first ? 's' : 'c', w, nst, stnm, eltsok, maxarg, narg, codes, eltnames, goon, allright,
         ended, endpos, 0, errmes);
    if (failed(errmes)) return peret("CMGAS", errmes);
    if (goon == 0 || allright == 0) return raise_error("CMGAS", "E-Error reading set arguments", errmes);
    if (ended != 0) return;
    if (w == ";") return raise_error("CMGAS", "E-Error reading set arguments", errmes);
    offset = next;
  }
}

void cmgvcl(std::int32_t stno, std::int32_t offset, std::int32_t& next, std::string& varname,
            char& kind, std::int32_t& ivar, const KgVariableTable& vars, std::int32_t levels,
            std::int32_t capacity, std::string_view capname, std::span<std::int32_t> list,
            std::int32_t& count, std::int32_t& increasing, std::string& errmes) {
  count = 0;
  kind = 'a';
  std::string word(512, ' ');
  cmgnwc(word, stno, offset, next, 0, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
  if (failed(errmes)) return peret("CMGVCL", errmes);
  varname = trim(word);
  const auto nvar = static_cast<std::int32_t>(vars.names.size());
  ivar = find_name(varname, vars.names, nvar);
  if (ivar == 0 && levels != 0)
    ivar = find_name(varname, vars.levelnames, static_cast<std::int32_t>(vars.levelnames.size()));
  if (ivar == 0) {
    const std::int32_t start = std::abs(ovcm::cmst[ix(stno)]);
    cmsep("sm", stno, start + offset - 1 + static_cast<std::int32_t>(word.find_first_not_of(' ')),
          ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
    if (!failed(errmes))
      ovto1(levels != 0 ? " '%t' is not one of the variables (linear or levels)."
                        : " '%t' is not one of the variables.",
            varname, 0, errmes);
    if (failed(errmes)) return peret("CMGVCL", errmes);
    return raise_error("CMGVCL", "E-Unknown variable", errmes);
  }
  bool started = false;
  for (;;) {
    const std::int32_t before = next;
    cmgnwc(word, stno, before, next, 0, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen,
           errmes);
    if (failed(errmes)) return peret("CMGVCL", errmes);
    const std::string w = trim(word);
    if (kind == 'a' && !(w[0] >= '0' && w[0] <= '9')) {
      next = before;
      return;
    }
    kind = 's';
    std::int32_t ok = 0, ended = 0, endpos = 0;
    clcmp2(started ? 'c' : 's', w, 1, varname, vars.ncmp[ix(ivar)], capacity, capname, list, 0, 0,
           count, ok, increasing, ended, endpos, 1, 0, 0, errmes);
    if (failed(errmes)) return peret("CMGVCL", errmes);
    started = true;
    if (ok == 0) return raise_error("CMGVCL", "E- can not find components.", errmes);
    if (ended != 0) {
      next = before;
      return;
    }
  }
}

void clcma1(std::int32_t s, std::int32_t depth, std::span<const std::int32_t> chain,
            std::int32_t j, const KgSetTables& sets, std::int32_t& pos, std::string& errmes) {
  pos = j;
  if (depth < 0) return raise_internal("CLCMA1", "E-Bad LEVEL", errmes);
  const bool intertemporal = ix(s) < sets.sttp.size() && sets.sttp[ix(s)] == 'i';
  const auto nrel = static_cast<std::int32_t>(sets.ssltsn.size());
  for (std::int32_t k = 1; k <= depth; ++k) {
    const std::int32_t link = chain[ix(k)];
    if (link < 1 || link > nrel) return raise_internal("CLCMA1", "E-Bad POS1", errmes);
    if (intertemporal) {
      if (ix(link) >= sets.ssios.size()) return raise_internal("CLCMA1", "E-Bad SSIOS POS", errmes);
      pos += sets.ssios[ix(link)];
    } else {
      if (ix(link) >= sets.ssmpst.size()) return raise_internal("CLCMA1", "E-Bad POS1", errmes);
      const std::int32_t m = sets.ssmpst[ix(link)] + pos - 1;
      if (m < 1 || ix(m) >= sets.ssmp.size()) return raise_internal("CLCMA1", "E-Bad SSMP POS", errmes);
      pos = sets.ssmp[ix(m)];
    }
  }
}

void clcmpa(std::string_view varname, const std::vector<std::string>& eltnames,
            const std::vector<std::int32_t>& codes, std::int32_t narg, const KgSetTables& sets,
            const KgVariableTable& vars, std::int32_t capacity, std::string_view capname,
            std::int32_t offset, std::span<std::int32_t> list, std::int32_t& count,
            std::int32_t levels, std::int32_t& ok, std::int32_t& increasing, std::string& errmes) {
  if (narg > kgmaxarg) return raise_internal("CLCMPA", "E-XMMARG too small", errmes);
  ok = 0;
  auto user_error = [&]() {
    if (failed(errmes)) return peret("CLCMPA", errmes);
    std::int32_t rec = 0;
    ovrec(rec, errmes);
    if (failed(errmes)) return peret("CLCMPA", errmes);
    if (rec == 0) raise_error("CLCMPA", "E-Unexpected input in non-recovery mode", errmes);
  };
  std::int32_t v = find_name(varname, vars.names, static_cast<std::int32_t>(vars.names.size()));
  if (v == 0 && levels != 0)
    v = find_name(varname, vars.levelnames, static_cast<std::int32_t>(vars.levelnames.size()));
  if (v == 0) {
    ovto1(R"(\n Unknown variable '%t'.)", varname, 0, errmes);
    return user_error();
  }
  const std::int32_t vn = vars.narg[ix(v)];
  if (narg != vn) {
    ovto2(R"(\n Expected %i arguments for variable '%t',)", " but found %i.", varname, " ", vn, narg,
          errmes);
    return user_error();
  }
  std::vector<std::int32_t> lo(7, 1), hi(7, 1), fixed(7, 0), sizes(7, 1), depths(7, 0);
  // The chain of subset statements from each set argument up to the variable's argument set;
  // post-simulation subset statements are not followed.
  constexpr std::int32_t kPathCap = 200;
  std::vector<std::vector<std::int32_t>> chains(7, std::vector<std::int32_t>(kPathCap, 0));
  const auto nss = static_cast<std::int32_t>(std::min(sets.ssltsn.size(), sets.ssbgsn.size()));
  for (std::int32_t k = 1; k <= vn; ++k) {
    const std::int32_t a = vars.argsets[ix(v)][ix(k)];
    sizes[ix(k)] = sets.ssz[ix(a)];
    const std::int32_t code = codes[ix(k)];
    if (code == 0) {
      std::int32_t p = 0;
      const std::string e = lower_case(trim(eltnames[ix(k)]));
      for (std::int32_t q = 1; q <= sets.ssz[ix(a)] && p == 0; ++q)
        if (lower_case(trim(sets.stel[ix(sets.elad[ix(a)] + q - 1)])) == e) p = q;
      if (p == 0) {
        ovto2(R"(\n Argument number %i of variable '%t' is '"%t"'.)", R"(\x)", varname,
              trim(eltnames[ix(k)]), k, 0, errmes);
        if (!failed(errmes))
          ovto1(R"(\n  This is not an element of the required set '%t'.)", trim(sets.stnm[ix(a)]), 0,
                errmes);
        return user_error();
      }
      fixed[ix(k)] = p;
    } else if (code > 0) {
      bool subset = false;
      klsmis(code, a, true, nss, nss, sets.ssltsn, sets.ssbgsn, subset, depths[ix(k)], kPathCap,
             capname, 0, chains[ix(k)], errmes);
      if (failed(errmes)) return peret("CLCMPA", errmes);
      if (!subset) {
        ovto2(R"(\n Argument number %i of variable '%t' is '%t'.)", R"(\x)", varname,
              trim(sets.stnm[ix(code)]), k, 0, errmes);
        if (!failed(errmes))
          ovto1(R"(\n  This is not a subset of the required set '%t'.)", trim(sets.stnm[ix(a)]), 0,
                errmes);
        return user_error();
      }
      hi[ix(k)] = sets.ssz[ix(code)];
    } else {
      return raise_internal("CLCMPA", "E-Unexpected ARG value", errmes);
    }
  }
  increasing = 1;
  std::int32_t last = 0;
  std::vector<std::int32_t> idx(7, 1);
  // Nested over the seven indices, the first fastest.
  for (;;) {
    std::int64_t comp = 0, stride = 1;
    for (std::int32_t k = 1; k <= vn; ++k) {
      std::int32_t p = fixed[ix(k)];
      if (p == 0) {
        clcma1(codes[ix(k)], depths[ix(k)], chains[ix(k)], idx[ix(k)], sets, p, errmes);
        if (failed(errmes)) return peret("CLCMPA", errmes);
      }
      comp += (p - 1) * stride;
      stride *= sizes[ix(k)];
    }
    ++count;
    incpar(offset + count, capacity, capname, errmes);
    if (failed(errmes)) return peret("CLCMPA", errmes);
    const auto c = static_cast<std::int32_t>(comp + 1);
    list[ix(offset + count)] = c;
    if (c <= last) increasing = 0;
    last = c;
    std::int32_t k = 1;
    while (k <= 7) {
      if (idx[ix(k)] < hi[ix(k)]) {
        ++idx[ix(k)];
        break;
      }
      idx[ix(k)] = 1;
      ++k;
    }
    if (k > 7) break;
  }
  ok = 1;
}
