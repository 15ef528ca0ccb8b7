// SPDX-License-Identifier: MIT
#include "checks/runner.h"

namespace checks {
namespace {

// Runs one named check and turns its outcome into printed lines and an exit status. The check
// writes through a Printed report as it goes; run_check() then reads that report's failures and
// skip reason, and each path ends with the result line.
class Printed final : public Report {
 public:
  explicit Printed(Output out) : out_(out) {}

 private:
  void show(Kind, const char* text) override {
    out_(text);
    out_("\n");
  }

  Output out_;
};

void print(Output out, const Line& line) {
  out(line.text());
  out("\n");
}

// What the program holds, for a command line that names none of it.
Line held() {
  Line line;
  line << "the checks of this program:";
  for (int i = 0; i < suite.count; ++i)
    line << (i != 0 ? ", " : " ") << suite.checks[i].name;
  return line;
}

}  // namespace

int run_check(int argc, char** argv, Platform& platform, Output out) {
  const char* name = argc > 1 ? argv[1] : nullptr;
  const Check* check = name != nullptr ? suite.find(name) : nullptr;
  if (check == nullptr) {
    const Line why = name != nullptr ? Line() << "no check " << name << " in this program" : Line() << "no check named";
    print(out, why);
    print(out, held());
    result(out, Verdict::failed, why.text(), nullptr);
    return 2;
  }
  Printed report(out);
  // A found check implies argc is at least 2, so the count can't go negative; five arguments, such
  // as "faults sweep to_nearest" and two words, leave the check three.
  check->run(report, platform, Arguments{argc - 2, argv + 2});
  // Failures are judged before the skip reason, so a check that failed and then skipped still
  // returns 1.
  if (report.failures() != 0) {
    const Line wrong = Line() << report.failures() << " wrong";
    // With 21 failures, 20 lines were shown and this one says so, while the total still reads 21.
    if (report.failures() > Report::shown_at_most)
      print(out, Line() << "the first " << Report::shown_at_most << " shown");
    print(out, Line() << name << ": FAILED, " << wrong.text());
    result(out, Verdict::failed, wrong.text(), &report);
    return 1;
  }
  if (const char* why = report.skipped()) {
    print(out, Line() << name << ": SKIPPED: " << why);
    result(out, Verdict::skipped, why, &report);
    return 0;
  }
  print(out, Line() << name << ": passed");
  result(out, Verdict::passed, nullptr, &report);
  return 0;
}

}  // namespace checks
