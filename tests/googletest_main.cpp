// SPDX-License-Identifier: MIT
// GoogleTest's program: the tests --gtest_filter picks, then "SKIPPED: " and
// why when every test that ran was skipped and none failed, and last a
// result line (checks::result) with nothing in scope, as the checks' runner
// ends its output.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "checks/checks.h"

namespace {

class FirstSkip final : public testing::EmptyTestEventListener {
 public:
  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (result.skipped() && why.empty())
      why = result.message();
  }
  std::string why;
};

void put(const char* text) { std::fputs(text, stdout); }

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  auto* skip = new FirstSkip;
  testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  unit.listeners().Append(skip);  // which owns it
  int status = RUN_ALL_TESTS();
  checks::Verdict verdict = checks::Verdict::passed;
  text::Line failed;
  const char* reason = nullptr;
  if (unit.test_to_run_count() == 0) {
    // Asked for nothing it holds.
    verdict = checks::Verdict::failed;
    reason = "no test ran";
    std::printf("%s\n", reason);
    status = 2;
  } else if (status != 0) {
    verdict = checks::Verdict::failed;
    failed << unit.failed_test_count() << " of " << unit.test_to_run_count() << " tests failed";
    reason = failed.text();
  } else if (unit.skipped_test_count() == unit.test_to_run_count()) {
    verdict = checks::Verdict::skipped;
    reason = skip->why.c_str();
    std::printf("SKIPPED: %s\n", reason);
  }
  checks::result(put, verdict, reason, nullptr);
  std::fflush(stdout);
  return status;
}
