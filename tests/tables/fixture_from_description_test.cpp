// The hand-assembled Auxiliary files of these tests written again by modelgen from a description:
// the two must agree byte for byte, so that a writer and a reader that agree with each other but
// not with the layout are caught.
#include <gtest/gtest.h>

#include "aux_fixture.h"
#include "headerarray/ha_test_support.h"
#include "platform/process.h"
#include "support/release_lane.h"

namespace {

const std::string kModelgen = std::string(ORVANTA_BINARY_DIR) + "/tools/modelgen";
const std::string kDescription = std::string(ORVANTA_FIXTURES) + "/tables/aux_fixture.model";

// The file opens with the fixture's bytes; what follows them is the rest of the model.
void expect_prefix(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& fixture,
                   const char* what) {
  ASSERT_GE(got.size(), fixture.size()) << what;
  std::size_t at = 0;
  while (at < fixture.size() && got[at] == fixture[at]) ++at;
  EXPECT_EQ(at, fixture.size()) << what << ": first difference at byte " << at;
}

TEST(FixtureFromDescription, ModelgenWritesTheFixtureBytes) {
  ORVANTA_NEWER_RELEASE_ONLY("the fixture names the newer release and the 64-bit compiler");
  hatest::TempDir dir;
  const std::string axs = dir.file("nolvar.axs"), axt = dir.file("nolvar.axt");
  int status = -1;
  std::string message;
  ASSERT_EQ(platform::spawn_program({kModelgen, kDescription, "--axs", axs, "--axt", axt, "--clock",
                                     "at 01:02:03 on 04-JAN-2026", "--identification", "<fixture>"},
                                    true, status, message),
            0)
      << message;
  ASSERT_EQ(status, 0);
  const auto s = hatest::file_bytes(axs);
  const auto fixture = auxfix::axs_bytes();
  expect_prefix(s, fixture, "statement file");
  // After the READ's group comes the assertion's, statement 2 of the list.
  auxfix::Frames next;
  next.rec(auxfix::Body().tag().t("as").i(2));
  const std::vector<std::uint8_t> after(s.begin() + static_cast<std::ptrdiff_t>(fixture.size()),
                                        s.begin() + static_cast<std::ptrdiff_t>(fixture.size() + next.bytes.size()));
  EXPECT_EQ(after, next.bytes);
  expect_prefix(hatest::file_bytes(axt), auxfix::axt_bytes(), "table file");
}

}  // namespace
