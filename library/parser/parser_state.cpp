/*
 * Records parser errors, saves the reader position and builds the context that the statement
 * parsers pass on. syntax_error and semantic_error first go through klsse2 or klsme2, which show
 * the statement, raise a count and mark it as failed in klsdec, and then through klsay for the
 * explanation. An error in an extra statement also clears the record word of pflgl, so token
 * writing stops from there on. errmes carries failures of the routines themselves: a recorded
 * error in the user's statement leaves it clear.
 */
#include "parser/parser_state.h"

#include "cmdfile/cmfile_memory.h"
#include "cmdfile/words.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "parser/generator_stubs.h"
#include "tables/run_tables.h"
#include "utilities/component_lists.h"
#include "utilities/strings.h"

StatementContext command_statement(std::int32_t stno) {
  StatementContext ctx;
  ctx.mmcm = ovcm::mmcm;
  ctx.cmst = &ovcm::cmst;
  ctx.cmen = &ovcm::cmen;
  ctx.stno = stno;
  ctx.mmcmch = ovcm::mmcmch;
  ctx.cmch = ovcm::cmch;
  // Statement numbers start at 1, so statement 3 takes cmen[2]; a number outside 1 to cmen.size()
  // leaves last at 0.
  if (stno >= 1 && static_cast<std::size_t>(stno) <= ovcm::cmen.size())
    ctx.last = ovcm::cmen[static_cast<std::size_t>(stno - 1)];
  ctx.extra = true;
  return ctx;
}

void klssrp(std::string& /*errmes*/) {
  klsdec::stlno = klsdec::rdlno;
  klsdec::stlin = klsdec::rdlin;
  klsdec::stlen = klsdec::rdlen;
  klsdec::stcpos = klsdec::rdcpos;
  klsdec::stok = true;
}

namespace {

void show_statement(std::string_view kind, std::int32_t pos, const StatementContext& ctx,
                    std::string& errmes) {
  // A context may hold null table pointers, while cmsep is handed the tables themselves, so an
  // empty one stands in.
  static const std::vector<std::int32_t> none;
  cmsep(kind, ctx.stno, pos, ctx.mmcmch, ctx.cmch, ctx.mmcm, ctx.cmst ? *ctx.cmst : none,
        ctx.cmen ? *ctx.cmen : none, errmes);
}

}  // namespace

void klsse2(std::int32_t lineno, std::int32_t pos, const StatementContext& ctx,
            std::string& errmes) {
  if (!ctx.extra) {
    klsse(lineno, pos, errmes);
    return peret("KLSSE2", errmes);
  }
  // The extra-statement report prints a syntax error with the semantic kind as well.
  show_statement("sm", pos, ctx, errmes);
  if (failed(errmes)) return peret("KLSSE2", errmes);
  ++klsdec::nsyer;
  pflgl[pflgl_record] = 0;
  klsdec::ovok = false;
  klsdec::ovsyok = false;
}

void klsme2(std::int32_t lineno, std::int32_t pos, const StatementContext& ctx,
            std::string& errmes) {
  if (!semchk_on())
    return raise_internal("KLSME2", "E-Cannot be semantic error if SEMCHK is FALSE", errmes);
  if (!ctx.extra) {
    klsme(lineno, pos, errmes);
    return peret("KLSME2", errmes);
  }
  show_statement("sm", pos, ctx, errmes);
  if (failed(errmes)) return peret("KLSME2", errmes);
  ++klsdec::nsmer;
  pflgl[pflgl_record] = 0;
  // ovsyok keeps its value here, which lets a semantic error be told from a syntax error
  // afterwards.
  klsdec::ovok = false;
}

void klsmcv(std::string_view name, std::int32_t& found, std::string& kind, std::int32_t& number,
            std::int32_t mmncs, std::int32_t numcs, std::span<const std::string> csnam,
            std::int32_t mmnvc, std::int32_t numvc, std::span<const std::string> vcnam,
            std::string& raveraz, std::string& errmes) {
  found = 0;
  kind = " ";
  number = 0;
  raveraz = " ";
  std::int32_t pos = 0;
  gicfd(name, mmncs, NamesIn{csnam, 12}, 1, numcs, found, pos, errmes);
  if (failed(errmes)) return peret("KLSMCV", errmes);
  if (found != 0) {
    kind = "c";
    number = pos;
    klscsp(pos, raveraz, errmes);
    if (failed(errmes)) return peret("KLSMCV", errmes);
    return;
  }
  // Variables are searched only when no coefficient matched, so a name in both lists counts as a
  // coefficient; raveraz stays blank for a variable.
  gicfd(name, mmnvc, NamesIn{vcnam, 15}, 1, numvc, found, pos, errmes);
  if (failed(errmes)) return peret("KLSMCV", errmes);
  if (found != 0) {
    kind = "v";
    number = pos;
  }
}

void klsay(std::string_view s1, std::string_view s2, std::string_view c1, std::string_view c2,
           std::int32_t i1, std::int32_t i2, std::string& errmes) {
  // Empty s2, c1 and c2 are replaced here, so callers may pass empty views for the parts they do
  // not use.
  ovtog('b', parser_message_unit(), s1, s2.empty() ? R"(\x)" : s2, R"(\x)",
        c1.empty() ? " " : c1, c2.empty() ? " " : c2, " ", i1, i2, 0.0f, 0.0f, errmes);
}

void syntax_error(std::int32_t pos, const StatementContext& ctx, std::string_view s1,
                  std::string_view s2, std::string_view c1, std::string_view c2, std::int32_t i1,
                  std::int32_t i2, std::string& errmes) {
  klsse2(klsdec::rdlno, pos, ctx, errmes);
  if (!failed(errmes)) klsay(s1, s2, c1, c2, i1, i2, errmes);
}

void semantic_error(std::int32_t pos, const StatementContext& ctx, std::string_view s1,
                    std::string_view s2, std::string_view c1, std::string_view c2,
                    std::int32_t i1, std::int32_t i2, std::string& errmes) {
  klsme2(klsdec::rdlno, pos, ctx, errmes);
  if (!failed(errmes)) klsay(s1, s2, c1, c2, i1, i2, errmes);
}
