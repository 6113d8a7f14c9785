// The informational counts after a formula or a submatrix.
#include "statements/statement_reports.h"

#include "messages/messages.h"
#include "messages/status.h"

// The two counts are handled separately and a zero count writes nothing, so a call with both at
// zero is silent. A failed write of the first count returns before the second is tried.
void kledz(std::int32_t n00, float d00, std::int32_t nx0, float dx0, std::string_view kind,
           std::string& errmes) {
  constexpr std::string_view me = "KLEDZ";
  const bool fm = kind.substr(0, 2) == "fm";
  if (n00 > 0) {
    if (fm)
      ovtog('t', 0, R"( (Number of ZERO DIVIDED BY ZERO operations was %i.))",
            R"(\n   ( Default value used was %r. ))", R"(\x)", " ", " ", " ", n00, 0, d00, 0.0f,
            errmes);
    else
      ovtog('t', 0, R"(\%\%WARNING.)", R"( Number of ZERO DIVIDED BY ZERO operations was %i.\n)",
            R"(   ( Default value used was %r. ))", " ", " ", " ", n00, 0, d00, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
  // Outside the "fm" wording dx0 is not printed: the message shows the fixed text 0.00001 as the
  // replacement for the zero divisor.
  if (nx0 > 0) {
    if (fm)
      ovtog('t', 0, R"(  < Number of NONZERO DIVIDED BY ZERO operations was %i. >)",
            R"(   < Default value used was %r. >)", R"(\x)", " ", " ", " ", nx0, 0, dx0, 0.0f,
            errmes);
    else
      ovtog('t', 0, R"(\%\%WARNING.)",
            R"( Number of NONZERO DIVIDED BY ZERO operations was %i. \n)",
            R"(   < Zero value replaced by %t >)", "0.00001", " ", " ", nx0, 0, 0.0f, 0.0f,
            errmes);
    if (failed(errmes)) return peret(me);
  }
}

void klecnz(std::int32_t nnz, std::string& errmes) {
  ovto1(R"(    (Number of nonzeros is %i.))", " ", nnz, errmes);
  if (failed(errmes)) peret("KLECNZ");
}

// The two counts choose one of four wordings. For instance, nlhs 5 with nshk 0 reports 5 nonzeros
// all on the LHS, 5 with 3 reports both numbers, and 0 with 3 reports 3, all from shocks. Whatever
// matches none of the first three tests ends in the zero message, so the branches share one status
// check.
void kgenz2(std::int32_t nlhs, std::int32_t nshk, std::string& errmes) {
  if (nlhs > 0 && nshk == 0)
    ovto1(R"(    (Number of nonzeros is %i, all on the LHS.))", " ", nlhs, errmes);
  else if (nlhs > 0 && nshk > 0)
    ovtog('t', 0, R"(    (There are %i nonzeros on the LHS and %i %s.))", R"(\x)", R"(\x)",
          "corresponding to shocks", " ", " ", nlhs, nshk, 0.0f, 0.0f, errmes);
  else if (nlhs == 0 && nshk > 0)
    ovto1(R"(    (Number of nonzeros is %i, %s.))", "all corresponding to shocks", nshk, errmes);
  else
    ovto(R"(    (Number of nonzeros is 0.))", errmes);
  if (failed(errmes)) peret("KGENZ2");
}
