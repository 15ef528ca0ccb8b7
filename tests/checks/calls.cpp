// SPDX-License-Identifier: MIT
// The checks of what one call of the object calls, through the recording
// profiler hook and the runtime interposed with --wrap (arm/sequence.h says
// what it must be):
//   call_sequence   each class's ends, both signs
//   recorder        the recorder sees the runtime
#include <cstddef>
#include <cstdint>

#include "arm/sequence.h"
#include "arm/trace.h"
#include "checks/checks.h"
#include "reference.h"

namespace checks {
namespace {

void call_sequence_check(Report& report, Platform&, Arguments) {
  long checked = 0;
  for (std::uint32_t word : sequence::words) {
    const std::uint32_t both_signs[] = {word, word | binary32::sign_mask};
    for (std::uint32_t w : both_signs) {
      trace::arm();
      const long got = call_word(w);
      const trace::Log& log = trace::disarm();
      const char* klass = binary32::name_of(binary32::class_of<long>(w));
      if (got != reference::rounded<long>(w))
        report.fail(Line() << klass << ": lroundf(" << Hex{w} << ") = " << got << ", expected "
                           << reference::rounded<long>(w));
      if (const char* fault = sequence::fault(w, log)) {
        Line line;
        line << klass << " " << Hex{w} << ": " << fault << " [";
        for (std::size_t i = 0; i < log.size && i < trace::Log::capacity; ++i)
          line << (i != 0 ? ", " : "") << trace::name(log.events[i].kind);
        report.fail(line << "]");
      }
      ++checked;
    }
  }
  report.note(Line() << checked << " calls checked");
}

void recorder_check(Report& report, Platform&, Arguments) {
  if (const char* fault = sequence::recorder_fault())
    report.fail(fault);
}

constexpr Check listed[] = {
    {"call_sequence", call_sequence_check},
    {"recorder", recorder_check},
};

}  // namespace

const Suite suite{listed, sizeof listed / sizeof *listed};

}  // namespace checks
