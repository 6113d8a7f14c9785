"""The project's source checks find what they are for, and pass a tree without it."""
import importlib.util
import io
import os
import sys
import tempfile
import textwrap
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "..", "..", "scripts")


def load(name):
    found = importlib.util.spec_from_file_location(name.replace("-", "_"), os.path.join(SCRIPTS, name + ".py"))
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)
    return mod


def tree(files):
    d = tempfile.mkdtemp()
    for rel, text in files.items():
        path = os.path.join(d, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(textwrap.dedent(text))
    return d


def run(mod, args):
    out = io.StringIO()
    with redirect_stdout(out):
        status = mod.main(args)
    return status, out.getvalue()


class SplitMessages(unittest.TestCase):
    mod = load("check-split-messages")

    def test_pairs(self):
        root = tree({"library/a/a.cpp": r'''
            void one(std::string& errmes) {
              ovto(R"( First half)", errmes);
              if (failed(errmes)) return peret("ONE", errmes);
              ovto1(R"(\n second half %i)", " ", 3, errmes);
            }
            void two(std::string& errmes) {
              ovto1(R"( A line)", " ", 0, errmes);
              if (!failed(errmes)) ovto2("\\n and more", R"(\x)", " ", " ", 0, 0, errmes);
            }
            void helper_test(std::string& errmes) {
              ovto(R"( Counted)", errmes);
              if (!ok()) return up();
              ovto(R"(\n and counted again)", errmes);
            }
            void apart(std::string& errmes, bool b) {
              if (b) {
                ovto(R"( One branch)", errmes);
              } else {
                ovto(R"(\n the other)", errmes);
              }
              ovtog('t', 0, R"( to the terminal)", " ", " ", " ", " ", " ", 0, 0, 0.f, 0.f, errmes);
              ovtog('l', 0, R"(\n to the log)", " ", " ", " ", " ", " ", 0, 0, 0.f, 0.f, errmes);
              ovto(R"( no break)", errmes);
              ovto(R"( at the start)", errmes);
            }
            void cut(std::string& errmes) {
              ovto(R"( A line)", errmes);
              ovto(R"(\n Hopefully the solution to this modified system will)", errmes);
            }
            '''})
        found = self.mod.scan(root)
        # A key cut at 40 characters on a blank ends before the blank: the allow list's keys
        # are read without trailing blanks.
        self.assertEqual(sorted(found), [
            "library/a/a.cpp::cut::ovto>ovto::Hopefully the solution to this modified",
            "library/a/a.cpp::helper_test::ovto>ovto::and counted again",
            "library/a/a.cpp::one::ovto>ovto1::second half %i",
            "library/a/a.cpp::two::ovto1>ovto2::and more",
        ])
        allow = os.path.join(root, "allow")
        with open(allow, "w") as f:
            f.write("library/a/a.cpp::one::ovto>ovto1::second half %i | two messages\n")
        status, out = run(self.mod, [root, "--allow", allow])
        self.assertEqual(status, 1)
        self.assertIn("NEW    library/a/a.cpp::two::ovto1>ovto2::and more", out)
        with open(allow, "a") as f:
            f.write("library/a/a.cpp::two::ovto1>ovto2::and more | two messages\n")
            f.write("library/a/a.cpp::cut::ovto>ovto::Hopefully the solution to this modified | two messages\n")
            f.write("library/a/a.cpp::gone::ovto>ovto::x | was here once\n")
        status, out = run(self.mod, [root, "--allow", allow])
        self.assertEqual(status, 1)
        self.assertIn("STALE  library/a/a.cpp::gone::ovto>ovto::x", out)
        self.assertNotIn("STALE  library/a/a.cpp::cut::", out)

    def test_key_cut_at_a_blank_can_be_listed(self):
        # The key keeps the first 40 characters of the text; one cut at a blank must still match
        # its line in the allow list, which is read without its end blanks.
        root = tree({"library/a/a.cpp": r'''
            void cut(std::string& errmes) {
              ovto(R"( Too long.)", errmes);
              ovto1(R"(\n  (A description of a total cannot exceed %i characters.))", " ", 9, errmes);
            }
            '''})
        self.assertEqual(list(self.mod.scan(root)),
                         ["library/a/a.cpp::cut::ovto>ovto1::(A description of a total cannot exceed"])
        allow = os.path.join(root, "allow")
        with open(allow, "w") as f:
            f.write("library/a/a.cpp::cut::ovto>ovto1::(A description of a total cannot exceed | two messages\n")
        status, out = run(self.mod, [root, "--allow", allow])
        self.assertEqual(status, 0, out)

    def test_wrappers_guards_conditionals_and_the_terminal(self):
        # Each function holds one pair that a wider reading must see; "apart" holds none.
        root = tree({"library/a/a.cpp": r"""
            namespace {
            void sayn(std::string_view s, std::string& errmes) { ovto(s, errmes); }
            }
            void shared(std::string_view s, std::string& errmes) { ovto(s, errmes); }
            void lambda(std::string& errmes) {
              ovto(R"( Before the wrapper)", errmes);
              const auto say = [&](std::string_view s, std::int32_t i) {
                if (!failed(errmes)) ovto1(s, " ", i, errmes);
              };
              ovto(R"(\n not after the wrapper's own call)", errmes);
              say(R"( First half)", 1);
              say(R"(\n second half)", 2);
            }
            void local(std::string& errmes) {
              ovto(R"( First)", errmes);
              sayn(R"(\n from a local function)", errmes);
            }
            void guarded(std::string& errmes, bool more) {
              ovto(R"( A line)", errmes);
              if (more && !failed(errmes)) ovto(R"(\n only sometimes)", errmes);
            }
            void chosen(std::string& errmes, bool b) {
              ovto(R"( A line)", errmes);
              ovto(b ? R"( plain)" : R"(\n broken)", errmes);
            }
            void terminal(std::string& errmes) {
              ovtog('t', 0, R"( To the terminal)", " ", " ", " ", " ", " ", 0, 0, 0.f, 0.f, errmes);
              ovto(R"(\n and on)", errmes);
              ovtog('u', 0, R"(\n unit 0 is the terminal)", " ", " ", " ", " ", " ", 0, 0, 0.f, 0.f, errmes);
            }
            void apart(std::string& errmes, bool b) {
              if (b) ovto(R"( One)", errmes);
              else ovto(R"(\n or the other)", errmes);
              shared(R"( A shared routine)", errmes);
              shared(R"(\n is not a local wrapper)", errmes);
              ovtog('l', 0, R"( To the log)", " ", " ", " ", " ", " ", 0, 0, 0.f, 0.f, errmes);
              ovto(R"(\n to the terminal)", errmes);
              ovtog('u', 7, R"(\n to a unit)", " ", " ", " ", " ", " ", 0, 0, 0.f, 0.f, errmes);
            }
            """})
        self.assertEqual(sorted(self.mod.scan(root)), [
            "library/a/a.cpp::chosen::ovto>ovto::broken",
            "library/a/a.cpp::guarded::ovto>ovto::only sometimes",
            "library/a/a.cpp::lambda::say>say::second half",
            "library/a/a.cpp::local::ovto>sayn::from a local function",
            "library/a/a.cpp::terminal::ovto>ovtog::unit 0 is the terminal",
            "library/a/a.cpp::terminal::ovtog>ovto::and on",
        ])


class Uncalled(unittest.TestCase):
    mod = load("check-uncalled")

    def test_functions_and_variables(self):
        root = tree({
            "library/a/a.h": '''
                #pragma once
                namespace a {
                inline int settable = 0;
                inline int used = 0;
                inline void (*hook)(int) = nullptr;
                }
                void called(int x);
                void only_tests();
                void by_address();
                ''',
            "library/a/a.cpp": '''
                #include "a/a.h"
                void called(int x) { a::used = x; }
                void only_tests() {}
                void by_address() {}
                void never() {}
                ''',
            "models/m/main.cpp": '''
                int main() { called(1); auto* f = &by_address; (void)f; return 0; }
                ''',
            "tests/a/a_test.cpp": '''
                void t() { only_tests(); a::settable = 3; a::hook = nullptr; a::used = 1; }
                ''',
        })
        found = self.mod.scan(root, None)
        self.assertEqual(sorted(found), [
            "function library/a/a.cpp::never",
            "function library/a/a.cpp::only_tests",
            "variable library/a/a.h::hook",
            "variable library/a/a.h::settable",
        ])

    def test_names_of_one_namespace_or_class(self):
        # One name in several namespaces, a class and a macro: only the one called counts.
        root = tree({
            "library/a/a.h": """
                #pragma once
                void shown(int);
                struct Table {
                  void (*shown)(int) = nullptr;
                  void fill();
                };
                """,
            "library/a/a.cpp": """
                #include "a/a.h"
                void shown(int) {}
                void Table::fill() {}
                #define MAKE(fn, x) \\
                  void fn(int a) { (void)(a + x); }
                MAKE(make_one, 1)
                MAKE(make_two, 2)
                namespace n1 {
                void step() {}
                void inner() {}
                void go() { inner(); }
                }
                namespace n2 {
                void step() {}
                void inner() {}
                }
                """,
            "library/a/b.cpp": """
                namespace n3 {
                void step() {}
                }
                namespace n4 {
                void fill() {}
                }
                """,
            "models/m/main.cpp": """
                namespace nn = n3;
                void run(Table& t) { t.shown = nullptr; t.shown(1); t.fill(); }
                int main() { Table t; run(t); n1::go(); n1::step(); nn::step(); make_one(2); return 0; }
                """,
        })
        self.assertEqual(sorted(self.mod.scan(root, None)), [
            "function library/a/a.cpp::inner",
            "function library/a/a.cpp::make_two",
            "function library/a/a.cpp::shown",
            "function library/a/a.cpp::step",
            "function library/a/b.cpp::fill",
        ])

    def test_variables_and_fields_by_their_scope(self):
        # Only tests set: a global whose namesake field is set; one of two namespaces' word1;
        # a std::function hook; a struct's hook. Read but never set: a field's start value.
        root = tree({
            "library/a/a.h": """
                #pragma once
                inline std::string logname = std::string(8, ' ');
                namespace n1 {
                inline int word1 = 0;
                }
                namespace n2 {
                inline int word1 = 0;
                }
                namespace names {
                inline std::function<std::string(int)> equation_name;
                }
                struct Files {
                  std::string logname = std::string(8, ' ');
                  int count = 0;
                };
                struct Pass {
                  int size = 1;
                  int set_size = 1;
                  void (*hook)(int) = nullptr;
                };
                struct Listed {
                  int first = 0;
                };
                struct Names {
                  int dim = 0;
                };
                struct Holder {
                  Names names;
                };
                struct Hook {
                  unsigned needed_by = 0;
                };
                std::string trim(const std::string& s);
                void fill(int& n);
                """,
            "library/a/a.cpp": """
                #include "a/a.h"
                void run(Files& files, Pass& p) {
                  files.logname = "x";
                  const std::string t = trim(logname);
                  n1::word1 = 1;
                  if (n2::word1 == 0 && names::equation_name) names::equation_name(1);
                  int local = p.size + files.count;
                  fill(files.count);
                  p.set_size = 2;
                  if (p.hook) p.hook(local);
                  Listed l{3};
                  (void)l.first;
                }
                std::vector<Hook> hooks() { return {{1}}; }
                int whole(Holder& h, const Names& other) {
                  h.names = other;
                  return h.names.dim + static_cast<int>(hooks()[0].needed_by);
                }
                """,
            "models/m/main.cpp": """
                int main() { Files f; Pass p; run(f, p); Holder h; return whole(h, h.names); }
                """,
            "tests/a/a_test.cpp": """
                void t(Pass& p) {
                  logname = "y";
                  n2::word1 = 3;
                  n1::word1 = 3;
                  names::equation_name = [](int) { return std::string(); };
                  p.hook = nullptr;
                }
                """,
        })
        self.assertEqual(sorted(self.mod.scan(root, None)), [
            "field library/a/a.h::Pass::hook",
            "field library/a/a.h::Pass::size",
            "variable library/a/a.h::equation_name",
            "variable library/a/a.h::logname",
            "variable library/a/a.h::word1",
        ])


    def test_every_name_of_a_declaration_of_several(self):
        # Later names of one declaration count as much as the first, whatever their type holds
        # (commas in <>, in () or in {} of a start value), and their own start values, on a line
        # of their own too, are no assignment; nor is a later name of a local declaration that
        # a variable or field shares. A line of a parameter list declares no field.
        root = tree({
            "library/a/a.h": """
                #pragma once
                inline int level = 0;
                namespace a {
                inline bool first = false, second = false, third = true;
                inline std::int32_t wide = 0,
                                    tall = 0;
                inline std::map<int, int> pairs, others;
                inline std::string left = std::string(8, ' '), right = std::string(4, ' ');
                inline std::vector<int> listed{1, 2}, plain;
                inline std::pair<int, int> span1 = std::pair<int, int>{1, 2}, span2;
                inline int sum(int x, int y) { return x + y; }
                }
                struct Pos {
                  std::int32_t x = 0, y = 0;
                  int w{1}, h{2}, *p = nullptr;
                  int z = 0;
                  void resize(int a,
                              int b = 0, int c = 1);
                };
                struct Size {
                  int b;
                  int c;
                };
                """,
            "library/a/a.cpp": """
                #include "a/a.h"
                int run(Pos& pos, const Size& s) {
                  int depth = 0,
                      level = 1;
                  std::string name(4, ' '), z(2, ' ');
                  a::first = a::third + depth + level + pos.z;
                  a::wide = 2;
                  a::pairs[1] = 1;
                  a::left = "x";
                  a::listed.clear();
                  pos.x = pos.y + pos.h + a::sum(s.b, s.c);
                  pos.w = 3;
                  return pos.p != nullptr;
                }
                """,
            "models/m/main.cpp": """
                int main() { Pos pos; Size s; return run(pos, s); }
                """,
            "tests/a/a_test.cpp": """
                void t(Pos& pos) {
                  level = 2;
                  a::second = true;
                  a::tall = 1;
                  a::others[1] = 2;
                  a::right = "y";
                  a::plain = {};
                  a::span2.first = 1;
                  pos.p = nullptr;
                }
                """,
        })
        self.assertEqual(sorted(self.mod.scan(root, None)), [
            "field library/a/a.h::Pos::h",
            "field library/a/a.h::Pos::p",
            "field library/a/a.h::Pos::y",
            "field library/a/a.h::Pos::z",
            "variable library/a/a.h::level",
            "variable library/a/a.h::others",
            "variable library/a/a.h::plain",
            "variable library/a/a.h::right",
            "variable library/a/a.h::second",
            "variable library/a/a.h::span2",
            "variable library/a/a.h::tall",
        ])


class DroppedFailures(unittest.TestCase):
    mod = load("check-dropped-failures")

    def test_kinds(self):
        root = tree({"library/platform/fileio.h": '''
                int unit_write_line(int u, const char* s, std::string& iomsg);
                ''',
                     "library/a/a.cpp": '''
            void dropped(std::string& errmes) {
              std::string e;
              clseq(3, "keep", e);
            }
            void tested(std::string& errmes) {
              std::string e;
              clseq(3, "keep", e);
              if (failed(e)) return peret("TESTED", e);
            }
            void io(std::string& errmes) {
              std::string iomsg;
              platform::unit_write_line(3, "x", iomsg);
              const int ios = platform::unit_write_line(3, "y", iomsg);
              if (ios != 0) ovwerr(3, ios, iomsg, errmes);
            }
            void marked(std::string& errmes) {
              ovto(R"( a line)", quiet_status{});
              ovto(R"( another)", quiet_status{});
            }
            '''})
        found = self.mod.scan(root)
        self.assertEqual(sorted(found), [
            "ignored library/a/a.cpp::io::unit_write_line",
            "local library/a/a.cpp::dropped::e",
            "quiet ovto",
        ])
        self.assertTrue(found["quiet ovto"].startswith("2 places"))


if __name__ == "__main__":
    unittest.main()
