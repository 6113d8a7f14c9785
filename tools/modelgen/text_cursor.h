// TextCursor: the scanner the code generators' statement parsers share (blanks, single
// characters, names, set names), failing once with the first reason.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>

#include "model.h"

namespace modelgen {

class TextCursor {
 protected:
  TextCursor(const Model& m, const std::string& text, std::string& bad) : m_(m), s_(text), bad_(bad) {}

  const Model& m_;
  const std::string& s_;
  std::string& bad_;
  std::size_t at_ = 0;

  // Keeps the first reason only: what follows a fault is not worth reporting.
  void fail(const std::string& why) {
    if (bad_.empty()) bad_ = why;
  }
  void skip() {
    while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
  }
  char peek() {
    skip();
    return at_ < s_.size() ? s_[at_] : '\0';
  }
  void expect(char c) {
    if (peek() != c) return fail(std::string("expected '") + c + "'");
    ++at_;
  }
  std::string name() {
    skip();
    std::size_t j = at_;
    while (j < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[j])) || s_[j] == '_')) ++j;
    if (j == at_) {
      fail("expected a name");
      return "";
    }
    std::string n = s_.substr(at_, j - at_);
    at_ = j;
    return n;
  }
  std::int32_t set(const std::string& n) {
    auto it = m_.setno.find(lower_name(n));
    if (it == m_.setno.end()) return fail("unknown set '" + n + "'"), 0;
    return it->second;
  }

 private:
  static std::string lower_name(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
};

}  // namespace modelgen
