// SPDX-License-Identifier: MIT
// What one call of the object calls, on a bare-metal board: the recording hook
// (arm/thumb1_hook.S) and the runtime interposed with --wrap, checked as on
// Linux (arm/sequence.h).  The first argument names the test:
//   call_sequence   each class's ends, both signs
//   recorder        the recorder sees the runtime
#include <cstdint>

#include "arm/sequence.h"
#include "arm/trace.h"
#include "board.h"
#include "linkage.h"
#include "lroundf.h"
#include "reference.h"

namespace {

using board::Hex;
using board::Line;

long (*volatile routine)(float) noexcept = &lroundf;

int call_sequence_test() {
  long failures = 0;
  long checked = 0;
  for (std::uint32_t word : sequence::words) {
    const std::uint32_t both_signs[] = {word, word | binary32::sign_mask};
    for (std::uint32_t w : both_signs) {
      trace::arm();
      const long r = routine(binary32::float_of(w));
      const trace::Log& log = trace::disarm();
      const char* fault = sequence::fault(w, log);
      if (fault == nullptr && r != reference::rounded<long>(w))
        fault = "a wrong result";
      if (fault != nullptr) {
        ++failures;
        Line line;
        line << binary32::name_of(binary32::class_of<long>(w)) << " " << Hex{w} << ": " << fault << " [";
        for (std::size_t i = 0; i < log.size && i < trace::Log::capacity; ++i)
          line << (i ? ", " : "") << trace::name(log.events[i].kind);
        (line << "]").end();
      }
      ++checked;
    }
  }
  if (failures != 0) {
    (Line() << "call_sequence: FAILED, " << failures << " of " << checked << " calls").end();
    return 1;
  }
  (Line() << "call_sequence: passed, " << checked << " calls").end();
  return 0;
}

}  // namespace

int board_main(int argc, char** argv) {
  if (board::asked_for(argc, argv, "linkage"))
    return linkage::answer(routine);
  if (board::asked_for(argc, argv, "call_sequence"))
    return call_sequence_test();
  if (!board::asked_for(argc, argv, "recorder")) {
    (Line() << "no test " << (argc > 1 ? argv[1] : "named")).end();
    return 2;
  }
  if (const char* fault = sequence::recorder_fault()) {
    (Line() << "recorder: FAILED: " << fault).end();
    return 1;
  }
  (Line() << "recorder: passed").end();
  return 0;
}
