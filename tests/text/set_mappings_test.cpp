/*
 * Writes mappings from one set to another as text files and compares the lines. The fixture
 * describes four sets through parallel tables of names, sizes and name positions, and write()
 * passes them to wrmptx with a new file for each call. Tests change these tables before calling
 * write() to get sets without names, an empty set or very large sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/text.h"
#include "text_test_support.h"

namespace {

class Mappings : public TextFiles {
 protected:
  // Sets: 1 REG (NORTH, SOUTH, EAST), 2 AREA (URBAN, RURAL), 3 REG without names, 4 AREA without names.
  std::vector<std::string> setnames{"REG", "AREA", "REG", "AREA"};
  std::vector<std::string> elnames{"NORTH", "SOUTH", "EAST", "URBAN", "RURAL"};
  std::vector<std::int32_t> ssz{3, 2, 3, 2};
  // 1-based place of each set's first element name; 0 means its names are unknown. AREA's second
  // element is name 4 + 2 - 1 = 5, RURAL.
  std::vector<std::int32_t> elad{1, 4, 0, 0};
  std::string write(char form, std::int32_t dom, std::int32_t cod, const std::vector<std::int32_t>& values,
                    std::string* err = nullptr) {
    // The counter gives each call its own file, so one test can write several mappings.
    const std::string name = "m" + std::to_string(++files_) + ".txt";
    const std::int32_t u = write_unit(name);
    std::string e;
    terminal_of([&] {
      wrmptx(form, u, mapname, 0, values, 0, dom, cod, 4, ssz, NamesIn{setnames, 12}, elad, 5,
             NamesIn{elnames, 12}, e);
    });
    if (err) *err = e;
    else EXPECT_EQ(e, "");
    return contents(name, u);
  }
  int files_ = 0;
  std::string mapname = "MAPREG";
};

TEST_F(Mappings, IntegerAndStringForms) {
  // The value 0 is outside 1 to 2, yet its line is written with a warning, so the count of 3 in
  // the header still holds.
  EXPECT_EQ(write('i', 1, 2, {2, 1, 0}),
            " 3 integer longname\n"
            " \"Mapping MAPREG from REG(3) to AREA(2)\" ;\n"
            "2         ! NORTH maps to RURAL\n"
            "1         ! SOUTH maps to URBAN\n"
            "0         ! %% Value not in the required range 1 to 2\n");
  EXPECT_EQ(write('c', 1, 2, {2, 1, 1}),
            " 3 strings length 12 longname\n"
            " \"Mapping MAPREG from REG(3) to AREA(2)\" ;\n"
            "RURAL          ! NORTH maps to RURAL\n"
            "URBAN          ! SOUTH maps to URBAN\n"
            "URBAN          ! EAST maps to URBAN\n");
}

TEST_F(Mappings, CommentsWhenNamesAreUnknown) {
  const std::string a = write('i', 3, 2, {1, 2, 2});
  EXPECT_NE(a.find("2         ! Element number 3 of set REG maps to RURAL\n"), std::string::npos) << a;
  const std::string b = write('i', 3, 4, {1, 2, 2});
  EXPECT_NE(b.find("2         ! Element number 3 of set REG maps to element number 2 of set AREA\n"),
            std::string::npos) << b;
  const std::string c = write('i', 1, 4, {1, 2, 2});
  EXPECT_NE(c.find("2         ! EAST         maps to element number 2 of set AREA\n"), std::string::npos) << c;
  // The string form needs the names of the target set only; the source set may go without.
  const std::string d = write('c', 3, 2, {1, 2, 2});
  EXPECT_NE(d.find("RURAL          ! Element number 3 of set REG maps to RURAL\n"), std::string::npos) << d;
  ssz[0] = 0;
  EXPECT_EQ(write('i', 1, 2, {}), " 0 integer longname\n \"Mapping MAPREG from REG(0) to AREA(2)\" ;\n");
}

TEST_F(Mappings, LongTitleAndRefusals) {
  setnames = {"REG", "AREA", "AVERYLONGSET", "ANOTHERLONGS"};
  ssz = {3, 2, 1000, 2147483647};
  mapname = "MAPREGIONALS";
  const std::string a = write('i', 3, 4, std::vector<std::int32_t>(1000, 5));
  // The title is cut at 70 characters, here inside the last size, which loses its final 7 and the
  // bracket.
  EXPECT_EQ(a.substr(0, a.find(";") + 1),
            " 1000 integer longname\n \"Mapping MAPREGIONALS from AVERYLONGSET(1000) to ANOTHERLONGS(214748364\" ;");
  std::string e;
  ssz = {3, 2, 3, 2};
  EXPECT_EQ(write('x', 1, 2, {1, 1, 1}, &e), "");
  EXPECT_EQ(e, "E-Unexpected WRTP");
  // The string form writes target names, and set 4 has none, so the call is refused before
  // anything reaches the file.
  EXPECT_EQ(write('c', 1, 4, {1, 1, 1}, &e), "");
  EXPECT_EQ(e, "E-Unexpected CODESK for WRTP c");
}

}  // namespace
