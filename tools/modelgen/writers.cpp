// Writing the Auxiliary Statement file (records framed by their lengths), the Auxiliary Table
// file and the data file (header arrays, through the library's writers), and the listing.
#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "complementarity.h"
#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "model.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "messages/aux_identity.h"
#include "utilities/fixed_text.h"
#include "utilities/unit_table.h"

namespace modelgen {
namespace {

const std::string kBlank4 = "    ";
constexpr const char* kDtxtLong = "Date and time this file was created";
const std::string kCompilerLong = "Name of the compiler that built the program which created this file";
constexpr std::int32_t kRecordWords = 8000;

// A unit of the table connected to a new unformatted file.
struct Unit {
  std::int32_t no = 0;
  std::string error;
  explicit Unit(const std::string& path, bool ha) {
    std::string e;
    ovunit("new", no, e);
    if (failed(e)) {
      error = e;
      return;
    }
    platform::OpenRequest rq;
    rq.name = path;
    rq.status = platform::FileStatus::replace;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    if (platform::unit_open(no, rq, iomsg) != 0) {
      error = "cannot create " + path + ": " + iomsg;
      return;
    }
    ovbas1::setovishafile(no, ha ? 1 : 0, e);
    if (failed(e)) error = e;
  }
  ~Unit() {
    std::string iomsg, e;
    platform::unit_close(no, false, iomsg);
    ovunit("end", no, e);
  }
};

class Axs {
 public:
  explicit Axs(const Model& m) : m_(m) {}
  std::string write(std::int32_t unit);

 private:
  const Model& m_;
  std::int32_t unit_ = 0;
  std::string error_;
  platform::RecordWriter w_;

  void begin() {
    w_.clear();
    w_.put_text(kBlank4);
  }
  void put() {
    if (!error_.empty()) return;
    std::string iomsg;
    if (platform::unit_write_record(unit_, w_.bytes(), iomsg) != 0) error_ = "write failed: " + iomsg;
  }
  void marker(const char* name) {
    w_.clear();
    w_.put_text(name);
    put();
  }
  void kind(const std::string& k, std::int32_t number) {
    begin();
    w_.put_text(k, 2);
    w_.put_i32(number);
    put();
  }
  void logical(bool v) { w_.put_i32(v ? 1 : 0); }

  const Coef& coef(std::int32_t c) const { return m_.coefs[static_cast<std::size_t>(c - 1)]; }
  const Set& set(std::int32_t s) const { return m_.sets[static_cast<std::size_t>(s - 1)]; }

  void header_part();
  void action(const Statement& s);
  void group(const Statement& s);
  void budx(const BudxAction& a, std::int32_t section_file);
};

void Axs::header_part() {
  const Model& m = m_;
  std::int32_t ncvcstn = 0, nvcstn = 0, neqstn = 0, ncsstn = 0, ncsrig = 0, ncsmvc = 0;
  for (const Coef& c : m.coefs) ncsstn += static_cast<std::int32_t>(c.sets.size());
  for (const Variable& v : m.vars) nvcstn += static_cast<std::int32_t>(v.sets.size());
  for (const Equation& e : m.eqs) neqstn += static_cast<std::int32_t>(e.sets.size());
  for (const Statement& s : m.statements) ncsrig += static_cast<std::int32_t>(s.csrig.size());
  for (const Statement& s : m.statements)
    if (s.kind == "sf" && s.valuekind == "cf") ++ncsmvc;
  // The condensed system holds the variables of status "c"; the backsolved-system table holds
  // those of "c" and "b" (the "b" ones are computed again from the solution).
  std::int32_t numcvc = 0, numbvc = 0, nbvcstn = 0;
  for (const Variable& v : m.vars) {
    ncsmvc += static_cast<std::int32_t>(v.smcoefs.size());
    const auto n = static_cast<std::int32_t>(v.sets.size());
    if (v.status == 'c') {
      ++numcvc;
      ncvcstn += n;
    }
    if (v.status == 'c' || v.status == 'b') {
      ++numbvc;
      nbvcstn += n;
    }
  }
  std::int32_t nfm = 0, nrd = 0, nwr = 0, nds = 0, nud = 0, nas = 0;
  for (const Statement& s : m.statements) {
    nfm += s.kind == "fm" || s.kind == "as";
    nas += s.kind == "as";
    nrd += s.kind == "rd";
    nwr += s.kind == "wr" || s.kind == "wm";
    nds += s.kind == "ds";
    nud += s.kind == "ud";
  }
  std::int32_t ntr = 0;
  for (const Statement& s : m.statements) ntr += s.kind == "tr";
  (void)nud;
  marker("XSVN");
  begin();
  w_.put_i32(m.version);
  put();
  marker("BENF");
  begin();
  for (std::int32_t v : {numcvc, ncvcstn, numbvc, nbvcstn}) w_.put_i32(v);
  put();
  begin();
  for (std::int32_t v : {static_cast<std::int32_t>(m.statements.size()), ncsrig, ncsmvc}) w_.put_i32(v);
  put();
  begin();
  w_.put_i32(static_cast<std::int32_t>(m.indices.size()));
  put();
  begin();
  w_.put_i32(nfm);
  put();
  begin();
  w_.put_i32(static_cast<std::int32_t>(m.eqocc.size()));
  w_.put_i32(static_cast<std::int32_t>(m.vcocc.size()));
  put();
  marker("DVEN");
  begin();
  for (std::int32_t v : m.interp) w_.put_i32(v);
  put();
  marker("BPNF");
  begin();
  for (bool f : m.flags) logical(f);
  put();
  begin();
  for (std::int32_t v :
       {static_cast<std::int32_t>(m.coefs.size()), static_cast<std::int32_t>(m.vars.size()),
        static_cast<std::int32_t>(m.eqs.size()), static_cast<std::int32_t>(m.files.size()),
        static_cast<std::int32_t>(m.sets.size()), static_cast<std::int32_t>(m.subsets.size()), nrd,
        nwr, nds, nvcstn, neqstn, ncsstn, nas, ntr, static_cast<std::int32_t>(m.comps.size())})
    w_.put_i32(v);
  put();
  begin();
  const std::int32_t eqfile = m.flags[3] ? 1 : 0;
  for (std::int32_t v : {eqfile, nds, nwr, static_cast<std::int32_t>(m.eqs.size()), m.unused14})
    w_.put_i32(v);
  put();
  begin();
  w_.put_text(m.information, 512);
  put();
  begin();
  w_.put_text(m.generated, 40);
  put();
}

void Axs::action(const Statement& s) {
  const bool cfixed = std::any_of(s.fixed.begin(), s.fixed.end(), [](std::int32_t e) { return e > 0; });
  const std::string name = s.variable ? m_.vars[static_cast<std::size_t>(s.object - 1)].name
                                      : coef(s.object).name;
  const std::string label = s.variable ? m_.vars[static_cast<std::size_t>(s.object - 1)].label
                                       : coef(s.object).label;
  const char type = s.variable ? 'r' : coef(s.object).type;
  if (s.kind == "wm") {
    const Coef& c = coef(s.object);
    begin();
    w_.put_text("c");
    w_.put_i32(0);
    w_.put_text(c.name, 12);
    w_.put_i32(c.mapdom);
    w_.put_i32(c.mapcod);
    put();
  }
  const bool longrec = s.kind == "wr" || s.kind == "wm";
  begin();
  w_.put_text(cfixed ? "c" : "s");
  w_.put_i32(s.kind == "ds" && s.variable ? -s.object : s.object);
  w_.put_i32(static_cast<std::int32_t>(s.argsets.size()));
  for (std::int32_t a : s.argsets) w_.put_i32(a);
  w_.put_i32(s.file);
  w_.put_i32(s.file2);
  w_.put_text(std::string(1, s.form));
  w_.put_text(s.header, 4);
  w_.put_text(s.header2, 4);
  w_.put_i32(longrec ? 70 : 0);
  w_.put_text(std::string(1, type));
  logical(false);
  w_.put_text(name, 15);
  logical(s.updmod);
  w_.put_text(std::string(1, s.prelim));
  w_.put_text(s.too, 3);
  w_.put_text(std::string(1, s.sep));
  w_.put_i32(s.readno);
  // "y" for a coefficient that an update changes: its READ is repeated in later passes and takes
  // the updated values.
  bool updated = false;
  if (!s.variable)
    for (const Statement& u : m_.statements) updated = updated || (u.kind == "ud" && u.object == s.object);
  w_.put_text(updated ? "y" : "n");
  w_.put_text(label, 80);
  w_.put_text(" ");
  logical(s.variable);
  w_.put_text(std::string(1, s.ifexists));
  put();
  if (longrec) {
    begin();
    w_.put_text(s.longname, 70);
    put();
  }
  if (cfixed) {
    begin();
    for (std::int32_t e : s.fixed) w_.put_i32(e);
    logical(false);
    put();
  }
}

void Axs::group(const Statement& s) {
  if (s.kind == "nu" || s.kind == "tr" || s.kind == "zd") return;
  // A condensation formula's group steps straight over its token cells; in the catalogue frame
  // and in the older release's file a formula's or assertion's one record is its array: no
  // routine reads a kind record before it.
  const bool arrays_only = m_.frame == "catalogue" || m_.version == auxid::axs_version_quilma;
  if (!s.condensation && !(arrays_only && (s.kind == "fm" || s.kind == "as")))
    kind(s.kind, s.recordno > 0 ? s.recordno : s.number);
  if (s.kind == "rd" || s.kind == "wr" || s.kind == "wm" || s.kind == "ds") return action(s);
  if (s.kind == "ss") {
    const Set& small = set(s.object);
    const Set& big = set(s.file2);
    begin();
    if (s.form == 'd') {
      // A set difference: the big set, the removed set and the chain from it to the big set.
      w_.put_i32(s.file2);
      w_.put_i32(s.var);
      w_.put_i32(static_cast<std::int32_t>(s.argsets.size()));
      for (std::int32_t k : s.argsets) w_.put_i32(k);
      w_.put_text(small.name, 12);
      w_.put_text(big.name, 12);
    } else if (big.type == 'i') {
      // A run of consecutive elements of an intertemporal set.
      w_.put_i32(s.readno);
      w_.put_i32(s.object);
      w_.put_i32(s.file2);
      w_.put_text(std::string(1, small.elst == 'i' ? 'i' : 'f'));
      w_.put_text(small.name, 12);
      w_.put_text(big.name, 12);
      w_.put_text("n");
    } else {
      w_.put_i32(s.readno);
      w_.put_i32(s.object);
      w_.put_i32(s.file2);
      w_.put_text(std::string(1, s.form));
      w_.put_i32(s.file);
      w_.put_text(s.header, 4);
      w_.put_text(small.name, 12);
      w_.put_text(big.name, 12);
      w_.put_text("n");
    }
    put();
    return;
  }
  if (s.kind == "st") {
    const Set& t = set(s.object);
    begin();
    w_.put_i32(s.object);
    w_.put_text(t.name, 12);
    w_.put_i32(t.size);
    w_.put_text(std::string(1, t.type));
    w_.put_text(std::string(1, t.szst));
    w_.put_text(std::string(1, t.elst));
    w_.put_i32(t.elfn);
    w_.put_text(t.elhd, 4);
    w_.put_i32(t.isin);
    w_.put_i32(t.iein);
    w_.put_i32(t.szcn);
    w_.put_i32(t.iscn);
    w_.put_i32(t.iecn);
    w_.put_text(t.stem, 6);
    w_.put_text(std::string(1, t.setcnd));
    w_.put_i32(t.setno1);
    w_.put_i32(t.setno2);
    logical(t.iscomp);
    w_.put_text("n");
    put();
    return;
  }
  if (s.kind == "cv") {
    const Coef& c = coef(s.object);
    begin();
    w_.put_text(std::string(1, s.when));
    w_.put_text(s.relation, 2);
    w_.put_text(s.bound, 20);
    w_.put_i32(s.object);
    w_.put_i32(static_cast<std::int32_t>(s.argsets.size()));
    for (std::int32_t a : s.argsets) w_.put_i32(a);
    w_.put_text(c.name, 12);
    logical(s.nostart);
    put();
    return;
  }
  if (s.kind == "sf") {
    const Variable& v = m_.vars[static_cast<std::size_t>(s.var - 1)];
    begin();
    w_.put_text(std::string(1, s.sign));
    w_.put_text(s.valuekind, 2);
    w_.put_i32(static_cast<std::int32_t>(s.constant.size()));
    w_.put_text(s.constant, 20);
    w_.put_text("", 20);
    w_.put_i32(s.na);
    w_.put_i32(s.nb);
    w_.put_i32(s.na + s.nb);
    for (std::int32_t l : s.loops) w_.put_i32(l);
    w_.put_i32(s.var);
    w_.put_text(v.name, 15);
    w_.put_i32(static_cast<std::int32_t>(v.sets.size()));
    for (std::int32_t x : s.varsrc) w_.put_i32(x);
    for (std::int32_t x : v.sets) w_.put_i32(x);
    w_.put_i32(static_cast<std::int32_t>(s.coefsets.size()));
    for (std::int32_t x : s.coefsrc) w_.put_i32(x);
    for (std::int32_t x : s.coefsets) w_.put_i32(x);
    put();
    return;
  }
  // A computed statement: its token cells as one counted run.
  if (!error_.empty()) return;
  const auto n = static_cast<std::int32_t>(s.cells.size());
  std::string e;
  wr1c1b(unit_, n, StrArrayIn{s.cells, 4}, 1, n, kRecordWords, kBlank4, e);
  if (failed(e)) error_ = e;
}

void Axs::budx(const BudxAction& a, std::int32_t section_file) {
  kind(a.kind, 0);
  if (a.kind == "sf") {
    begin();
    w_.put_i32(a.rdfn);
    w_.put_i32(a.wrfn);
    w_.put_text(std::string(1, a.fltp));
    put();
  } else if (a.kind == "wr" || a.kind == "wm") {
    if (a.kind == "wm") {
      begin();
      w_.put_text(std::string(1, a.mapform));
      put();
    }
    const Coef& c = coef(a.coef);
    begin();
    w_.put_text("s");
    w_.put_i32(a.coef);
    w_.put_i32(static_cast<std::int32_t>(c.sets.size()));
    for (std::int32_t x : c.sets) w_.put_i32(x);
    w_.put_i32(section_file);
    w_.put_i32(0);
    w_.put_text("h");
    w_.put_text(a.header, 4);
    w_.put_text("", 4);
    w_.put_i32(70);
    w_.put_text(std::string(1, c.type));
    logical(false);
    w_.put_text(c.name, 15);
    logical(false);
    w_.put_text(std::string(1, a.inread));
    w_.put_text("row");
    w_.put_text(",");
    w_.put_i32(a.readno);
    w_.put_text(std::string(1, a.extrapolate));
    w_.put_text(c.label, 80);
    put();
    begin();
    std::string ln;
    for (const Statement& s : m_.statements)
      if (s.kind == "rd" && s.readno == a.readno) ln = s.longname;
    w_.put_text(ln, 70);
    put();
  } else if (a.kind == "cv") {
    begin();
    w_.put_text(a.relation, 2);
    w_.put_text(a.bound, 20);
    put();
  } else if (a.kind == "sn" || a.kind == "el") {
    begin();
    w_.put_i32(a.set);
    w_.put_text(a.header, 4);
    put();
  } else if (a.kind == "ef") {
    begin();
    w_.put_text(std::string(1, a.efact));
    put();
  }
}

std::string Axs::write(std::int32_t unit) {
  unit_ = unit;
  header_part();
  for (const Phase& p : m_.phases) {
    marker(p.marker.c_str());
    // A compiled submatrix's block is a run of token cells, empty: its routine steps over it,
    // and the arithmetic error report reads it back as the expression evaluated.
    std::size_t c = 0;
    auto compiled_before = [&](std::size_t k) {
      for (; c < p.compiled.size() && p.compiled[c].first == k; ++c) {
        if (!error_.empty()) return;
        const std::vector<std::string> none;
        std::string e;
        wr1c1b(unit_, 1, StrArrayIn{none, 4}, 1, 0, kRecordWords, kBlank4, e);
        if (failed(e)) error_ = e;
      }
    };
    for (std::size_t k = 0; k < p.statements.size(); ++k) {
      compiled_before(k);
      group(m_.statements[p.statements[k]]);
      for (const Statement& t : m_.statements[p.statements[k]].unlisted) group(t);
    }
    compiled_before(p.statements.size());
  }
  std::int32_t section = 0;
  for (const BudxAction& a : m_.budx) {
    if (a.kind == "sf") section = a.wrfn;
    budx(a, section);
  }
  kind("dn", 0);
  return error_;
}

// The table file's headers through the library's header-array writers.
class Axt {
 public:
  Axt(const Model& m, std::int32_t unit) : m_(m), u_(unit) {}
  std::string error;

  void strings(const char* h, const std::vector<std::string>& v, std::int32_t len, const char* ln) {
    if (failed(error)) return;
    std::vector<std::string> items = v;
    const auto n = static_cast<std::int32_t>(items.size());
    if (items.empty()) items.push_back(std::string(static_cast<std::size_t>(len), ' '));
    putcv(u_, h, StrArrayIn{items, len}, static_cast<std::int32_t>(items.size()), 1, n, len, ln, error);
  }
  void chars(const char* h, const std::string& v, const char* ln) {
    std::vector<std::string> items;
    for (char c : v) items.emplace_back(1, c);
    strings(h, items, 1, ln);
  }
  void ints(const char* h, const std::vector<std::int32_t>& v, const char* ln) {
    if (failed(error)) return;
    std::vector<std::int32_t> items = v;
    const auto n = static_cast<std::int32_t>(items.size());
    if (items.empty()) items.push_back(0);
    putiv(u_, h, items, static_cast<std::int32_t>(items.size()), 1, n, 1, ln, error);
  }
  void matrix(const char* h, const std::vector<std::int32_t>& v, std::int32_t rows,
              std::int32_t cols, const char* ln) {
    if (failed(error)) return;
    std::vector<std::int32_t> items = v;
    if (items.empty()) items.push_back(0);
    putim(u_, h, items, std::max(rows, 1), std::max(cols, 1), rows, cols, ln, error);
  }

 private:
  const Model& m_;
  std::int32_t u_;
};

// The identification headers every data file of the system opens with; the clock and the
// identification may be fixed so that two runs write the same bytes.
std::string creation_headers(std::int32_t u, const Clock& clock, const std::string& ident) {
  std::string e;
  std::vector<std::string> t(3, std::string(70, ' '));
  t[0] = pad(clock.identification.empty() ? ident : clock.identification, 70);
  relinf(t[1], e);
  if (clock.time.empty()) ovtdc(t[2], e);
  else t[2] = pad(clock.time, 70);
  if (failed(e)) return e;
  const std::string creation = pad("CREATION INFORMATION", 70);
  putcv(u, "XXCR", StrArrayIn{t, 70}, 3, 1, 2, 70, creation, e);
  if (!failed(e)) putcv(u, "XXCD", StrArrayIn{t, 70}, 3, 3, 1, 70, creation, e);
  std::vector<std::string> comp(1, pad(auxid::compiler_name, 6));
  if (!failed(e)) putcv(u, "XXCP", StrArrayIn{comp, 6}, 1, 1, 1, 6, kCompilerLong, e);
  std::string wt = "ha";
  if (!failed(e)) ovflwt("wr", u, wt, e);
  std::int32_t four = 4;
  if (!failed(e)) ovflnb("wr", u, four, e);
  return failed(e) ? e : "";
}

template <class T, class F>
std::vector<std::string> each(const std::vector<T>& v, F f) {
  std::vector<std::string> out;
  for (const T& x : v) out.push_back(f(x));
  return out;
}
template <class T, class F>
std::vector<std::int32_t> each_int(const std::vector<T>& v, F f) {
  std::vector<std::int32_t> out;
  for (const T& x : v) out.push_back(f(x));
  return out;
}
std::string lower_text(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Whether a formula's left side covers every value of its coefficient: every argument an index
// of an ALL over the coefficient's own set at that position.
bool covers_all(const Model& m, const Statement& st, const Coef& c) {
  const std::string& t = st.text;
  std::map<std::string, std::int32_t> index_set;
  std::size_t at = 0;
  auto skip_blanks = [&]() {
    while (at < t.size() && t[at] == ' ') ++at;
  };
  skip_blanks();
  while (at < t.size() && t[at] == '(') {
    const std::size_t close = t.find(')', at);
    if (close == std::string::npos) return false;
    const std::string q = t.substr(at + 1, close - at - 1);
    if (q.find(':') != std::string::npos) return false;  // a condition: only some values
    std::vector<std::string> parts;
    std::istringstream in(q);
    for (std::string p; std::getline(in, p, ',');) parts.push_back(p);
    if (parts.size() != 3 || lower_text(parts[0]) != "all") return false;
    const auto set = m.setno.find(lower_text(parts[2]));
    if (set == m.setno.end()) return false;
    index_set[parts[1]] = set->second;
    at = close + 1;
    skip_blanks();
  }
  const std::size_t eq = t.find('=', at), open = t.find('(', at);
  if (open == std::string::npos || (eq != std::string::npos && open > eq)) return c.sets.empty();
  const std::size_t close = t.find(')', open);
  if (close == std::string::npos) return false;
  std::vector<std::string> args;
  std::istringstream in(t.substr(open + 1, close - open - 1));
  for (std::string a; std::getline(in, a, ',');) args.push_back(a);
  if (args.size() != c.sets.size()) return false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const auto i = index_set.find(args[k]);
    if (i == index_set.end() || i->second != c.sets[k]) return false;
  }
  return true;
}

// How many of each coefficient's values the model's reads and formulas assign: "a" all, "s"
// some, "n" none (what an extra statement of a Command file may write or display).
std::string assigned_values(const Model& m) {
  std::string as(m.coefs.size(), 'n');
  for (const Statement& st : m.statements) {
    if ((st.kind != "rd" && st.kind != "fm") || st.csrig.empty()) continue;
    const std::int32_t n = st.kind == "rd" ? st.object : st.csrig.front();
    if (n < 1 || static_cast<std::size_t>(n) > m.coefs.size()) continue;
    char& a = as[static_cast<std::size_t>(n - 1)];
    const Coef& c = m.coefs[static_cast<std::size_t>(n - 1)];
    bool all = false;
    if (st.kind == "rd")
      all = std::all_of(st.fixed.begin(), st.fixed.end(), [](std::int32_t e) { return e == 0; });
    else
      all = covers_all(m, st, c);
    if (all) a = 'a';
    else if (a == 'n') a = 's';
  }
  return as;
}

template <class T, class F>
std::string each_char(const std::vector<T>& v, F f) {
  std::string out;
  for (const T& x : v) out += f(x);
  return out;
}

}  // namespace

std::string write_axs(const Model& m, const std::string& path) {
  Unit u(path, false);
  if (!u.error.empty()) return u.error;
  return Axs(m).write(u.no);
}

std::string write_axt(const Model& m, const Clock& /*clock*/, const std::string& path) {
  Unit u(path, true);
  if (!u.error.empty()) return u.error;
  // The identity headers first, the ones the programs compare with their own.
  Axt x(m, u.no);
  x.strings("DTXT", {m.generated}, 40, kDtxtLong);
  x.strings("TSFN", {m.definition, m.storedinput}, 256, "Model file and Stored-input file of the generator");
  x.strings("90CD", {std::string(auxid::current_generation)}, 1, "Generated for the current generation of the libraries");
    x.ints("XXPR", {auxid::program_version, auxid::release_for_version(m.version)}, "Program and ORVANTA Release version integers");
  x.strings("XXCP", {std::string(auxid::compiler_name)}, 6, kCompilerLong.c_str());
  const auto& st = m.statements;
  std::int32_t nud = 0;
  for (const Statement& s : st) nud += s.kind == "ud";
  const auto ncs = static_cast<std::int32_t>(m.coefs.size());
  // Update tables, read by the main program before the others.
  if (ncs > 0) x.ints("TPCR", {ncs}, "Top of the coefficient range-status list");
  std::vector<std::int32_t> pgcn(13, 0);
  pgcn[10] = nud;
  x.ints("PGCN", pgcn, "Program counts");
  if (nud > 0) {
    std::string udtp;
    std::vector<std::int32_t> udlc, udnc, udcp, udcv;
    for (const Statement& s : st) {
      if (s.kind != "ud") continue;
      udtp += s.udtype;
      udlc.push_back(s.object);
      udnc.push_back(static_cast<std::int32_t>(s.udcvi.size()));
      udcp.push_back(static_cast<std::int32_t>(udcv.size() + 1));
      udcv.insert(udcv.end(), s.udcvi.begin(), s.udcvi.end());
    }
    x.chars("UDTP", udtp, "Update types");
    x.ints("UDLC", udlc, "Updated coefficients");
    x.ints("UDNC", udnc, "Coefficients and variables of each update");
    x.ints("UDCP", udcp, "Start of each update's list");
    x.ints("UDCV", udcv, "Coefficients (positive) and variables (negative) of the updates");
  }
  // The ordered statement list.
  // Assertions are formulas in the statement list; their kind record names them "as".
  x.strings("IGTP", each(st, [](const Statement& s) { return s.kind == "as" ? std::string("fm") : s.kind; }), 2,
            "Statement kinds");
  // The catalogue frame's reports name a computed statement's line in the model's own source.
  const bool own_lines = m.frame == "catalogue";
  x.ints("IGLN", each_int(st, [own_lines](const Statement& s) { return own_lines && s.kal > 0 ? s.kal : s.line; }),
         "Statement lines");
  x.ints("NCSR", each_int(st, [](const Statement& s) { return static_cast<std::int32_t>(s.csrig.size()); }),
         "Coefficients of each statement");
  std::vector<std::int32_t> csri;
  for (const Statement& s : st) csri.insert(csri.end(), s.csrig.begin(), s.csrig.end());
  x.ints("CSRI", csri, "Coefficient entries of the statements");
  x.chars("IGPS", each_char(st, [](const Statement& s) { return s.postsim ? 'y' : 'n'; }),
          "Post-simulation statements");
  x.ints("IGTN", each_int(st, [](const Statement& s) { return s.tablenum; }), "Number within its kind");
  std::int32_t nfm = 0;
  for (const Statement& s : st) nfm += s.kind == "fm" || s.kind == "as";
  std::string fmra;
  for (const Statement& s : st)
    if (s.kind == "fm" || s.kind == "as") fmra += s.random ? 'y' : 'n';
  x.chars("FMHR", std::string(static_cast<std::size_t>(nfm), 'n'), "Formulas using RAS");
  if (m.version != auxid::axs_version_quilma) x.chars("FMRA", fmra, "Formulas using RANDOM");
  x.strings("INNM", m.indices, 12, "Index names");
  if (ncs > 0) {
    const auto& c = m.coefs;
    x.strings("CSNM", each(c, [](const Coef& k) { return k.name; }), 12, "Coefficient names");
    x.ints("CNIN", each_int(c, [](const Coef& k) { return static_cast<std::int32_t>(k.sets.size()); }),
           "Arguments of each coefficient");
    std::vector<std::int32_t> cstn;
    for (const Coef& k : c) cstn.insert(cstn.end(), k.sets.begin(), k.sets.end());
    x.ints("CSTN", cstn, "Argument sets of the coefficients");
    x.chars("CSOW", each_char(c, [](const Coef& k) { return k.ow; }), "Coefficients not held in memory");
    x.chars("CSSM", std::string(c.size(), 'n'), "Coefficients of submatrices");
    x.chars("CSTP", each_char(c, [](const Coef& k) { return k.type; }), "Coefficient types");
    x.chars("CSAS", assigned_values(m), "Values assigned to the coefficients");
    x.chars("CSNU", each_char(c, [](const Coef& k) { return k.nud; }), "Needed on every pass");
    x.ints("CSMD", each_int(c, [](const Coef& k) { return k.mapdom; }), "Mapping domains");
    x.ints("CSMC", each_int(c, [](const Coef& k) { return k.mapcod; }), "Mapping codomains");
    x.chars("CSIU", each_char(c, [](const Coef& k) { return k.updated ? 'y' : 'n'; }),
            "Integer coefficients used in formulas");
    // A coefficient that is a variable's levels value names that variable (the first, when
    // several share it); the complementarity checks and the levels reports follow the link.
    std::vector<std::int32_t> csdi(c.size(), 0);
    for (std::size_t v = m.vars.size(); v-- > 0;) {
      const std::int32_t lv = m.vars[v].levels;
      if (lv >= 1 && static_cast<std::size_t>(lv) <= csdi.size())
        csdi[static_cast<std::size_t>(lv - 1)] = static_cast<std::int32_t>(v + 1);
    }
    x.ints("CSDI", csdi, "Coefficient differences");
    x.strings("CSLB", each(c, [](const Coef& k) { return k.label; }), 80, "Coefficient labels");
    std::vector<std::int32_t> csrp;
    for (std::int32_t i = 1; i <= ncs; ++i) csrp.push_back(i);
    x.ints("CSRP", csrp, "Range-status positions");
    // "TPCR" stands once, before "PGCN"; both its readers find it there.
    x.chars("CSRT", std::string(c.size(), 'n'), "Range status");
    x.ints("NUCS", {ncs}, "Coefficients of the model");
    x.chars("CSPI", each_char(c, [](const Coef& k) { return k.postsim ? 'y' : 'n'; }),
            "Post-simulation coefficients");
    x.strings("CSMT", each(c, [](const Coef& k) { return k.maptype; }), 2, "Mapping types");
  }
  if (!m.sets.empty()) {
    const auto& s = m.sets;
    x.strings("STNM", each(s, [](const Set& t) { return t.name; }), 12, "Set names");
    x.ints("SZUB", each_int(s, [](const Set& t) { return t.size; }), "Set size limits");
    std::vector<std::int32_t> elad;
    std::int32_t next = 1;
    for (const Set& t : s) {
      const bool fixed = t.elst == 'f' && t.type == 'n';
      elad.push_back(fixed ? next : 0);
      if (fixed) next += t.size;
    }
    x.ints("ELAD", elad, "Position of each set's first element name");
    x.strings("STLB", each(s, [](const Set& t) { return t.label; }), 80, "Set labels");
    x.strings("STEH", each(s, [](const Set& t) { return t.elhd; }), 4, "Element-name headers");
    x.ints("STEF", each_int(s, [](const Set& t) { return t.elfn; }), "Element-name files");
    x.chars("ELST", each_char(s, [](const Set& t) { return t.elst == 'f' && t.type == 'n' ? 'f' : t.elst; }),
            "Element status");
    x.chars("STTP", each_char(s, [](const Set& t) { return t.type; }), "Set types");
    x.ints("STIS", each_int(s, [](const Set& t) { return t.iscn; }), "Start coefficients");
    x.ints("STIE", each_int(s, [](const Set& t) { return t.iecn; }), "End coefficients");
    x.ints("STSI", each_int(s, [](const Set& t) { return t.type == 'i' ? t.isin : 0; }), "Start integers");
    x.ints("STEI", each_int(s, [](const Set& t) { return t.type == 'i' ? t.iein : 0; }), "End integers");
    x.strings("STTM", each(s, [](const Set& t) { return t.type == 'i' ? t.stem : std::string(); }), 6,
              "Intertemporal stems");
    x.chars("STPS", std::string(s.size(), 'n'), "Post-simulation sets");
  }
  if (std::any_of(m.sets.begin(), m.sets.end(), [](const Set& t) { return !t.expr.empty(); })) {
    std::vector<std::int32_t> nt, terms, ns;
    std::vector<std::string> sg;
    for (const Set& t : m.sets) {
      nt.push_back(static_cast<std::int32_t>(t.expr.size()));
      terms.insert(terms.end(), t.expr.begin(), t.expr.end());
      ns.push_back(static_cast<std::int32_t>(t.singletons.size()));
      sg.insert(sg.end(), t.singletons.begin(), t.singletons.end());
    }
    x.ints("NTSE", nt, "NTermsSetExp");
    x.ints("SXPA", terms, "SetExpArray");
    x.ints("NSSG", ns, "NumSetSingleton");
    x.strings("SSGA", sg, 12, "SetSingletonArray");
  }
  x.ints("SSLS", each_int(m.subsets, [](const Subset& t) { return t.small; }), "Subsets: small sets");
  x.ints("SSBS", each_int(m.subsets, [](const Subset& t) { return t.big; }), "Subsets: big sets");
  std::vector<std::int32_t> ssef(m.subsets.size(), 0);
  std::vector<std::string> sseh(m.subsets.size());
  for (const Statement& s : st)
    if (s.kind == "ss" && s.form == 'n' && s.readno > 0) {
      ssef[static_cast<std::size_t>(s.readno - 1)] = s.file;
      sseh[static_cast<std::size_t>(s.readno - 1)] = s.header;
    }
  x.ints("SSEF", ssef, "Subsets: element-number files");
  x.strings("SSEH", sseh, 4, "Subsets: element-number headers");
  x.chars("SSPS", std::string(m.subsets.size(), 'n'), "Post-simulation subsets");
  const auto& f = m.files;
  if (!f.empty()) {
    x.chars("FLSM", each_char(f, [](const File& t) { return t.sm; }), "File flags");
    x.strings("FLTP", each(f, [](const File& t) { return t.type; }), 3, "File types");
    x.chars("FLST", each_char(f, [](const File& t) { return t.status; }), "File status");
    x.chars("FLFM", each_char(f, [](const File& t) { return t.form; }), "File forms");
    x.strings("FLLN", each(f, [](const File& t) { return t.name; }), 20, "Logical file names");
    x.strings("FLAN", each(f, [](const File& t) { return t.actual; }), 40, "Actual file names");
    x.strings("FLTO", each(f, [](const File& t) { return t.too; }), 3, "Text order");
    x.chars("FLSP", each_char(f, [](const File& t) { return t.sp; }), "File separators");
  }
  x.chars("FLUS", each_char(f, [](const File& t) { return t.fludst; }) + "n", "Updated files");
  std::vector<const Statement*> rd, tr, wr;
  for (const Statement& s : st) {
    if (s.kind == "rd") rd.push_back(&s);
    if (s.kind == "tr") tr.push_back(&s);
    if (s.kind == "wr" || s.kind == "wm") wr.push_back(&s);
  }
  if (!rd.empty()) {
    const auto n = static_cast<std::int32_t>(rd.size());
    x.ints("RDFN", each_int(rd, [](const Statement* s) { return s->file; }), "Files of the reads");
    std::vector<std::int32_t> ag(static_cast<std::size_t>(n) * 7, 0);
    for (std::int32_t i = 0; i < n; ++i)
      for (std::size_t k = 0; k < rd[static_cast<std::size_t>(i)]->argsets.size() && k < 7; ++k)
        ag[static_cast<std::size_t>(i) + k * static_cast<std::size_t>(n)] = rd[static_cast<std::size_t>(i)]->argsets[k];
    x.matrix("RDAG", ag, n, 7, "Argument sets of the reads");
    x.chars("RDIN", std::string(rd.size(), 'n'), "Reads of initial values");
    x.strings("RDHD", each(rd, [](const Statement* s) { return s->header; }), 4, "Headers of the reads");
    x.strings("RDLN", each(rd, [](const Statement* s) { return s->longname; }), 70, "Long names of the reads");
  }
  if (!tr.empty()) {
    x.ints("TRF1", each_int(tr, [](const Statement* s) { return s->file; }), "Transfers: from");
    x.ints("TRF2", each_int(tr, [](const Statement* s) { return s->file2; }), "Transfers: to");
    x.strings("TRHD", each(tr, [](const Statement* s) { return s->header; }), 4, "Transfers: headers");
    x.chars("TRIH", each_char(tr, [](const Statement* s) { return s->ifexists; }), "Transfers: if the header exists");
  }
  if (!wr.empty()) {
    x.ints("WRFN", each_int(wr, [](const Statement* s) { return s->file; }), "Files of the writes");
    x.strings("WRHD", each(wr, [](const Statement* s) { return s->header; }), 4, "Headers of the writes");
    x.chars("WRVL", each_char(wr, [](const Statement* s) { return s->variable ? 'v' : 'c'; }), "Written values");
  }
  std::vector<const Coef*> maps;
  for (const Coef& c : m.coefs)
    if (c.mapdom > 0) maps.push_back(&c);
  x.ints("NOMF", {static_cast<std::int32_t>(maps.size())}, "Number of set mappings");
  if (!maps.empty()) {
    x.ints("MFDM", each_int(maps, [](const Coef* c) { return c->mapdom; }), "Mapping domains");
    x.ints("MFCD", each_int(maps, [](const Coef* c) { return c->mapcod; }), "Mapping codomains");
    x.chars("MFGT", std::string(maps.size(), 'y'), "Mappings the program needs");
  }
  x.chars("CITS", "n", "Integer sums converted");
  if (m.flags[1] && !m.vars.empty()) {
    const auto& v = m.vars;
    x.strings("VCNM", each(v, [](const Variable& t) { return t.name; }), 15, "Variable names");
    x.chars("VCST", each_char(v, [](const Variable& t) { return t.status; }), "Variable status");
    x.ints("VNIN", each_int(v, [](const Variable& t) { return static_cast<std::int32_t>(t.sets.size()); }),
           "Arguments of each variable");
    std::vector<std::int32_t> vstn;
    for (const Variable& t : v) vstn.insert(vstn.end(), t.sets.begin(), t.sets.end());
    x.ints("VSTN", vstn, "Argument sets of the variables");
    x.chars("VCPG", each_char(v, [](const Variable& t) { return t.pg; }), "Variables of the program");
    x.strings("VCLB", each(v, [](const Variable& t) { return t.label; }), 80, "Variable labels");
    std::vector<std::int32_t> ncsv(v.size(), 0), csmv;
    for (std::size_t k = 0; k < v.size(); ++k)
      for (const Statement& s : st)
        if (s.kind == "sf" && s.valuekind == "cf" && s.var == static_cast<std::int32_t>(k + 1)) {
          ncsv[k] += 1;
          csmv.push_back(s.object);
        }
    // Then the coefficients of the variable's compiled submatrices, variable by variable.
    std::vector<std::int32_t> all;
    std::size_t at = 0;
    for (std::size_t k = 0; k < v.size(); ++k) {
      const auto from_sf = static_cast<std::size_t>(ncsv[k]);
      all.insert(all.end(), csmv.begin() + static_cast<std::ptrdiff_t>(at),
                 csmv.begin() + static_cast<std::ptrdiff_t>(at + from_sf));
      at += from_sf;
      all.insert(all.end(), v[k].smcoefs.begin(), v[k].smcoefs.end());
      ncsv[k] += static_cast<std::int32_t>(v[k].smcoefs.size());
    }
    csmv = all;
    x.ints("NCSV", ncsv, "Coefficients of each variable's submatrices");
    x.ints("CSMV", csmv, "Coefficients of the submatrices");
    x.ints("VCLV", each_int(v, [](const Variable& t) { return t.levels; }), "Levels coefficients");
    x.strings("VCLC", each(v, [&](const Variable& t) {
                return t.levels > 0 ? m.coefs[static_cast<std::size_t>(t.levels - 1)].name : std::string();
              }), 16, "Levels coefficient names");
    x.chars("VCTP", each_char(v, [](const Variable& t) { return t.tp; }), "Variable types");
    if (m.flags[4]) {
      std::string cvtp, bvtp;
      for (const Variable& t : v) {
        if (t.status == 'c') cvtp += t.tp;
        if (t.status == 'c' || t.status == 'b') bvtp += t.tp;
      }
      x.chars("CVTP", cvtp, "Condensed variables");
      x.chars("BVTP", bvtp, "Backsolved variables");
    }
  }
  if (m.flags[1] && !m.eqs.empty()) {
    const auto& q = m.eqs;
    x.strings("EQNM", each(q, [](const Equation& t) { return t.name; }), 20, "Equation names");
    x.strings("EQLB", each(q, [](const Equation& t) { return t.label; }), 80, "Equation labels");
    x.chars("EQST", each_char(q, [](const Equation& t) { return t.status; }), "Equation status");
    x.ints("ENIN", each_int(q, [](const Equation& t) { return static_cast<std::int32_t>(t.sets.size()); }),
           "Arguments of each equation");
    std::vector<std::int32_t> estn;
    for (const Equation& t : q) estn.insert(estn.end(), t.sets.begin(), t.sets.end());
    x.ints("ESTN", estn, "Argument sets of the equations");
    x.chars("EQPG", each_char(q, [](const Equation& t) { return t.pg; }), "Equations of the program");
    x.ints("ENSB", each_int(q, [](const Equation& t) { return t.nsubmat; }), "Submatrices of each equation");
    x.ints("EOIN", m.eqocc, "Equation occurrences");
    x.ints("VOIN", m.vcocc, "Variable occurrences");
    x.ints("VOSI", m.vcoccs, "Variable occurrence submatrices");
  }
  if (m.flags[1] || m.flags[5]) {
    std::vector<std::int32_t> cpin;
    std::vector<std::string> cpch;
    complementarity_tables(m, cpin, cpch);
    x.matrix("CPIN", cpin, 11, static_cast<std::int32_t>(m.comps.size()), "Complementarities");
    x.strings("CPCH", cpch, 63, "Complementarity names");
  }
  std::vector<std::string> stel;
  for (const Set& t : m.sets)
    if (t.elst == 'f' && t.type == 'n') stel.insert(stel.end(), t.elements.begin(), t.elements.end());
  x.strings("STEL", stel, 12, "Fixed element names");
  std::string csrc(m.coefs.size(), 'n');
  for (const Statement& s : st) {
    if (s.kind == "cv" && s.when == 's' && s.object > 0) csrc[static_cast<std::size_t>(s.object - 1)] = 'y';
    for (const Statement& t : s.unlisted)
      if (t.when == 's' && t.object > 0) csrc[static_cast<std::size_t>(t.object - 1)] = 'y';
  }
  if (ncs > 0) x.chars("CSRC", csrc, "Coefficients range-tested at the start");
  return failed(x.error) ? x.error : "";
}

std::string write_data(const Model& m, const Clock& clock, const std::string& path,
                       const std::string& file) {
  const std::string& wanted = file.empty() ? m.datafile : file;
  Unit u(path, true);
  if (!u.error.empty()) return u.error;
  std::string e = creation_headers(u.no, clock, m.identification);
  if (!e.empty()) return e;
  for (const DataArray& d : m.data) {
    if (d.file != wanted) continue;
    if (d.kind == "elements") {
      // Headers are passed at their full width of 4, which the older release's writer insists on.
      putcv(u.no, pad(d.header, 4), StrArrayIn{d.names, 12}, static_cast<std::int32_t>(d.names.size()), 1,
            static_cast<std::int32_t>(d.names.size()), 12, d.longname, e);
      if (failed(e)) return e;
      continue;
    }
    const Coef& c = m.coefs[static_cast<std::size_t>(d.coef - 1)];
    Sizes7 dims{1, 1, 1, 1, 1, 1, 1};
    std::vector<std::string> setnames, elts;
    std::vector<std::int32_t> zeros, elad;
    std::string letters;
    for (std::size_t k = 0; k < c.sets.size(); ++k) {
      const Set& s = m.sets[static_cast<std::size_t>(c.sets[k] - 1)];
      dims[k] = actual_size(m, s);
      setnames.push_back(s.name);
      zeros.push_back(0);
      letters += 'k';
      elad.push_back(static_cast<std::int32_t>(elts.size() + 1));
      std::vector<std::string> names = s.elements;
      if (s.elst == 'r')
        for (const DataArray& x : m.data)
          if (x.kind == "elements" && x.header == s.elhd) names = x.names;
      names.resize(static_cast<std::size_t>(dims[k]));
      elts.insert(elts.end(), names.begin(), names.end());
    }
    const std::string ln = d.longname.empty() ? c.label : d.longname;
    if (c.type == 'i') {
      std::vector<std::int32_t> iv;
      for (float v : d.values) iv.push_back(static_cast<std::int32_t>(v));
      putim(u.no, pad(d.header, 4), iv, dims[0], static_cast<std::int32_t>(iv.size()) / std::max(dims[0], 1),
            dims[0], static_cast<std::int32_t>(iv.size()) / std::max(dims[0], 1), ln, e);
    } else {
      SetEltInfo info;
      info.isre = 1;
      info.ardim = true;
      info.acdim = static_cast<std::int32_t>(c.sets.size());
      info.coefname = c.name;
      info.eltnames = true;
      info.setnames = setnames;
      info.letters = letters;
      info.argints = zeros;
      info.elad = elad;
      info.mmel = static_cast<std::int32_t>(elts.size());
      info.eltlist = elts;
      const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
      put7re(u.no, pad(d.header, 4), d.values, dims, ones, dims, info, ln, 0, 0, e);
    }
    if (failed(e)) return e;
  }
  return "";
}

std::string listing(const Model& m) {
  std::ostringstream out;
  for (const Phase& p : m.phases) {
    out << p.marker << "\n";
    std::size_t c = 0;
    for (std::size_t at = 0; at <= p.statements.size(); ++at) {
      for (; c < p.compiled.size() && p.compiled[c].first == at; ++c)
        out << "sm " << m.compiled[p.compiled[c].second].number << "\n";
      if (at == p.statements.size()) break;
      const Statement& s = m.statements[p.statements[at]];
      if (s.kind != "nu" && s.kind != "tr" && s.kind != "zd") {
        out << s.kind << ' ' << s.number;
        if (s.kind == "fm" || s.kind == "as" || s.kind == "ud" || s.kind == "bs") out << " cells=" << s.cells.size();
        else if (s.kind == "rd" || s.kind == "wr" || s.kind == "wm" || s.kind == "ds") out << " args=" << s.argsets.size();
        out << "\n";
      }
      for (const Statement& t : s.unlisted) out << t.kind << ' ' << t.number << "\n";
    }
  }
  for (const BudxAction& a : m.budx) out << a.kind << " 0\n";
  out << "dn 0\n";
  return out.str();
}

}  // namespace modelgen
