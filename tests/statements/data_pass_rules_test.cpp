// Which READ, WRITE and DISPLAY actions run in which pass, for both values of the first-step
// flag and each post-simulation pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statements/action_pass_rules.h"

namespace {

// Checks kgactionruns, which decides from the state of the pass and the facts of an action whether
// the action is carried out. make_pass builds the pass, the named ActionFacts below are variants
// of a read, a display and a write, and the table pairs them with the expected answer. Nothing is
// read or written, so rows do not depend on each other and can be added freely.
enum PassKind { ordinary, prelim, p1, p2, p3 };

// An ordinary pass is one with none of the four flags set. The default is pass 2 because in pass 1
// of subinterval 1 a plain read is held back, which would hide the rule that a row is meant to
// show.
ActionPass make_pass(PassKind k, bool firststep, std::int32_t pass = 2, std::int32_t ksint = 1) {
  ActionPass p;
  p.prelim = k == prelim;
  p.p1 = k == p1;
  p.p2 = k == p2;
  p.p3 = k == p3;
  p.firststep = firststep;
  p.dowr = true;
  p.pass = pass;
  p.ksint = ksint;
  return p;
}

TEST(PassRules, Table) {
  struct Case {
    const char* what;
    ActionPass pass;
    ActionFacts action;
    bool runs;
  };
  ActionFacts read{"rd"};
  ActionFacts read_pre = read;
  read_pre.prelim = 'y';
  ActionFacts read_upd = read;
  read_upd.updated = 'y';
  // Copied from the preliminary read, so the row shows that doig 'n' wins over the preliminary
  // flag.
  ActionFacts read_off = read_pre;
  read_off.doig = 'n';
  ActionFacts read_blank = read;
  read_blank.doig = ' ';
  ActionFacts disp{"ds"};
  ActionFacts disp_off = disp;
  disp_off.doig = 'n';
  ActionFacts wfile{"wr"};
  wfile.flno = 2;
  ActionFacts wterm = wfile;
  // A negative file number stands for the terminal, which may be written in the preliminary pass
  // while a file may not.
  wterm.flno = -1;
  ActionFacts wterm_off = wterm;
  wterm_off.doig = 'n';
  ActionFacts wupd = wfile;
  wupd.updmod = true;
  // doig is set to 'n' on purpose: an update-mode write is still expected to run in an ordinary
  // pass, so here dowr decides and not this flag.
  wupd.doig = 'n';
  ActionFacts wupd_post = wupd;
  wupd_post.csraveraz = 'y';
  ActionFacts wsets = wfile;
  wsets.cstp = 'S';
  // Again 'n' does not stop the write. It is expected at the first step of the first round and,
  // whatever the step, in P3.
  wsets.doig = 'n';
  ActionPass nodowr = make_pass(ordinary, true);
  nodowr.dowr = false;
  ActionPass round2 = make_pass(ordinary, true);
  round2.ksirnd = 2;
  // Rows for one action differ in few facts, so a failure points to a single rule. For example, a
  // plain read is refused at a later step, yet runs there once its data are marked as updated.
  const std::vector<Case> cases = {
      {"read, first step", make_pass(ordinary, true), read, true},
      {"read, later step", make_pass(ordinary, false), read, false},
      {"read of updated data, later step", make_pass(ordinary, false), read_upd, true},
      {"read, pass 1 of subinterval 1", make_pass(ordinary, true, 1, 1), read, false},
      {"preliminary read, pass 1 of subinterval 1", make_pass(ordinary, true, 1, 1), read_pre, true},
      {"read, pass 1 of subinterval 2", make_pass(ordinary, true, 1, 2), read, true},
      {"read, preliminary pass", make_pass(prelim, false), read, false},
      {"preliminary read, preliminary pass", make_pass(prelim, false), read_pre, true},
      {"preliminary read switched off", make_pass(prelim, true), read_off, false},
      {"read in P1 follows its flag", make_pass(p1, false), read, true},
      {"read in P2, flag neither y nor n", make_pass(p2, true), read_blank, false},
      {"display", make_pass(ordinary, false), disp, true},
      {"display switched off", make_pass(ordinary, true), disp_off, false},
      {"display, preliminary pass", make_pass(prelim, true), disp, false},
      {"display, P1", make_pass(p1, true), disp, false},
      {"display, P2", make_pass(p2, true), disp, false},
      {"display, P3", make_pass(p3, true), disp, true},
      {"write to a file", make_pass(ordinary, false), wfile, true},
      {"write to a file, preliminary pass", make_pass(prelim, true), wfile, false},
      {"write to the terminal, preliminary pass", make_pass(prelim, true), wterm, true},
      {"write to the terminal switched off, P2", make_pass(p2, true), wterm_off, false},
      {"write to the terminal, P1", make_pass(p1, true), wterm, false},
      {"update-mode write", make_pass(ordinary, false), wupd, true},
      {"update-mode write of a post-simulation coefficient", make_pass(ordinary, true), wupd_post, false},
      {"update-mode write without DOWR", nodowr, wupd, false},
      {"update-mode write, preliminary pass", make_pass(prelim, true), wupd, false},
      {"all sets, first step", make_pass(ordinary, true), wsets, true},
      {"all sets, later step", make_pass(ordinary, false), wsets, false},
      {"all sets, a second round", round2, wsets, false},
      {"all sets, P3", make_pass(p3, false), wsets, true},
      {"all sets, P1", make_pass(p1, true), wsets, false},
  };
  for (const auto& c : cases) EXPECT_EQ(kgactionruns(c.pass, c.action), c.runs) << c.what;
}

}  // namespace
