// SPDX-License-Identifier: MIT
// What one call of the shipped object calls, observed through a recording
// profiler hook and the real runtime interposed (arm/sequence.h says what it
// must be).
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "arm/sequence.h"
#include "arm/trace.h"
#include "reference.h"
#include "support.h"

namespace {

std::string show(const trace::Log& log) {
  std::string text;
  for (std::size_t i = 0; i < log.size && i < trace::Log::capacity; ++i)
    text += std::string(i ? ", " : "") + trace::name(log.events[i].kind);
  return "[" + text + "]";
}

void check_call(std::uint32_t w) {
  SCOPED_TRACE(std::string(binary32::name_of(binary32::class_of<long>(w))) + " " + support::describe(w));
  trace::arm();
  const long r = support::call_word(w);
  const trace::Log& log = trace::disarm();
  EXPECT_EQ(r, reference::rounded<long>(w));
  const char* fault = sequence::fault(w, log);
  EXPECT_TRUE(fault == nullptr) << fault << ": " << show(log);
}

TEST(CallSequence, EachClassBothEnds) {
  for (std::uint32_t w : sequence::words) {
    check_call(w);
    check_call(w | binary32::sign_mask);
  }
}

TEST(CallSequence, RecorderSeesTheRuntime) {
  const char* fault = sequence::recorder_fault();
  EXPECT_TRUE(fault == nullptr) << fault;
}

}  // namespace
