// Complementarity tolerances: general statements are taken first, then expression, then variable
// ones; a tolerance set twice, by name or for all, is a conflict.
#include "multistep/complementarity_tolerance.h"

#include <cstdlib>

#include "cmdfile/words.h"
#include "messages/messages.h"
#include "messages/reports.h"
#include "tables/simulation_modules.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/strings.h"

namespace {

// Used where no statement sets a tolerance, whether by name or for all.
constexpr float default_tolerance = 2.0E-5f;

// The values index keys and texts in kgcpbt and are cast from its loop counter, so the three
// orders must agree.
enum Kind { general = 0, expression = 1, variable = 2 };

// Bundles the statement tables for show. It holds references and a view, so it must not outlive
// the arguments of kgcpbt.
struct Cm {
  std::int32_t mmcmch;
  std::string_view cmch;
  std::int32_t mmcm;
  std::vector<std::int32_t>& cmst;
  const std::vector<std::int32_t>& cmen;
};

// The name is taken from the fourth character of the entry, 20 characters at most. An entry too
// short to hold one gives blanks.
std::string cp_name(std::int32_t i) {
  const std::string& c = dvcomp::CPCHAR(i);
  return c.size() > 3 ? pad(std::string_view(c).substr(3, 20), 20) : std::string(20, ' ');
}

// The semantic-error report with the marker under character `at` of the statement (from 1).
void show(const Cm& cm, std::int32_t st, std::int32_t at, std::string& errmes) {
  // The start may be stored with a minus sign, hence the absolute value. With a start of 100,
  // character 5 of the statement is at 104.
  const std::int32_t start = std::abs(cm.cmst[static_cast<std::size_t>(st - 1)]);
  cmsep("sm", st, start + at - 1, cm.mmcmch, cm.cmch, cm.mmcm, cm.cmst, cm.cmen, errmes);
}

}  // namespace

// Without a command file all tolerances get the default. Otherwise each pass of the loop takes one
// statement, reads its value and optional name, and either stores the tolerance or stops on a
// conflict. Tolerances given for all are held back and filled in at the end, so that a named one
// takes precedence whatever the order of the statements.
void kgcpbt(bool iscmdf, std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::int32_t ncm, std::string& errmes) {
  constexpr const char* me = "KGCPBT";
  const std::int32_t n = dvcomp::NUMCP;
  if (!iscmdf) {
    for (std::int32_t i = 1; i <= n; ++i) {
      dvcomp::CPBACTOL(i) = default_tolerance;
      dvcomp::CPEACTOL(i) = default_tolerance;
    }
    return;
  }
  std::vector<std::string> marks;
  try {
    // Entry 0 is for statements without a name, entry i for complementarity i. The characters mark
    // the expression tolerance, the variable tolerance and a general statement, which sets all
    // three.
    marks.assign(static_cast<std::size_t>(n) + 1, "nnn");
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(me, errmes);
  }
  float allgen = 0.0f, allexp = 0.0f, allvar = 0.0f;
  const Cm cm{mmcmch, cmch, mmcm, cmst, cmen};
  static constexpr const char* keys[3] = {"complementarity tolerance =",
                                          "complementarity expression_tolerance =",
                                          "complementarity variable_tolerance ="};
  static constexpr const char* texts[3] = {"tolerance", "expression_tolerance",
                                           "variable_tolerance"};
  for (;;) {
    std::int32_t st = 0;
    Kind kind = general;
    for (int k = 0; k < 3 && st == 0; ++k) {
      cmgnck(keys[k], st, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
      if (failed(errmes)) return peret(me, errmes);
      kind = static_cast<Kind>(k);
    }
    // None of the three keywords was found, so the statements are used up.
    if (st == 0) break;
    std::string word(512, ' ');
    std::int32_t next = 0;
    // Reads the value; next is where the reading of the name goes on.
    cmgnwc(word, st, 1, next, 3, mmcmch, cmch, mmcm, cmst, cmen, errmes);
    if (failed(errmes)) return peret(me, errmes);
    const std::string value_text = trim(word);
    bool isreal = false;
    float value = 0.0f;
    ovchtr(value_text, isreal, value, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!isreal) {
      // next lies behind the word, so its length is taken off to put the marker under its start:
      // 40 less 5 characters gives 35.
      show(cm, st, next - static_cast<std::int32_t>(value_text.size()), errmes);
      if (failed(errmes)) return peret(me, errmes);
      ovto(" Expected real value for complementarity tolerance", errmes);
      if (failed(errmes)) return peret(me, errmes);
      return raise_error(me, "E-real value complementarity tolerance not valid", errmes);
    }
    std::int32_t after = 0;
    word.assign(512, ' ');
    cmgnwc(word, st, next, after, 0, mmcmch, cmch, mmcm, cmst, cmen, errmes);
    if (failed(errmes)) return peret(me, errmes);
    const std::string name = trim(word);
    std::string conflict;
    // The statement ends without a name, so it applies to all complementarities.
    if (name == ";") {
      std::string& m = marks[0];
      if (kind == expression) {
        // Conflicts with an earlier statement of the same kind or a general one. Marks of named
        // complementarities are not looked at, since both kinds may stand together.
        if (m[0] == 'y' || m[2] == 'y') {
          conflict = texts[kind];
        } else {
          m[0] = 'y';
          allexp = value;
        }
      } else if (kind == variable) {
        if (m[1] == 'y' || m[2] == 'y') {
          conflict = texts[kind];
        } else {
          m[1] = 'y';
          allvar = value;
        }
      } else if (m != "nnn") {
        conflict = texts[kind];
      } else {
        m = "yyy";
        allgen = allexp = allvar = value;
      }
    } else {
      std::int32_t found = 0;
      // Stops at the first name that matches; 0 means that there is none.
      for (std::int32_t i = 1; i <= n && found == 0; ++i) {
        bool eq = false;
        icceq2(name, cp_name(i), eq, errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (eq) found = i;
      }
      if (found == 0) {
        show(cm, st, after - static_cast<std::int32_t>(name.size()), errmes);
        if (failed(errmes)) return peret(me, errmes);
        ovtog('t', 0, R"( Complementarity name "%t" not in model)", R"(\x)", R"(\x)", name, "", "",
              0, 0, 0.0f, 0.0f, errmes);
        if (failed(errmes)) return peret(me, errmes);
        return raise_error(me, "E-Complementarity name not found", errmes);
      }
      // The same rules as above, applied to the marks of this complementarity. The value is stored
      // at once, and its mark protects it from the filling at the end.
      std::string& m = marks[static_cast<std::size_t>(found)];
      const std::string named =
          std::string(texts[kind]) + " for complementarity " + trim(cp_name(found));
      if (kind == expression) {
        if (m[0] == 'y' || m[2] == 'y') {
          conflict = named;
        } else {
          m[0] = 'y';
          dvcomp::CPEACTOL(found) = value;
        }
      } else if (kind == variable) {
        if (m[1] == 'y' || m[2] == 'y') {
          conflict = named;
        } else {
          m[1] = 'y';
          dvcomp::CPBACTOL(found) = value;
        }
      } else if (m != "nnn") {
        conflict = named;
      } else {
        m = "yyy";
        dvcomp::CPEACTOL(found) = value;
        dvcomp::CPBACTOL(found) = value;
      }
    }
    // Any conflict ends the run of statements with an error, after the statement has been shown.
    if (!conflict.empty()) {
      show(cm, st, 1, errmes);
      if (failed(errmes)) return peret(me, errmes);
      ovtog('t', 0, " Complementarity %t has already been set.", R"(\x)", R"(\x)",
            conflict.substr(0, 50), "", "", 0, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me, errmes);
      return raise_error(me, "E-conflict in setting complementarity tolerance", errmes);
    }
  }
  const std::string& all = marks[0];
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::string& m = marks[static_cast<std::size_t>(i)];
    // Fills what no named statement set: first the tolerance of its own kind for all, then the
    // general one, then the default. With 1.0E-4 for all and a variable tolerance of 1.0E-3 for
    // one complementarity, that one keeps 1.0E-3 for its variable and gets 1.0E-4 for its
    // expression.
    if (m[0] != 'y' && m[2] != 'y') {
      dvcomp::CPEACTOL(i) = all[0] == 'y'   ? allexp
                            : all[2] == 'y' ? allgen
                                            : default_tolerance;
    }
    if (m[1] != 'y' && m[2] != 'y') {
      dvcomp::CPBACTOL(i) = all[1] == 'y'   ? allvar
                            : all[2] == 'y' ? allgen
                                            : default_tolerance;
    }
  }
}
