/*
 * Exercises the file commands on real files in a temporary directory and then lists that directory
 * to see what really happened. Names given to the commands are relative, while names_in(dir_)
 * lists the same place, so the tests rely on the fixture making dir_ the current directory. Each
 * command reports through its string argument: it stays empty on success and begins with "E-" on
 * failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "opening_test_support.h"
#include "utilities/fs_commands.h"

namespace {
class FileSystem : public TempDirTest {};
}  // namespace

TEST_F(FileSystem, NamesWithShellCharactersAreJustNames) {
  // Each of these would change what a command line does.
  const std::string dir = R"(work dir "q" $(touch pwned); x\y)";
  // Used both as a source and as the last part of a target path, so the name has to survive in
  // either place.
  const std::string file = R"(a b;"c" $(touch pwned2) d\e.txt)";
  std::string e;
  ovmkdir(dir, e);
  ASSERT_EQ(e, "");
  write_text(file, "contents");
  ovcpfl(file, dir + "/" + file, e);
  ASSERT_EQ(e, "");
  ovcpfl(file, dir + "/second copy", e);
  std::vector<std::string> expected{dir, dir + "/" + file, dir + "/second copy", file};
  // The listing is compared element by element, so the expected names are put in sorted order
  // first.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(dir_), expected);
  EXPECT_EQ(read_file(dir + "/" + file), read_file(file));

  ovd1fl(file, 1, e);
  EXPECT_EQ(e, "");
  ovdfld(dir, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{dir}));  // no "nul", no answer file
}

TEST_F(FileSystem, DirectoriesAndFailures) {
  std::string e;
  ovmkdir("made", e);
  ovmkdir("made", e);  // already there counts as made
  EXPECT_EQ(e, "");
  // The surrounding quotes are taken off, so the directory made is called quoted name, without
  // them.
  ovmkdir("\"quoted name\"", e);  // a name already in quotes
  EXPECT_TRUE(std::filesystem::is_directory("quoted name"));

  struct Failing {
    const char* what;
    // Lambdas that capture nothing convert to this plain function pointer, which keeps the cases
    // in a simple array.
    void (*run)(std::string&);
  };
  const Failing cases[] = {
      {"mkdir below a missing directory", [](std::string& x) { ovmkdir("no/such/dir", x); }},
      {"copy of a missing file", [](std::string& x) { ovcpfl("absent.txt", "copy.txt", x); }},
      {"copy into a missing directory", [](std::string& x) {
         write_text("src.txt", "s");
         ovcpfl("src.txt", "no/such/copy.txt", x);
       }},
      {"emptying a missing directory", [](std::string& x) { ovdfld("nodir", x); }},
      {"deleting a directory as a file", [](std::string& x) { ovtd1fl("made", "opsys", x); }},
  };
  for (const auto& c : cases) {
    // A fresh string per case, so an earlier message cannot satisfy the check.
    std::string x;
    c.run(x);
    // rfind with start 0 can match only at the beginning, which makes this a prefix test.
    EXPECT_EQ(x.rfind("E-", 0), 0u) << c.what << ": " << x;
  }
  EXPECT_FALSE(std::filesystem::exists("copy.txt"));
  // The last case tried to delete this directory as a file, and it must still stand.
  EXPECT_TRUE(std::filesystem::is_directory("made"));
}

TEST_F(FileSystem, EmptyingADirectoryKeepsItsSubdirectories) {
  std::string e;
  ovmkdir("servant", e);
  ovmkdir("servant/inner", e);
  write_text("servant/one.log", "1");
  write_text("servant/.hidden", "2");
  write_text("servant/inner/kept.txt", "3");
  // Removes one.log and .hidden, but goes neither into inner nor removes it.
  ovdfld("servant", e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"servant", "servant/inner", "servant/inner/kept.txt"}));
}

TEST_F(FileSystem, DeletingOneFile) {
  std::string e;
  write_text("one.txt", "1");
  write_text("two.txt", "2");
  ovtd1fl("one.txt", "opsys", e);
  ovtd1fl("two.txt", "unitio", e);
  EXPECT_EQ(e, "");
  EXPECT_TRUE(names_in(dir_).empty());
  ovtd1fl("x", "shell", e);
  EXPECT_EQ(e, "E-Unexpected MethodToUse shell");
  // The expected message has to be cleared before the string is passed on to further calls.
  e.clear();

  std::filesystem::create_directory("stays");
  // Starts at neither 0 nor 1, so the checks below show that a value was really stored.
  std::int32_t exists = 5;
  ovflexst("stays", exists, e);
  EXPECT_EQ(exists, 0);  // a directory is not a file
  write_text("there.txt", "t");
  ovflexst("there.txt", exists, e);
  EXPECT_EQ(exists, 1);
}

TEST_F(FileSystem, RunsAProgramFromAnArgumentVector) {
  std::string e;
  // Each element reaches the program as one argument: the blank does not split the second, and the
  // third is not expanded.
  ovsyst({"touch", "made by program", "$(second)"}, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"$(second)", "made by program"}));
  ovsyst({"/no/such/program"}, e);
  EXPECT_EQ(e.rfind("E-", 0), 0u);
}
