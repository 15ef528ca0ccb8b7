// SPDX-License-Identifier: MIT
// The GoogleTest runner.  Its first argument names one of the program's
// checks (checks/checks.h) and the rest are the check's own; with no name,
// GoogleTest runs the program's own tests, those --gtest_filter picks.  Then
// "SKIPPED: " and why when every test that ran was skipped and none failed,
// which CTest looks for, and last the result line (checks::result).
#include <cfenv>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "checks/checks.h"

namespace {

// Runs one named check, or the program's own tests, under GoogleTest and turns the outcome into an
// exit status and a result line. A named check is registered as a test at run time and the filter
// narrowed to it; that test hands the check a reporter, which turns failures into GoogleTest
// failures and prints other text, and a platform over the C library's floating-point environment.
// The reporter lives in main because its failure count is read again after RUN_ALL_TESTS, when the
// test object is gone.
class Reported final : public checks::Report {
  void show(Kind kind, const char* text) override {
    if (kind == Kind::failure) {
      ADD_FAILURE() << text;
    } else {
      std::printf("%s\n", text);
      std::fflush(stdout);
    }
  }
};

class Hosted final : public checks::Platform {
 public:
  const char* set_rounding(checks::Mode mode) override {
    const int value = fenv_of(mode);
    // Reads the mode back as well, so a call that reports success without taking effect still
    // counts as unsupported; null means the mode is set.
    if (std::fesetround(value) != 0 || std::fegetround() != value)
      return "the C library does not set it";
    return nullptr;
  }
  void clear_flags() override { std::feclearexcept(FE_ALL_EXCEPT); }
  unsigned raised_flags(bool inexact_allowed) override {
    // An allowed inexact is masked out of the query, so zero means no unwanted flag is up.
    const int allowed = inexact_allowed ? FE_INEXACT : 0;
    return static_cast<unsigned>(std::fetestexcept(FE_ALL_EXCEPT & ~allowed));
  }
  void raise_flags() override { std::feraiseexcept(FE_ALL_EXCEPT); }

 private:
  static int fenv_of(checks::Mode mode) {
    switch (mode) {
      case checks::Mode::to_nearest: return FE_TONEAREST;
      case checks::Mode::upward: return FE_UPWARD;
      case checks::Mode::downward: return FE_DOWNWARD;
      case checks::Mode::toward_zero: return FE_TOWARDZERO;
    }
    return FE_TONEAREST;
  }
};

class CheckTest : public testing::Test {
 public:
  CheckTest(const checks::Check& check, checks::Arguments arguments, Reported& report)
      : check_(check), arguments_(arguments), report_(report) {}

  void TestBody() override {
    Hosted platform;
    check_.run(report_, platform, arguments_);
    if (report_.failures() > checks::Report::shown_at_most)
      ADD_FAILURE() << report_.failures() << " failures, the first " << checks::Report::shown_at_most << " shown";
    // A failure outranks a skip: the reason is passed on only when nothing failed.
    if (report_.failures() == 0 && report_.skipped() != nullptr)
      GTEST_SKIP() << report_.skipped();
  }

 private:
  const checks::Check& check_;
  checks::Arguments arguments_;
  Reported& report_;  // main's, which prints its scope
};

class FirstSkip final : public testing::EmptyTestEventListener {
 public:
  void OnTestPartResult(const testing::TestPartResult& result) override {
    // Later skips leave the first reason in place.
    if (result.skipped() && why.empty())
      why = result.message();
  }
  std::string why;
};

void put(const char* text) { std::fputs(text, stdout); }

// Status 2: the program was asked for nothing it holds.
int nothing_ran(const text::Line& why) {
  std::printf("%s\n", why.text());
  checks::result(put, checks::Verdict::failed, why.text(), nullptr);
  std::fflush(stdout);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before argv is read: it removes GoogleTest's own flags, leaving the check's name, if
  // there is one, at argv[1].
  testing::InitGoogleTest(&argc, argv);
  Reported report;
  const bool named = argc > 1;
  if (named) {
    const checks::Check* check = checks::suite.find(argv[1]);
    if (check == nullptr)
      return nothing_ran(text::Line() << "no check " << argv[1] << " in this program");
    // With "runner name a b", argc is 4 and the check gets the 2 arguments from argv[2] on.
    const checks::Arguments arguments{argc - 2, argv + 2};
    testing::RegisterTest(
        "checks", check->name, nullptr, nullptr, __FILE__, __LINE__,
        [check, arguments, &report]() -> testing::Test* { return new CheckTest(*check, arguments, report); });
    // Set after InitGoogleTest, so it replaces a filter given on the command line.
    GTEST_FLAG_SET(filter, std::string("checks.") + check->name);
  }
  auto* skip = new FirstSkip;
  testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  unit.listeners().Append(skip);  // which owns it
  const int status = RUN_ALL_TESTS();
  // RUN_ALL_TESTS returns 0 when the filter matches nothing, which would otherwise pass as
  // success.
  if (unit.test_to_run_count() == 0)
    return nothing_ran(text::Line() << "no test ran");
  checks::Verdict verdict = checks::Verdict::passed;
  text::Line failed;
  const char* reason = nullptr;
  if (status != 0) {
    verdict = checks::Verdict::failed;
    // A named check is a single test, so its own count of failures says more than "1 of 1".
    if (named && report.failures() != 0)
      failed << report.failures() << " wrong";
    else
      failed << unit.failed_test_count() << " of " << unit.test_to_run_count() << " tests failed";
    reason = failed.text();
  } else if (unit.skipped_test_count() == unit.test_to_run_count()) {
    verdict = checks::Verdict::skipped;
    reason = skip->why.c_str();
    std::printf("SKIPPED: %s\n", reason);
  }
  checks::result(put, verdict, reason, named ? &report : nullptr);
  std::fflush(stdout);
  return status;
}
