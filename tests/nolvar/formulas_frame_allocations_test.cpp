// Where nolvar's generated groups allocate the coefficients in the preliminary pass: the runs
// after each set statement, read from the generated code, against the runs of the model written
// out here again.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string text_of(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The runs: "start" for the coefficients without sets at the head of the first group, else the
// set whose statement they follow; each run in the order of the calls.
std::vector<std::pair<std::string, std::vector<int>>> generated_runs() {
  std::vector<std::pair<std::string, std::vector<int>>> runs;
  std::istringstream in(text_of(std::string(NOLVAR_AUX_DIR) + "/generated/nolvar_groups.cpp"));
  std::string line, after = "start";
  while (std::getline(in, line)) {
    const auto set = line.find("// statement ");
    if (set != std::string::npos && line.find(": set ") != std::string::npos) {
      after = line.substr(line.find(": set ") + 6);
      continue;
    }
    if (set != std::string::npos) after = "";  // any other statement ends a run
    const auto call = line.find("nolvar_c5::ssal1c(1, 1, ");
    if (call == std::string::npos) continue;
    const int c = std::stoi(line.substr(call + 24));
    if (runs.empty() || runs.back().first != after) runs.push_back({after, {}});
    runs.back().second.push_back(c);
  }
  return runs;
}

// 368 coefficients in the first group's thirteen runs (the run after TRAD_COMM holds 109), eight
// in the third group's.
TEST(FrameAllocations, RunsFollowTheSetsThatCompleteTheCoefficients) {
  const std::vector<std::pair<std::string, std::vector<int>>> want = {
      {"start", {1, 2, 3, 4, 5, 6, 79, 96, 100, 104, 108, 111, 114, 130, 134, 138, 142, 145, 168, 171, 174, 177, 180,
                 183, 187, 191, 195, 200, 206, 214, 217, 261, 264}},
      {"REG", {8, 9, 31, 43, 49, 51, 52, 57, 62, 67, 69, 71, 73, 75, 77, 78, 80, 82, 113, 116, 117, 147, 202, 203, 204,
               205, 213, 222, 224, 225, 226, 227, 230, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 257, 259,
               260, 262, 270, 271, 273, 274, 275, 276, 278, 281, 283, 284, 285, 286, 287, 288, 289, 290, 295, 303, 304,
               305, 306, 307, 308, 309, 311, 312, 313, 314, 315, 316, 317, 318, 328, 340, 343, 344, 348, 349, 365, 368,
               370, 387, 400, 401, 404, 405, 412, 413, 417, 418, 422, 423}},
      {"TRAD_COMM", {10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  32,  33,  34,  35,  39,  40,  41,
                     42,  46,  48,  50,  58,  59,  60,  61,  63,  64,  65,  66,  72,  74,  76,  81,  91,  92,  93,
                     94,  95,  125, 126, 127, 128, 129, 207, 208, 210, 219, 220, 221, 246, 247, 248, 250, 251, 253,
                     254, 256, 258, 263, 265, 266, 267, 268, 269, 292, 294, 296, 297, 299, 301, 302, 310, 323, 324,
                     325, 326, 327, 329, 330, 331, 338, 339, 341, 342, 345, 346, 347, 373, 374, 375, 376, 377, 378,
                     383, 384, 385, 386, 392, 397, 399, 403, 407, 409, 411, 416, 421, 426}},
      {"MARG_COMM", {36, 209, 211, 212, 215, 216, 218, 249, 291, 293, 298, 300, 379, 380, 388, 389, 393, 394, 395, 396,
                     398, 402, 406, 408, 410, 414, 415, 419, 420, 424, 425, 427}},
      {"NMRG_COMM", {381, 382, 390, 391}},
      {"ENDW_COMM", {7, 22, 229, 371, 372}},
      {"PROD_COMM", {23,  24,  25,  26,  27,  28,  29,  30,  37,  38,  53,  54,  55,  56,  68,  99,  103, 107, 110,
                     133, 137, 141, 144, 163, 164, 165, 166, 167, 170, 173, 176, 179, 182, 186, 190, 194, 197, 198,
                     199, 228, 245, 252, 350, 351, 352, 353, 354, 355, 356, 357, 358, 359, 360, 361, 362, 364, 367}},
      {"DEMD_COMM", {44}},
      {"NSAV_COMM", {45, 47, 70}},
      {"S11", {255, 369}},
      {"S15", {272, 319, 320, 321, 322, 332, 333, 334, 335, 336, 337}},
      {"S16", {87, 88, 121, 122, 159, 160}},
      {"BLOC", {83, 223, 231, 232, 233}},
      {"S20", {85}},
      {"S21", {86, 120}},
      {"S22", {84, 89, 90}},
      {"S23", {97, 98}},
  };
  // The runs of the first three groups; the later groups' own follow them.
  const auto got = generated_runs();
  ASSERT_GE(got.size(), want.size());
  std::size_t first = 0;
  for (std::size_t k = 0; k < 13; ++k) first += want[k].second.size();
  EXPECT_EQ(first, 368u);
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(got[k].first, want[k].first) << k;
    EXPECT_EQ(got[k].second, want[k].second) << want[k].first;
  }
}

}  // namespace
