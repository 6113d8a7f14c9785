// A formula's kind record: the generated calls and the file's records must be in step.
#include "statements/formula_records.h"

#include "messages/status.h"
#include "messages/traceback.h"
#include "tables/aux_records.h"

void kgfmkd(std::int32_t axsun, std::int32_t igno, std::string& errmes) {
  constexpr std::string_view me = "KGFMKD";
  axsrec::KindRecord head;
  axsrec::read_kind(axsun, head, errmes);
  if (failed(errmes)) return peretm(me, errmes);
  if (head.kind != "fm" || head.statement != igno)
    return raise_internal(me, "E-Unexpected ACTP", errmes);
}
