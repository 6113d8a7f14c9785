#include "parser/extra_drivers.h"

#include "messages/messages.h"
#include "messages/status.h"
#include "parser/code_records.h"
#include "parser/subset_statements.h"
#include "parser/transfer_statements.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "utilities/fixed_text.h"

void kgpess(std::int32_t exsunit, const StatementContext& ctx, bool& codewritten,
            std::string& errmes) {
  constexpr std::string_view me = "KGPESS";
  using namespace dvinc5;
  std::int32_t end = 0, newcount = 0, fileno = 0;
  std::string kind = "e", header = "    ";
  klsss(end, NUMFL, newcount, kind, fileno, header, ctx, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (end != 0) return raise_internal(me, "E-EOF error", errmes);
  if (!klsdec::ovok) return;
  const bool bynumbers = kind == "n";
  SSENFN(NUMSS) = bynumbers ? fileno : 0;
  SSENHD(NUMSS) = bynumbers ? pad(header, 4) : "    ";
  klcdss(exsunit, NUMSS, klsdec::dfraveraz, kind, SSENFN(NUMSS), SSENHD(NUMSS), errmes);
  if (failed(errmes)) return peret(me, errmes);
  codewritten = true;
}

void kgpetr(std::int32_t exsunit, const StatementContext& ctx, bool& codewritten,
            std::string& errmes) {
  constexpr std::string_view me = "KGPETR";
  using namespace dvinc5;
  std::int32_t eof = 0, t = 0;
  klstr(eof, t, ctx, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (eof != 0) return raise_internal(me, "E-EOF error", errmes);
  if (!klsdec::ovok) return;
  if (TRFLN1(t) + TRFLN2(t) == 0 && trim(FLUDST(TRFLN1(t))) != "y") {
    // Only a file with an updated version can take a transfer to it.
    ovtog('b', parser_message_unit(), R"(\%\% Semantic problem. Nothing on file '%t' is being)",
          R"(\n   updated, so updated version of this file is %s.)",
          R"(\n  Hence transferring to updated version is not allowed.)", trim(FLLNAM(TRFLN1(t))),
          " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    klsdec::ovok = false;
    pflgl[pflgl_record] = 0;
    return;
  }
  klcdtr(exsunit, t, errmes);
  if (failed(errmes)) return peret(me, errmes);
  codewritten = true;
}
