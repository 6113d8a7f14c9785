#include "parser/code_records.h"

#include <vector>

#include "messages/messages.h"
#include "messages/status.h"
#include "parser/subset_chains.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "utilities/fixed_text.h"

namespace {

constexpr std::string_view kIndent = "    ";

platform::RecordWriter begin_record() {
  platform::RecordWriter w;
  w.put_text(kIndent);
  return w;
}

void put_record(std::string_view me, std::int32_t unit, const platform::RecordWriter& w,
                std::string& errmes) {
  std::string iomsg;
  const int ios = platform::unit_write_record(unit, w.bytes(), iomsg);
  if (ios == 0) return;
  ovwerr(unit, ios, iomsg, errmes);
  peretm(me, errmes);
}

char first(const std::string& s) { return s.empty() ? ' ' : s[0]; }

}  // namespace

void exs_kind_record(std::int32_t exsunit, std::string_view kind, std::string& errmes) {
  platform::RecordWriter w = begin_record();
  w.put_text(kind, 2);
  put_record("KLCDKD", exsunit, w, errmes);
}

void kgpend(std::int32_t exsunit, std::string& errmes) {
  exs_kind_record(exsunit, "dn", errmes);
  if (failed(errmes)) peret("KGPEND", errmes);
}

void klcdst(std::int32_t exsunit, std::int32_t setno, std::string_view raveraz,
            std::string& errmes) {
  constexpr std::string_view me = "KLCDST";
  using namespace dvinc5;
  exs_kind_record(exsunit, "st", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The set's definition, which counts only when both codes agree.
  char kind = ' ';
  std::int32_t op1 = 0, op2 = 0;
  bool cond = false;
  if (STISCN(setno) == STIECN(setno)) {
    switch (STISCN(setno)) {
      case -210: kind = 'r'; break;
      case -200: op1 = STISIN(setno), op2 = STIEIN(setno), cond = true; break;
      case -150: kind = 'e'; break;
      case -140: kind = 'p', op1 = STISIN(setno), op2 = STIEIN(setno); break;
      case -130: kind = '=', op1 = STISIN(setno), op2 = STIEIN(setno); break;
      case -100:
        if (first(STTP(setno)) != 'n' || first(STELST(setno)) != 'u')
          return raise_internal(me, "E-Expected simple KU set complement", errmes);
        kind = 'e';
        break;
      default: break;
    }
  }
  platform::RecordWriter w = begin_record();
  w.put_i32(setno);
  w.put_text(STNM(setno), 12);
  w.put_i32(SZUB(setno));
  w.put_text(STTP(setno), 1);
  w.put_text("f", 1);
  w.put_text(STELST(setno), 1);
  w.put_i32(STELFN(setno));
  w.put_text(STELHD(setno), 4);
  w.put_i32(STISIN(setno));
  w.put_i32(STIEIN(setno));
  w.put_i32(0);
  w.put_i32(STISCN(setno));
  w.put_i32(STIECN(setno));
  w.put_text(STISTM(setno), 6);
  w.put_text(std::string(1, kind), 1);
  w.put_i32(op1);
  w.put_i32(op2);
  w.put_i32(cond ? 1 : 0);
  w.put_text(raveraz, 1);
  put_record(me, exsunit, w, errmes);
}

void klcdss(std::int32_t exsunit, std::int32_t ssno, std::string_view raveraz,
            std::string_view sstp, std::int32_t elfile, std::string_view elheader,
            std::string& errmes) {
  constexpr std::string_view me = "KLCDSS";
  using namespace dvinc5;
  const std::int32_t lit = SSLTSN(ssno), big = SSBGSN(ssno);
  const char kind = sstp.empty() ? ' ' : sstp[0];
  exs_kind_record(exsunit, "ss", errmes);
  if (failed(errmes)) return peret(me, errmes);
  platform::RecordWriter head = begin_record();
  head.put_i32(ssno);
  head.put_text(STTP(lit), 1);
  head.put_i32(lit);
  head.put_text(sstp, 1);
  put_record(me, exsunit, head, errmes);
  if (failed(errmes)) return;
  const char tl = first(STTP(lit)), tb = first(STTP(big));
  platform::RecordWriter w = begin_record();
  if (kind != 'C') {
    if (tl != 'n' || tb != 'n') {
      if (tl != 'i' || tb != 'i') return;  // mixed types have no subset record
      if ((first(STELST(lit)) == 'i') != (first(STELST(big)) == 'i'))
        return raise_internal(me, "E-Expected ELST equal", errmes);
      w.put_i32(ssno);
      w.put_i32(lit);
      w.put_i32(big);
      w.put_text(STELST(lit), 1);
      w.put_text(STNM(lit), 12);
      w.put_text(STNM(big), 12);
      w.put_text(raveraz, 1);
      return put_record(me, exsunit, w, errmes);
    }
    w.put_i32(ssno);
    w.put_i32(lit);
    w.put_i32(big);
    w.put_text(sstp, 1);
    w.put_i32(kind == 'n' ? elfile : 0);
    w.put_text(kind == 'n' ? elheader : "", 4);
    w.put_text(STNM(lit), 12);
    w.put_text(STNM(big), 12);
    w.put_text(raveraz, 1);
    return put_record(me, exsunit, w, errmes);
  }
  // The relation of a simple complement: the chain from the set taken away up to the bigger set.
  if (tl != 'n' || tb != 'n' || first(STELST(lit)) != 'u' || first(STELST(big)) == 'u')
    return raise_internal(me, "E-Expected special KUSimpleComplement case", errmes);
  if (STISCN(lit) != -100 || STIECN(lit) != -100)
    return raise_internal(me, "E-Unexpected STISECN values", errmes);
  tsteqi(STISIN(lit), big, "E 1 765", errmes);
  if (failed(errmes)) return peretm(me, errmes);
  const std::int32_t removed = STIEIN(lit);
  std::vector<std::int32_t> path(200, 0), smalls, bigs;
  for (std::int32_t k = 1; k <= NUMSS; ++k) {
    smalls.push_back(SSLTSN(k));
    bigs.push_back(SSBGSN(k));
  }
  bool sub = false;
  std::int32_t depth = 0;
  klsmis(removed, big, first(std::string(raveraz)) == 'n', NUMSS, NUMSS, smalls, bigs, sub, depth,
         200, "DSSDEC declared locally in KLCDSS", 0, path, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (!sub) return raise_internal(me, "E-Not subset", errmes);
  w.put_i32(big);
  w.put_i32(removed);
  w.put_i32(depth);
  for (std::int32_t k = 0; k < depth; ++k) w.put_i32(path[static_cast<std::size_t>(k)]);
  w.put_text(STNM(lit), 12);
  w.put_text(STNM(big), 12);
  w.put_text(raveraz, 1);
  put_record(me, exsunit, w, errmes);
}

void klcdtr(std::int32_t exsunit, std::int32_t trno, std::string& errmes) {
  constexpr std::string_view me = "KLCDTR";
  using namespace dvinc5;
  exs_kind_record(exsunit, "tr", errmes);
  if (failed(errmes)) return peret(me, errmes);
  platform::RecordWriter w = begin_record();
  w.put_text(TRHD(trno), 4);
  w.put_i32(TRFLN1(trno));
  w.put_i32(TRFLN2(trno));
  w.put_text(TRIFHEADEREXISTS(trno), 1);
  put_record(me, exsunit, w, errmes);
}
