// A help page: up to 24 lines of 79 characters, the separator block in lines 1 to 3, text lines,
// manual references laid out by the manual-reference routines, printed from line 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ovhelp {

class HelpPage {
 public:
  HelpPage() : lines_(24, std::string(79, ' ')) {}
  // Lines 1 to 3 from the code and title (ovbhm).
  bool heading(std::string_view code, std::string_view title, std::string& errmes);
  // Line n (1-based) becomes the indent's blanks followed by the text.
  void text(int n, std::string_view t, int indent);
  // Lines n and n+1 hold the manual reference of the topic.
  bool reference(int n, std::string_view key, std::string_view reftext, int indent1, int indent2,
                 std::string& errmes);
  // Lines 1 to count to the terminal.
  bool print(int count, std::string& errmes);
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace ovhelp
