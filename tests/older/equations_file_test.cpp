/*
 * Drives klopeq through its prompts with replies read from a file instead of a keyboard. Each test
 * calls answers() first, then start(), klopeq and stop(), and checks the returned texts against
 * the captured terminal lines. The fixture's unit and error text carry over from answers() into
 * the call under test.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "messages/terminal_capture.h"
#include "older/equations_file.h"
#include "utilities/fixed_text.h"

using Lines = std::vector<std::string>;

namespace {

class NewEquationsFile : public MessageTest {
 protected:
  // Answers from a Stored-input file, in the order of the prompts; no second tries.
  void answers(const std::string& text, std::int32_t recovery = 0) {
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before unit_open asks for an old file.
    std::ofstream("run.sti", std::ios::binary) << text;
    std::int32_t u = 0;
    ovunit("new", u, e);
    std::int32_t w = u;
    ovunit("w512", w, e);
    platform::OpenRequest rq;
    rq.name = "run.sti";
    rq.status = platform::FileStatus::old_file;
    std::string iomsg;
    ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0);
    ovssti('u', u, e);
    ovsrec(recovery, e);
    // This unit is for the file klopeq creates; u stays tied to the answers.
    ovunit("new", unit, e);
  }
  std::string e;
  std::int32_t unit = 0;
};

TEST_F(NewEquationsFile, AsksForTheModelsIdentity) {
  answers("model1\nMy model\n3\nid of version 3\n");
  std::string filename(40, ' '), modelname(60, ' '), modelid(60, ' ');
  std::int32_t namelen = 0, version = 0;
  start();
  klopeq(unit, ".eq4", filename, namelen, modelname, version, modelid, e);
  const Lines got = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(trim(filename), "model1.eq4");
  // The length counts the added suffix but not the padding: 6 characters of model1 and 4 of .eq4
  // make 10, in a text 40 long.
  EXPECT_EQ(namelen, 10);
  EXPECT_TRUE(std::filesystem::exists("model1.eq4"));
  EXPECT_EQ(trim(modelname), "My model");
  EXPECT_EQ(version, 3);
  EXPECT_EQ(trim(modelid), "id of version 3");
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(Lines(got.begin(), got.begin() + 3),
            (Lines{"  ", "   THE EQUATIONS FILE TO BE CREATED", "   --------------------------------"}));
  // Each answer is echoed after its prompt.
  const Lines tail(got.end() - 10, got.end());
  EXPECT_EQ(tail, (Lines{"  ", "  Type in the name of the model.", " My model", "  ",
                         "  Type in the VERSION number for the model.", " 3", "  Version is 3.", "  ",
                         "  Type in the MODEL IDENTIFIER for this version of the model.", " id of version 3"}));
}

TEST_F(NewEquationsFile, NoModelQuestionsWhenNoFileWasOpened) {
  // Recovery mode: the dialogue asks whether to try another name, and is told no.
  answers("no/such/dir/model1\nn\n", 1);
  std::string filename(40, ' '), modelname(60, ' '), modelid(60, ' ');
  std::int32_t namelen = 0, version = 0;
  start();
  klopeq(unit, ".eq4", filename, namelen, modelname, version, modelid, e);
  const Lines got = stop();
  EXPECT_EQ(e, "E-UNABLE TO OPEN THE NEW EQUATIONS FILE");
  // The model prompts contain these words, so their absence shows that the failed open ended the
  // dialogue.
  for (const auto& l : got) EXPECT_EQ(l.find("Type in"), std::string::npos) << l;
}

}  // namespace
