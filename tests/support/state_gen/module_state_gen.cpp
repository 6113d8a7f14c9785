// Writes the list of the run-wide variables that the tests put back after every test case: every
// variable declared `inline` at namespace scope in the given headers (the modules' variables and
// the shared records), as a source file that includes those headers and hands each variable to
// test_support::keep_variable. Whether a variable can be kept (not const, not a reference,
// copyable) is left to the compiler; the generator only finds the names.
//
//   module_state_gen OUT.cpp [--dir DIR | HEADER]...
//
// The written file includes the headers by their full names.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Token {
  std::string text;
  bool ident = false;
};

bool ident_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The tokens of a header without comments and preprocessor lines; string and character literals
// are one token each.
std::vector<Token> tokenize(const std::string& s) {
  std::vector<Token> out;
  std::size_t i = 0;
  bool line_start = true;
  while (i < s.size()) {
    char c = s[i];
    if (c == '\n') {
      line_start = true;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (line_start && c == '#') {
      // A preprocessor line, with its continuations.
      while (i < s.size() && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        ++i;
      }
      continue;
    }
    line_start = false;
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      std::size_t e = s.find("*/", i + 2);
      i = e == std::string::npos ? s.size() : e + 2;
      continue;
    }
    if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"') {
      // A raw string: R"delim( ... )delim"
      std::size_t open = s.find('(', i + 2);
      if (open != std::string::npos) {
        std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
        std::size_t e = s.find(close, open + 1);
        std::size_t end = e == std::string::npos ? s.size() : e + close.size();
        out.push_back({s.substr(i, end - i), false});
        i = end;
        continue;
      }
    }
    if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      while (j < s.size() && s[j] != c) {
        if (s[j] == '\\') ++j;
        ++j;
      }
      out.push_back({s.substr(i, j + 1 - i), false});
      i = j + 1;
      continue;
    }
    if (ident_start(c)) {
      std::size_t j = i;
      while (j < s.size() && ident_char(s[j])) ++j;
      out.push_back({s.substr(i, j - i), true});
      i = j;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t j = i;
      while (j < s.size() && (ident_char(s[j]) || s[j] == '.' || s[j] == '\'')) ++j;
      out.push_back({s.substr(i, j - i), false});
      i = j;
      continue;
    }
    if (c == ':' && i + 1 < s.size() && s[i + 1] == ':') {
      out.push_back({"::", false});
      i += 2;
      continue;
    }
    out.push_back({std::string(1, c), false});
    ++i;
  }
  return out;
}

const std::set<std::string> keywords = {
    "inline", "const", "constexpr", "constinit", "static", "extern", "thread_local", "volatile",
    "unsigned", "signed", "int", "char", "short", "long", "float", "double", "bool", "void",
    "auto", "struct", "class", "enum", "union", "typename", "template", "operator", "namespace",
    "mutable", "decltype", "noexcept", "using", "typedef", "return", "sizeof", "nullptr",
    "true", "false", "new", "delete", "this"};

bool name_token(const Token& t) { return t.ident && keywords.count(t.text) == 0; }

// Whether tokens[k] begins another declarator of the same declaration: an optional run of * and &,
// a name, then = , ; { or [.
bool declarator_at(const std::vector<Token>& t, std::size_t k, std::size_t end, std::size_t& name) {
  while (k < end && (t[k].text == "*" || t[k].text == "&")) ++k;
  if (k + 1 >= end + 1 || !name_token(t[k])) return false;
  if (k + 1 == end) {
    name = k;
    return true;
  }
  const std::string& n = t[k + 1].text;
  if (n == "=" || n == "," || n == ";" || n == "{" || n == "[") {
    name = k;
    return true;
  }
  return false;
}

// The variables that one namespace-scope statement [b, e) declares: an `inline` declaration that
// is not a function, a namespace or a template.
void declared_variables(const std::vector<Token>& t, std::size_t b, std::size_t e,
                        std::vector<std::string>& names) {
  if (b >= e || t[b].text != "inline") return;
  if (b + 1 < e && (t[b + 1].text == "namespace" || t[b + 1].text == "template")) return;
  // The first declarator: the name before the first = , ; { [ or ( outside template arguments.
  int angle = 0;
  std::size_t k = b + 1;
  std::size_t first = 0;
  for (; k < e; ++k) {
    const std::string& x = t[k].text;
    if (x == "<") {
      ++angle;
      continue;
    }
    if (x == ">") {
      --angle;
      continue;
    }
    if (angle > 0) continue;
    if (x == "(") {
      if (k > b && name_token(t[k - 1])) {
        // A variable initialised in (): the parentheses are followed by ; or a comma. Otherwise
        // a function.
        int depth = 0;
        std::size_t j = k;
        for (; j < e; ++j) {
          if (t[j].text == "(") ++depth;
          if (t[j].text == ")" && --depth == 0) break;
        }
        if (j + 1 >= e || (t[j + 1].text != ";" && t[j + 1].text != ",")) return;
        names.push_back(t[k - 1].text);
        first = k - 1;
        break;
      }
      // A pointer to a function: ( * name ) ( ... )
      if (k + 3 < e && t[k + 1].text == "*" && name_token(t[k + 2]) && t[k + 3].text == ")") {
        names.push_back(t[k + 2].text);
        first = k + 2;
        k += 4;
        break;
      }
      return;
    }
    if (x == "=" || x == "," || x == ";" || x == "{" || x == "[") {
      if (!name_token(t[k - 1])) return;
      names.push_back(t[k - 1].text);
      first = k - 1;
      break;
    }
  }
  if (first == 0) return;
  // The rest: skip each initialiser to a comma outside brackets that begins another declarator.
  int depth = 0;
  for (; k < e; ++k) {
    const std::string& x = t[k].text;
    if (x == "(" || x == "[" || x == "{") ++depth;
    if (x == ")" || x == "]" || x == "}") --depth;
    if (depth == 0 && x == ",") {
      std::size_t n = 0;
      if (declarator_at(t, k + 1, e, n)) {
        names.push_back(t[n].text);
        k = n;
      }
    }
  }
}

struct Scope {
  bool collect;            // a named namespace (or extern "C", or the file itself)
  std::string qualifier;   // ::a::b
};

// Every namespace-scope inline variable of one header, fully qualified.
std::vector<std::string> header_variables(const std::string& text) {
  const std::vector<Token> t = tokenize(text);
  std::vector<std::string> out;
  std::vector<Scope> scopes{{true, ""}};
  std::size_t start = 0;  // the first token of the current statement
  for (std::size_t k = 0; k < t.size(); ++k) {
    const std::string& x = t[k].text;
    if (x == ";") {
      if (scopes.back().collect) {
        std::vector<std::string> names;
        declared_variables(t, start, k + 1, names);
        for (const auto& n : names) out.push_back(scopes.back().qualifier + "::" + n);
      }
      start = k + 1;
      continue;
    }
    if (x == "}") {
      // The end of a namespace (other blocks are skipped whole below).
      if (scopes.size() > 1) scopes.pop_back();
      start = k + 1;
      continue;
    }
    if (x != "{") continue;
    // What the brace opens, from the statement so far.
    std::size_t s = start;
    if (s < k && t[s].text == "inline") ++s;
    if (s < k && t[s].text == "namespace") {
      std::string q;
      for (std::size_t j = s + 1; j < k; ++j)
        if (t[j].ident && t[j].text != "inline") q += "::" + t[j].text;
      scopes.push_back({scopes.back().collect && !q.empty(), scopes.back().qualifier + q});
      start = k + 1;
      continue;
    }
    if (s + 1 < k + 1 && t[s].text == "extern" && s + 1 < k && t[s + 1].text.front() == '"') {
      scopes.push_back(scopes.back());
      start = k + 1;
      continue;
    }
    // Any other block: skip it to its closing brace. A function body ends the statement; a class
    // body or a braced initialiser does not.
    bool eq = false, paren = false;
    int angle = 0;
    for (std::size_t j = start; j < k; ++j) {
      const std::string& y = t[j].text;
      if (y == "<") ++angle;
      if (y == ">") --angle;
      if (angle > 0) continue;
      if (y == "=") eq = true;
      if (y == "(") paren = true;
    }
    int depth = 0;
    std::size_t j = k;
    for (; j < t.size(); ++j) {
      if (t[j].text == "{") ++depth;
      if (t[j].text == "}" && --depth == 0) break;
    }
    if (!eq && paren) {
      k = j;
      start = j + 1;
    } else {
      k = j;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: module_state_gen OUT.cpp [--dir DIR | HEADER]...\n";
    return 2;
  }
  // The headers named, and those under each directory (read when the list is written, so that
  // headers written by the build are found), in name order.
  std::vector<std::filesystem::path> headers;
  for (int a = 2; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--dir" && a + 1 < argc) {
      std::vector<std::filesystem::path> found;
      std::error_code ec;
      for (std::filesystem::recursive_directory_iterator it(argv[++a], ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".h") found.push_back(it->path());
      std::sort(found.begin(), found.end());
      headers.insert(headers.end(), found.begin(), found.end());
    } else {
      headers.emplace_back(arg);
    }
  }
  std::ostringstream includes, calls;
  std::set<std::string> seen, seen_headers;
  std::size_t count = 0;
  for (const auto& h : headers) {
    const std::string path = std::filesystem::absolute(h).lexically_normal().generic_string();
    if (!seen_headers.insert(path).second) continue;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::cerr << "module_state_gen: cannot read " << path << "\n";
      return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::vector<std::string> names = header_variables(ss.str());
    if (names.empty()) continue;
    includes << "#include \"" << path << "\"\n";
    for (const auto& n : names) {
      if (!seen.insert(n).second) continue;
      calls << "  test_support::keep_variable(" << n << ", \"" << n.substr(2) << "\");\n";
      ++count;
    }
  }
  std::ostringstream out;
  out << "// Written by module_state_gen from the headers' inline variables: do not edit.\n"
      << "#include \"support/module_state.h\"\n\n"
      << includes.str() << "\n"
      << "namespace {\n"
      << "const bool kept = [] {\n"
      << calls.str() << "  return true;\n"
      << "}();\n"
      << "}  // namespace\n";
  // Written only when it changes, so that a header edit that adds no variable rebuilds nothing.
  const std::string text = out.str();
  {
    std::ifstream old(argv[1], std::ios::binary);
    std::stringstream os;
    if (old) os << old.rdbuf();
    if (old && os.str() == text) return 0;
  }
  std::ofstream o(argv[1], std::ios::binary | std::ios::trunc);
  o << text;
  if (!o) {
    std::cerr << "module_state_gen: cannot write " << argv[1] << "\n";
    return 1;
  }
  std::cout << "module_state_gen: " << count << " variables\n";
  return 0;
}
