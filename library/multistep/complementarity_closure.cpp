// The variables the complementarities bring into the model are fixed in the closure by the
// program, so that no closure statement need name them.
#include "multistep/complementarity_closure.h"

#include "messages/messages.h"
#include "tables/simulation_modules.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"

// Builds the starting closure for the condensed variables: a letter per component in buffer from
// offset, and exogenous and endogenous component counts per variable in excmp and endcmp.
// Everything starts as 'u' with zero counts; then the variables tied to each complementarity are
// overwritten with 'x' or 'n' as whole variables. Failures come back through errmes, and the
// arrays may then be only partly filled.
void kgcpbc(std::int32_t /*unused*/, NamesIn vcnam, std::span<const std::string> vcstat,
            std::int32_t numcvc, NamesIn cvcnam, std::span<const std::int32_t> cvcncp,
            std::span<std::int32_t> excmp, std::span<std::int32_t> endcmp, std::int32_t mmncol,
            std::int32_t offset, std::string& buffer, bool iscmdf, std::string& errmes) {
  constexpr const char* me = "KGCPBC";
  const std::int32_t numcp = dvcomp::NUMCP;
  if (numcp >= 1 && !iscmdf) {
    ovtog('t', 0, R"(\n \%\% A Command file must be used when there are\n%s\n)", R"(\x)", R"(\x)",
          "  Complementarity statements in the model.", "", "", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-Command file must be used", errmes);
  }
  std::int32_t total = 0;
  inttot(numcvc, numcvc, cvcncp, total, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The sum is taken in 64 bits so that a large total plus offset cannot wrap and pass the test.
  // It must come before the first write to buffer.
  if (static_cast<std::int64_t>(mmncol) < static_cast<std::int64_t>(total) + offset ||
      buffer.size() < static_cast<std::size_t>(total) + static_cast<std::size_t>(offset))
    return raise_internal(me, "E-DSSET not large enough", errmes);
  for (std::int32_t k = 1; k <= total; ++k) buffer[static_cast<std::size_t>(offset + k - 1)] = 'u';
  for (std::int32_t p = 1; p <= numcvc; ++p) {
    excmp[static_cast<std::size_t>(p - 1)] = 0;
    endcmp[static_cast<std::size_t>(p - 1)] = 0;
  }
  // Without complementarities the caller still gets an initialised buffer and zero counts.
  if (numcp < 1) return;

  // Sets all components of one variable exogenous or endogenous.
  auto set = [&](const std::string& name, bool exogenous) {
    std::int32_t found = 0, p = 0;
    gicfd(name, numcvc, cvcnam, 1, numcvc, found, p, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (found == 0) return raise_internal(me, "E-Comp variable not found in condensed", errmes);
    const std::int32_t n = cvcncp[static_cast<std::size_t>(p - 1)];
    // One count takes all n components and the other is cleared, so setting a variable again
    // replaces its earlier state.
    excmp[static_cast<std::size_t>(p - 1)] = exogenous ? n : 0;
    endcmp[static_cast<std::size_t>(p - 1)] = exogenous ? 0 : n;
    // Components lie in condensed-variable order, so the block starts after those of the first p -
    // 1 variables. With cvcncp 3, 2, 4, p = 3 and offset 10, before is 5 and indexes 15 to 18 are
    // written.
    std::int32_t before = 0;
    inttot(numcvc, p - 1, cvcncp, before, errmes);
    if (failed(errmes)) return peret(me, errmes);
    for (std::int32_t k = 1; k <= n; ++k)
      buffer[static_cast<std::size_t>(offset + before + k - 1)] = exogenous ? 'x' : 'n';
    ovtog('t', 0, R"( (All components of complementarity variable "%t")",
          R"(\n  automatically set %t.))", R"(\x)", cvcnam(p), exogenous ? "exogenous" : "endogenous",
          "", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me, errmes);
  };
  // A variable of a complementarity must have stayed in the condensed system.
  auto set_variable = [&](std::int32_t v, bool exogenous) {
    // Testing the status here gives the user a message naming the variable, ahead of the internal
    // error in set.
    const std::string& st = vcstat[static_cast<std::size_t>(v - 1)];
    if (st.empty() || st[0] != 'c') {
      ovtog('t', 0, R"(\%\% System-initiated variables associated with\n%t.)", R"(\x)", R"(\x)",
            "    complementarities must be left in the condensed system.", "", "", 0, 0, 0.0f,
            0.0f, errmes);
      if (!failed(errmes))
        ovtog('t', 0, R"(  But variable "%t" is not in the condensed system.)", R"(\x)", R"(\x)",
              vcnam(v), "", "", 0, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me, errmes);
      return raise_error(me, "E-Complementarity variable condensed out", errmes);
    }
    set(vcnam(v), exogenous);
  };
  set("$del_Comp", true);
  // A return inside a lambda leaves only the lambda, so errmes is tested after each call.
  if (failed(errmes)) return;
  for (std::int32_t i = 1; i <= numcp; ++i) {
    set_variable(dvcomp::CPINT(7, i), true);
    if (failed(errmes)) return;
    set_variable(dvcomp::CPINT(4, i), false);
    if (failed(errmes)) return;
    for (std::int32_t row : {9, 11}) {
      // Zero means no variable in this row; passing it on would index vcstat at -1.
      if (dvcomp::CPINT(row, i) == 0) continue;
      set_variable(dvcomp::CPINT(row, i), false);
      if (failed(errmes)) return;
    }
  }
}
