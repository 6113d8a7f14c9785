// The arithmetic error report, in the form it takes while the model tables and the expression
// records are not read: what was being done and where, and the closing lines.
#include "statements/arith_report.h"

#include "manual/manref.h"
#include "messages/messages.h"

void kgier(std::int32_t ier, std::int32_t /*arg*/, std::string& errmes) {
  if (ier == -120) {
    ovto1(R"(\n   This occurred while completing %t.)", aritherror::currentaction, 0, errmes);
  } else {
    ovto2(R"(\n   This occurred doing %t,\n    %t.)", R"(\x)", aritherror::currentaction,
          aritherror::currentaction2, 0, 0, errmes);
  }
  if (failed(errmes)) return peret("KGIER ");
  ovmanref::manreftt("ovd9.7.4", "[See section 7.4 of OVD-9.]", errmes);
  if (failed(errmes)) return peret("KGIER ");
  ovto(R"(\n    If you have a log file search for "Arithmetic error report" to locate the\n    start of the report.)",
       errmes);
  if (failed(errmes)) return peret("KGIER ");
  ovto1(R"(\n    End of arithmetic error report\n%t)", "    ------------------------------", 0,
        errmes);
  if (failed(errmes)) return peret("KGIER ");
  raise_error("KGIER ", "E-Arithmetic error", errmes);
}
