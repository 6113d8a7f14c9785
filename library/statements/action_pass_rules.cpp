/*
 * Decides from the pass flags and an action's own fields whether that action runs: each kind has
 * its ordered tests, the first that applies settles the answer, and an unknown kind gives false.
 */
#include "statements/action_pass_rules.h"

bool kgactionruns(const ActionPass& p, const ActionFacts& a) {
  const bool post = p.p1 || p.p2 || p.p3;
  if (a.kind == "rd") {
    if (a.doig == 'n') return false;
    if (p.prelim) return a.prelim == 'y';
    if (post) return a.doig == 'y';
    if (!(p.firststep || a.updated == 'y')) return false;
    return !(p.pass == 1 && p.ksint == 1) || a.prelim == 'y';
  }
  if (a.kind == "ds") return !p.prelim && !p.p1 && !p.p2 && a.doig == 'y';
  if (a.kind == "wr") {
    if (p.prelim || p.p2) return a.flno == -1 && a.doig == 'y';
    if (p.p1) return false;
    if (a.updmod) return a.csraveraz == 'n' && p.dowr;
    if (a.cstp == 'S') return p.dowr && ((p.firststep && p.ksirnd == 1) || p.p3);
    return a.doig == 'y';
  }
  return false;
}
