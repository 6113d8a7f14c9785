// A small pair of Auxiliary files assembled byte by byte from the record layouts, so that any
// writer of these files can be compared with them: the Auxiliary Statement file's header records
// 1 to 16, the pass marker, one kind record and one READ action record; and an Auxiliary Table
// file holding only the identity headers. Options make the damaged variants the tests need.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace auxfix {

// The contents of one record, field by field, little-endian; texts blank-padded.
struct Body {
  std::vector<std::uint8_t> v;
  Body& i(std::int32_t x) {
    const auto u = static_cast<std::uint32_t>(x);
    for (int k = 0; k < 4; ++k) v.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
    return *this;
  }
  Body& l(bool b) { return i(b ? 1 : 0); }
  Body& t(const std::string& s, std::size_t width) {
    for (std::size_t k = 0; k < width; ++k)
      v.push_back(static_cast<std::uint8_t>(k < s.size() ? s[k] : ' '));
    return *this;
  }
  Body& t(const std::string& s) { return t(s, s.size()); }
  Body& tag() { return t("    "); }
};

// Records framed by their length in bytes before and after.
struct Frames {
  std::vector<std::uint8_t> bytes;
  Frames& rec(const Body& b) {
    Body n;
    n.i(static_cast<std::int32_t>(b.v.size()));
    bytes.insert(bytes.end(), n.v.begin(), n.v.end());
    bytes.insert(bytes.end(), b.v.begin(), b.v.end());
    bytes.insert(bytes.end(), n.v.begin(), n.v.end());
    return *this;
  }
  Frames& marker(const std::string& m) { return rec(Body().t(m, 4)); }
};

inline const std::string kNolvarTime = "at 10:45:37 on 22-SEP-2017";
inline const std::string kInfoFile = "/models/nolvar.inf";
inline const std::string kModelFile = "/models/nolvar.kal";

struct AxsOptions {
  bool version_marker = true;
  std::int32_t version = 62;
  std::string created = kNolvarTime;
  // Fields of the action record that the damaged variants change.
  std::int32_t statement = 1;
  std::int32_t nargs = 2;
  std::int32_t set2 = 2;
  std::int32_t lnlen = 0;
  std::int32_t readno = 1;
};

// The model behind the counts: 2 sets, 1 subset, 2 coefficients, 3 variables, 2 equations, 1
// logical file, 1 READ, 2 statements, no complementarities.
inline std::vector<std::uint8_t> axs_bytes(const AxsOptions& o = {}) {
  Frames f;
  if (o.version_marker) f.marker("XSVN").rec(Body().tag().i(o.version));
  f.marker("BENF");
  // Condensed variables (q, r) and the backsolved-system ones (p, q, r), their argument lists.
  f.rec(Body().tag().i(2).i(2).i(3).i(4));
  f.rec(Body().tag().i(2).i(3).i(5));       // statements, CSRIG, CSMVC
  f.rec(Body().tag().i(4));                 // index names
  f.rec(Body().tag().i(1));                 // formulas
  f.rec(Body().tag().i(6).i(7));            // occurrence lists
  f.marker("DVEN");
  Body interp;
  interp.tag();
  for (std::int32_t k = 11; k <= 18; ++k) interp.i(k);
  f.rec(interp);
  f.marker("BPNF");
  // Program flags 1 to 17.
  const bool flags[17] = {true,  true,  false, true,  true,  false, false, true, false,
                          true,  false, false, false, false, false, true,  true};
  Body fl;
  fl.tag();
  for (bool b : flags) fl.l(b);
  f.rec(fl);
  // NUMCS NUMVC NUMEQ files NUMST NUMSS NUMRD NUMWR displays NVCSTN NEQSTN NCSSTN assertions
  // NUMTR NUMCP.
  f.rec(Body().tag().i(2).i(3).i(2).i(1).i(2).i(1).i(1).i(0).i(0).i(4).i(3).i(3).i(1).i(0).i(0));
  f.rec(Body().tag().i(1).i(0).i(0).i(2).i(9));
  f.rec(Body().tag().t(kInfoFile, 512));
  f.rec(Body().tag().t(o.created, 40));
  // Body: the pass marker, then one READ of coefficient 1 over sets 1 and 2 from file 1.
  f.marker("BCBC");
  f.rec(Body().tag().t("rd").i(o.statement));
  Body act;
  act.tag().t("s").i(1).i(o.nargs);
  if (o.nargs >= 1) act.i(1);
  if (o.nargs >= 2) act.i(o.set2);
  for (std::int32_t k = 3; k <= o.nargs && k <= 8; ++k) act.i(1);
  act.i(1).i(0).t("h").t("ABCD").t("    ").i(o.lnlen).t("r").l(false).t("COEF1", 15).l(false);
  act.t("y").t("row").t(" ").i(o.readno).t("n").t("Base data", 80).t(" ").l(false).t("n");
  f.rec(act);
  return f.bytes;
}

struct AxtOptions {
  std::string created = kNolvarTime;
  bool tsfn = true;
  std::string generation = "y";
  std::int32_t release = 114003;
  std::string compiler = "GF64";
  std::int32_t dtxt_width = 40;  // the width the file stores its creation time in
  bool xxpr_as_row = false;      // "XXPR" stored 1 by 2 instead of 2 by 1
};

// Header "H" of n strings of width w.
inline void strings_header(Frames& f, const std::string& h, const std::string& longname,
                           const std::vector<std::string>& s, std::int32_t w) {
  const auto n = static_cast<std::int32_t>(s.size());
  f.marker(h).rec(Body().tag().t("1C").t("FULL").t(longname, 70).i(2).i(n).i(w));
  Body d;
  d.tag().i(1).i(n).i(n);
  for (const auto& x : s) d.t(x, static_cast<std::size_t>(w));
  f.rec(d);
}

inline std::vector<std::uint8_t> axt_bytes(const AxtOptions& o = {}) {
  Frames f;
  strings_header(f, "DTXT", "Date and time this file was created", {o.created}, o.dtxt_width);
  if (o.tsfn)
    strings_header(f, "TSFN", "Model file and Stored-input file of the generator", {kModelFile, ""},
                   256);
  strings_header(f, "90CD", "Generated for the current generation of the libraries",
                 {o.generation}, 1);
  const std::int32_t rows = o.xxpr_as_row ? 1 : 2, cols = o.xxpr_as_row ? 2 : 1;
  f.marker("XXPR").rec(
      Body().tag().t("2I").t("FULL").t("Program and ORVANTA Release version integers", 70).i(2).i(rows).i(cols));
  f.rec(Body().tag().i(1).i(rows).i(cols).i(1).i(rows).i(1).i(cols).i(41000).i(o.release));
  strings_header(f, "XXCP", "Name of the compiler that built the program which created this file",
                 {o.compiler}, 6);
  return f.bytes;
}

}  // namespace auxfix
