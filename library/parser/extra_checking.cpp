#include "parser/extra_checking.h"

#include "messages/messages.h"
#include "messages/status.h"
#include "parser/code_records.h"
#include "parser/file_statements.h"
#include "parser/scanner.h"
#include "tables/statement_tables.h"
#include "cmdfile/cmf_lines.h"
#include "utilities/closing.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/letter_case.h"
#include "utilities/opening.h"
#include "utilities/suffixes.h"
#include "utilities/unit_table.h"

namespace {

// The scratch file of the codeword: the Command file's root and the suffix, or a temporary name.
void scratch_name(std::string_view codeword, std::string& name, std::string& errmes) {
  std::string suffix;
  std::int32_t suflen = 0, iscmf = 0, rootlen = 0;
  ovsuf(codeword, suffix, suflen, errmes);
  if (failed(errmes)) return;
  std::string root(512, ' ');
  kgcmrt(iscmf, root, rootlen, errmes);
  if (failed(errmes)) return;
  if (iscmf != 0) {
    name = root.substr(0, static_cast<std::size_t>(rootlen)) + trim(suffix);
    return;
  }
  name.assign(512, ' ');
  ovtmpn(trim(suffix), name, errmes);
}

}  // namespace

void kgpebg(std::int32_t& exsunit, bool& exsopen, std::int32_t infunit, bool& infopen,
            std::string& errmes) {
  constexpr std::string_view me = "KGPEBG";
  exsopen = infopen = false;
  ovsefo(0, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string desc = "EXSUN ";
  ovuni2("new", exsunit, desc, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string name;
  std::int32_t opened = 0;
  scratch_name("exs", name, errmes);
  if (failed(errmes)) return peret(me, errmes);
  opflpn(exsunit, trim(name), "new", "unformatted", opened, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (opened == 0) return raise_error(me, "E-Unable to open EXS file", errmes);
  exsopen = true;
  scratch_name("inx", name, errmes);
  if (failed(errmes)) return peret(me, errmes);
  opflpn(infunit, trim(name), "new", "formatted", opened, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (opened == 0) return raise_error(me, "E-Unable to open INF file", errmes);
  infopen = true;
  ovsefo(1, errmes);
  if (failed(errmes)) return peret(me, errmes);
  pflgl[pflgl_semchk] = 1;
  pflgl[pflgl_record] = 1;
}

void kgpefl(const StatementContext& ctx, std::string& errmes) {
  constexpr std::string_view me = "KGPEFL";
  using namespace dvinc5;
  std::int32_t end = 0, newcount = 0;
  std::string info;
  klsfl(end, MMNFL, NUMFL, newcount, info, ctx, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (end != 0) return raise_internal(me, "E-EOF error", errmes);
  if (!klsdec::ovok) return;
  // A file of an extra statement has no updated version.
  FLSM(NUMFL) = 1;
  FLUDST(NUMFL) = "n";
}

void klsps(std::int32_t& eof, const StatementContext& ctx, std::string& errmes) {
  constexpr std::string_view me = "KLSPS";
  eof = 0;
  int state = 1;
  std::string kind, text;
  std::int32_t start = 0, length = 0;
  for (;;) {
    length = 0;
    text.clear();
    klsnt2(0, kind, start, text, length, ctx, errmes);
    if (failed(errmes)) return peret(me, errmes);
    const std::string tk(token_text(text, length));
    bool ok = false;
    if (kind == "f") {
      eof = 1;
    } else if (kind != "e") {
      switch (state) {
        case 1: ok = kind == "o" && tk == "("; break;
        case 2:
          if (kind == "n" && lower_case(tk) == "begin") {
            klsdec::dfraveraz = "y";
            ok = true;
          } else if (kind == "n" && lower_case(tk) == "end") {
            klsdec::dfraveraz = "n";
            ok = true;
          }
          break;
        case 3: ok = kind == "o" && tk == ")"; break;
        case 4: ok = kind == "o" && tk == ";"; break;
        default: return raise_internal(me, "E-Unexpected state", errmes);
      }
    }
    if (ok) {
      if (state == 4) return;
      ++state;
      continue;
    }
    // The token the state does not take, and what it expected.
    if (kind != "e") {
      klsse2(0, start, ctx, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    static constexpr const char* expected[] = {" Expected '('.", R"( Expected "BEGIN" or "END".)",
                                               " Expected ')'.", " Expected '%s'."};
    klsay(expected[state - 1], R"(\x)", ";", " ", 0, 0, errmes);
    if (failed(errmes)) peret(me, errmes);
    return;
  }
}

void kgpend(std::int32_t exsunit, bool codewritten, std::int32_t infunit, bool& infopen,
            std::string& errmes) {
  constexpr std::string_view me = "KGPEND";
  clseq(infunit, "delete", errmes);
  if (failed(errmes)) return peret(me, errmes);
  infopen = false;
  if (pflgl[pflgl_record] != 0) {
    if (!codewritten) return;
    exs_end_record(exsunit, errmes);
    if (failed(errmes)) return peret(me, errmes);
    ovrew(exsunit, errmes);
    if (failed(errmes)) peret(me, errmes);
    return;
  }
  ovtog('t', 0, R"(\n \%\% Stopping because errors have been found in\n%s)", R"(\x)", R"(\x)",
        R"(  the "extra" KALTOR-like statements on the Command file.)", " ", " ", 0, 0, 0.0f, 0.0f,
        errmes);
  if (failed(errmes)) return peret(me, errmes);
  errmes = R"(E-Errors found in "extra" statements on Command file)";
  peretm(me, errmes);
}
