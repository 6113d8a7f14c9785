// Opening and identity checks of the Auxiliary files.
#include "tables/aux_files.h"

#include <array>
#include <vector>

#include "cmdfile/cmf_lines.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/statement_values.h"
#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "messages/aux_identity.h"
#include "servants/mslave.h"
#include "tables/set_expressions.h"
#include "utilities/run_inputs.h"
#include "utilities/constants.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/prompted_names.h"
#include "utilities/strings.h"
#include "utilities/suffixes.h"
#include "utilities/unit_table.h"

namespace {

// Header-array echo off for the reads of one routine, the setting put back afterwards.
class EchoOff {
 public:
  explicit EchoOff(std::string& errmes) : saved_(5, ' ') {
    oveha(saved_, errmes);
    if (!failed(errmes)) ovseha("off", errmes);
  }
  void restore() {
    std::string e;
    ovseha(trim(saved_), e);
  }

 private:
  std::string saved_;
};

bool read_strings(std::int32_t unit, std::string_view header, std::int32_t n, std::int32_t len,
                  std::vector<std::string>& out, std::string& errmes) {
  out.assign(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(len), ' '));
  std::string ln(70, ' ');
  getcvc(unit, header, StrArrayOut{out, len}, n, 1, n, len, ln, errmes);
  return !failed(errmes);
}

bool open_one(std::int32_t unit, const std::string& stem, std::string_view suffix,
              std::string_view type, std::int32_t& opened, std::string& errmes) {
  std::string name(512, ' ');
  std::int32_t reclused = 0, namelen = 0;
  opsfl(unit, 1, stem, "old", type, 1, suffix, 0, " ", 0, reclused, name, namelen, 0, opened,
        errmes);
  // The run reads the program's tables from it: no new file of the run may replace it.
  if (opened == 1) ovinputs::keep(name, "an Auxiliary file");
  return !failed(errmes);
}

}  // namespace

void kgoaxf(std::string_view caller, std::string& xsstem, std::string& xtstem, std::int32_t& xsun,
            std::int32_t& xtun, std::int32_t& xsop, std::int32_t& xtop, std::int32_t cmfinuse,
            std::string& errmes) {
  constexpr std::string_view me = "KGOAXF";
  const bool kg = caller == "kg";
  xsop = 0;
  xtop = 0;
  std::string d1 = "AXSUN ", d2 = "AXTUN ";
  ovuni2("new", xsun, d1, errmes);
  if (!failed(errmes)) ovuni2("new", xtun, d2, errmes);
  if (failed(errmes)) return peret(me);
  std::string sxs(20, ' '), sxt(20, ' ');
  std::int32_t lxs = 0, lxt = 0;
  ovsuf(kg ? "axs" : "dvs", sxs, lxs, errmes);
  if (!failed(errmes)) ovsuf(kg ? "axt" : "dvt", sxt, lxt, errmes);
  std::string opsys(7, ' ');
  if (!failed(errmes)) ovwopsys(opsys, errmes);
  if (!failed(errmes)) ovseci(0, errmes);
  if (failed(errmes)) return peret(me);

  if (mslave::isslave != 0) {
    // A servant reads the copies its master made in the servant's directory.
    xsstem = trim(mslave::thisslavexsfile);
    xtstem = trim(mslave::thisslavextfile);
  } else if (kg && ovbas1::programfullpathnameknown != 0) {
    const std::string path = trim(ovbas1::programfullpathname);
    if (opsys == "unix   ") {
      xsstem = xtstem = path;
    } else if (opsys == "windows") {
      std::string tail = path.size() >= 5 ? path.substr(path.size() - 4) : std::string();
      for (auto& ch : tail) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (tail != ".exe") {
        std::string e;
        ovto(R"(Name of this program does not end in ".exe".)", e);
        return raise_internal(me, "E-Problem with program name", errmes);
      }
      xsstem = xtstem = path.substr(0, path.size() - 4);
    } else {
      return raise_internal(me, "E-Unexpected operating system: " + pad(opsys, 7), errmes);
    }
  } else if (cmfinuse != 0) {
    // The statement is taken once: a second one is refused.
    std::int32_t found = 0, ival = 0;
    float rval = 0.0f;
    std::string value(512, ' ');
    cmpsc("auxiliary files", 'c', 4, found, value, ival, rval, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm,
          ovcm::cmst, ovcm::cmen, ovcm::ncm, errmes);
    if (failed(errmes)) return peret(me);
    if (found == 1) {
      std::string name = trim(value);
      kgecmf(name, errmes);
      if (failed(errmes)) return peret(me);
      xsstem = xtstem = trim(name);
    } else if (!kg) {
      std::string e;
      ovto(R"(\n \%\% Auxiliary file names not specified\n)", e);
      errmes = "E-Auxiliary file names not specified";
      return peretm(me, errmes);
    }
  }

  ovto1(R"(\n Auxiliary Statement File\n%t)", " ------------------------", 0, errmes);
  if (failed(errmes)) return peret(me);
  if (!open_one(xsun, trim(xsstem), sxs.substr(0, static_cast<std::size_t>(lxs)), "unformatted",
                xsop, errmes))
    return peret(me);
  if (xsop != 1) {
    std::string e;
    ovto(R"(\n Unable to open Auxiliary Statement file.)", e);
    errmes = "E-Unable to open Auxiliary Statement file";
    return peretm(me, errmes);
  }
  ovseci(1, errmes);
  if (!failed(errmes)) ovto1(R"(\n Auxiliary Table File\n%t)", " --------------------", 0, errmes);
  if (failed(errmes)) return peret(me);
  if (!open_one(xtun, trim(xtstem), sxt.substr(0, static_cast<std::size_t>(lxt)), "header", xtop,
                errmes))
    return peret(me);
  if (xtop != 1) {
    std::string e;
    ovto(R"(\n Unable to open Auxiliary Table file.)", e);
    errmes = "E-Unable to open Auxiliary Table file";
    return peretm(me, errmes);
  }
  EchoOff echo(errmes);
  if (failed(errmes)) return peret(me);
  std::vector<std::string> t;
  const bool ok = read_strings(xtun, "DTXT", 1, auxid::time_width, t, errmes);
  echo.restore();
  if (!ok) return peret(me);
  ovto1("[Auxiliary Table File was created by KALTOR %t.]", t[0], 0, errmes);
  if (failed(errmes)) return peret(me);
}

void ssmnth(std::string_view word, std::int32_t& found, std::string& month, std::string& /*errmes*/) {
  static constexpr std::array<std::string_view, 12> months = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string first = pad(word.substr(0, std::min<std::size_t>(3, word.size())), 3);
  month = first;
  found = 0;
  for (auto& ch : first) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (auto m : months) {
    std::string low(m);
    low[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(low[0])));
    if (first == low) {
      month = std::string(m);
      found = 1;
      return;
    }
  }
}

void abtpnv(std::string_view caller, std::string_view prognv, std::string& result,
            std::string& errmes) {
  constexpr std::string_view me = "ABTPNV";
  if (caller != "kg" && caller != "dv")
    return raise_internal(me, "E-Unexpected CALLER: " + std::string(caller), errmes);
  std::string text = pad(prognv, 70);
  if (caller == "kg") {
    const auto p = text.find(auxid::generator_marker);
    if (p != std::string::npos) {
      const std::string before = p >= 1 ? text.substr(0, p - 1) : std::string();
      const std::string after = trim(text.substr(p + auxid::generator_marker.size()));
      text = pad(before + after, 70);
    }
    result = text;
    return;
  }
  // The interpreter's identification: "<" name " Version " number month year ">".
  std::vector<std::string> words;
  std::string cur;
  for (char ch : text) {
    if (ch == ' ' || ch == '<' || ch == '>') {
      if (!cur.empty()) words.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) words.push_back(cur);
  if (words.empty()) return raise_internal(me, "E-no word found in PROGNV", errmes);
  result = text;
  if (words.size() >= 5 && words[1] == "Version" && words[0] != "Version") {
    std::int32_t found = 0;
    std::string month;
    ssmnth(words[3], found, month, errmes);
    if (found == 1 && words[4].size() == 4)
      result = pad("<" + words[0] + " v" + words[2] + " " + month + " " + words[4] + ">", 70);
  }
}

void kgipnv(std::string_view caller, std::string_view prognv, std::int32_t xtun,
            std::string& pnv, std::string& errmes) {
  constexpr std::string_view me = "KGIPNV";
  EchoOff echo(errmes);
  if (failed(errmes)) return peret(me);
  if (caller != "kg" && caller != "dv") {
    echo.restore();
    return raise_internal(me, "E-Unexpected CALLER: " + std::string(caller), errmes);
  }
  std::string t;
  abtpnv(caller, prognv, t, errmes);
  if (failed(errmes)) return peret(me);
  t = trim(t);
  const std::size_t li = t.size();
  std::string buf(4, ' ');
  posfil(xtun, "TSFN", buf, errmes);
  std::vector<std::string> names;
  if (!failed(errmes)) read_strings(xtun, "TSFN", 2, auxid::tsfn_width, names, errmes);
  if (failed(errmes)) return peret(me);
  kgbas1::KALFILENAME = pad(names[0], 512);
  kgbas1::KALTORSTIFILENAME = pad(names[1], 512);
  ovto1(R"([KALTOR file used here is \b"%t".])", names[0], 0, errmes);
  if (!failed(errmes)) {
    if (trim(names[1]).empty())
      ovto("[No KALTOR STI file used when KALTOR was run.]", errmes);
    else
      ovto1(R"([KALTOR STI file used here is \b"%t".])", names[1], 0, errmes);
  }
  if (failed(errmes)) return peret(me);
  std::string k(512, ' '), s(512, ' ');
  ovshfn(trim(names[0]), k, errmes);
  const bool sti = !trim(names[1]).empty();
  if (!failed(errmes) && sti) ovshfn(trim(names[1]), s, errmes);
  if (failed(errmes)) return peret(me);
  k = trim(k);
  s = sti ? trim(s) : std::string();
  const std::size_t lk = k.size(), ls = s.size();
  auto shorten = [&](const std::string& name, std::size_t w) {
    std::string field(w, ' ');
    std::string e;
    ovptcs2("l", name, field, "d", e);
    return trim(field);
  };
  std::string r = t;
  if (sti && li + lk + ls <= 66) {
    r = t + " [" + k + "," + s + "]";
  } else if (!sti && li + lk <= 67) {
    r = t + " [" + k + "]";
  } else if (caller != "kg" || li <= 60) {
    if (!sti) {
      const std::int64_t w = 67 - static_cast<std::int64_t>(li);
      if (w >= 2) r = t + " [" + shorten(k, static_cast<std::size_t>(w)) + "]";
    } else if (li + lk <= 61) {
      const std::int64_t w = 66 - static_cast<std::int64_t>(li + lk);
      if (w <= 9) r = t + " [" + k + ",<sti>]";
      else r = t + " [" + k + "," + shorten(s, static_cast<std::size_t>(w)) + "]";
    } else {
      const std::int64_t w = 61 - static_cast<std::int64_t>(li);
      if (w >= 2) r = t + " [" + shorten(k, static_cast<std::size_t>(w)) + ",<sti>]";
    }
  }
  pnv = pad(r, 70);
  echo.restore();
}

void kgcaxd(std::string_view caller, std::string_view axstime, std::string& axttime,
            std::int32_t xtun, std::string_view pgtime, std::string& errmes) {
  constexpr std::string_view me = "KGCAXD";
  const bool kg = caller == "kg";
  const std::string pg = pad(pgtime, 40), axs = pad(axstime, 40);
  if (kg) {
    ovto1("[This KG-program was created by KALTOR %t.]", pg, 0, errmes);
    if (failed(errmes)) return peret(me);
  }
  std::vector<std::string> t;
  if (!read_strings(xtun, "DTXT", 1, auxid::time_width, t, errmes)) return peret(me);
  axttime = t[0];
  std::string e;
  if (axs != pad(axttime, 40)) {
    ovto2(R"(\n \%\% Auxiliary files were created at different times.)",
          kg ? R"(\n AXS file was created %t while\n AXT was created %t.)"
             : R"(\n DVS file was created %t while\n DVT was created %t.)",
          axs, axttime, 0, 0, e);
    errmes = "E-AX date problem";
    return peretm(me, errmes);
  }
  if (kg && pg != axs) {
    ovto2(R"(\n \%\% Program and Auxiliary files were created at different times.\n Program was created %t )",
          R"(while\n AXS,AXT files were created %t.)", pg, axs, 0, 0, e);
    errmes = "E-PG date problem";
    return peretm(me, errmes);
  }
  EchoOff echo(errmes);
  if (failed(errmes)) return peret(me);
  std::vector<std::string> g;
  const bool ok = read_strings(xtun, "90CD", 1, auxid::generation_width, g, errmes);
  echo.restore();
  if (!ok) return peret(me);
  if (g[0] == auxid::current_generation) return;
  if (g[0] == "n") {
    ovto2(R"(\n \%\% This KG-program was generated for the older generation of the ORVANTA libraries)",
          R"(\n   but it is linked with the newer generation of these libraries.)", "", "", 0, 0, e);
    errmes = "E-KG-program and libraries from different generations";
    return peretm(me, errmes);
  }
  raise_internal(me, "E-Unexpected CH90CD", errmes);
}

void kgcgrn(std::int32_t xtun, std::string& errmes) {
  constexpr std::string_view me = "KGCGRN";
  std::string e;
  // The advice that ends each report of a mix of releases.
  constexpr std::string_view again = R"(\n Please run KALTOR and then Compile and Link (LKG) again,)";
  constexpr std::string_view same = R"(\n  ensuring that you use the same release of %t.\n)";
  constexpr std::string_view steps = "ORVANTA for each of these steps";
  if (xtun > 98999) {
    ovto(R"(\n \%\% Sorry, this KG-program (.FOR file) is too old. )", e);
    ovto2(again, same, steps, "", 0, 0, e);
    errmes = "E-KGPROG and libraries from different ORVANTA releases";
    return peretm(me, errmes);
  }
  std::string rel(70, ' ');
  relinf(rel, errmes);
  if (failed(errmes)) return peret(me);
  const std::int32_t lib = ovruni(ovruniw::release);
  std::array<std::int32_t, 2> xxpr{};
  std::string ln(70, ' ');
  getimc(xtun, "XXPR", xxpr, 2, 1, 2, 1, ln, errmes);
  if (failed(errmes)) return peret(me);
  if (xxpr[1] != lib) {
    if (kgbas1::ISKGPROG != 0) {
      ovtog('t', 0,
            R"(\n \%\% The KALTOR which wrote this KALTOR-generated %t)"
            R"(\n  was from a different ORVANTA release than)",
            "   the ORVANTA libraries used to make this executable"
            R"(\n    version (.EXE file) of the KG-program.)",
            "  [Kaltor Release number=%i, %t Library Release number=%i.]", "program (the FOR file)",
            "KG-program", " ", xxpr[1], lib, 0.0f, 0.0f, e);
      ovto2(again, same, steps, "", 0, 0, e);
    } else {
      ovtog('t', 0,
            R"(\n \%\% The KALTOR which wrote these Auxiliary files)"
            R"(\n  was from a different ORVANTA release than the ORVANTA libraries used by DRAVIK.)",
            "  [Kaltor Release number=%i, %t Library Release number=%i.]",
            R"(\n Please run KALTOR and then DRAVIK again.)", "DRAVIK", " ", " ", xxpr[1], lib, 0.0f,
            0.0f, e);
    }
    errmes = "E-KALTOR and libraries from different ORVANTA releases";
    return peretm(me, errmes);
  }
  std::vector<std::string> cp;
  if (!read_strings(xtun, "XXCP", 1, auxid::compiler_width, cp, errmes)) return peret(me);
  std::string own(6, ' ');
  ovccmp(own, errmes);
  if (failed(errmes)) return peret(me);
  if (pad(cp[0], 6) == pad(own, 6)) return;
  ovtog('t', 0,
        R"(\n \%\% The KALTOR which wrote this KALTOR-generated program was built with compiler %t,)"
        R"(\n  but this executable version of the KG-program was built with compiler %t.)",
        kgbas1::ISKGPROG != 0 ? again : std::string_view(R"(\n Please run KALTOR and then DRAVIK again,)"),
        R"(\n  ensuring that you use the same compiler %t.\n)", trim(cp[0]), trim(own),
        "for each of these steps", 0, 0, 0.0f, 0.0f, e);
  errmes = "E-KALTOR and EXE built with different compilers";
  peretm(me, errmes);
}
