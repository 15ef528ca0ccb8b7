// SPDX-License-Identifier: MIT
// What one call of the shipped object calls, observed through a recording
// profiler hook and the real runtime interposed: on the small, integral and
// saturated classes the hook alone; on the adjusted class the hook, then the
// widening of x, the addition of +0.5 or -0.5 chosen by the sign bit, and the
// narrowing of that sum, in that order and nothing else.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "arm/trace.h"
#include "reference.h"
#include "support.h"

namespace {

using trace::Kind;

using binary32::Class;

// Both ends of each class, and a halfway case; -x is checked too.
constexpr std::uint32_t words[] = {
    0x00000000, 0x00000001, 0x3EFFFFFF,                          // small
    0x3F000000, 0x40200000, 0x3F7FFFFF, 0x4AFFFFFF,              // adjusted
    0x4B000000, 0x4EFFFFFF,                                      // integral
    0x4F000000, 0x7F7FFFFF, 0x7F800000, 0x7FC00000, 0x7FA00000,  // saturated
};

std::string show(const trace::Log& log) {
  std::string text;
  for (std::size_t i = 0; i < log.size && i < trace::Log::capacity; ++i)
    text += std::string(i ? ", " : "") + trace::name(log.events[i].kind);
  return "[" + text + "]";
}

void check_call(std::uint32_t w) {
  const Class klass = binary32::class_of<long>(w);
  SCOPED_TRACE(std::string(binary32::name_of(klass)) + " " + support::describe(w));
  trace::arm();
  const long r = support::call_word(w);
  const trace::Log& log = trace::disarm();
  EXPECT_EQ(r, reference::rounded<long>(w));

  const bool adjusted = klass == Class::adjusted;
  ASSERT_EQ(log.size, adjusted ? 4u : 1u) << show(log);
  const trace::Event* e = log.events;
  EXPECT_EQ(e[0].kind, Kind::hook) << show(log);
  EXPECT_EQ(e[0].in[0], w) << "the hook saw another first argument";
  if (!adjusted)
    return;

  const std::uint64_t addend = 0x3FE0000000000000 | std::uint64_t{binary32::sign_of(w)} << 63;  // +-0.5
  ASSERT_EQ(e[1].kind, Kind::widen) << show(log);
  ASSERT_EQ(e[2].kind, Kind::add) << show(log);
  ASSERT_EQ(e[3].kind, Kind::narrow) << show(log);
  EXPECT_EQ(e[1].in[0], w) << "the argument changed past the hook";
  const bool widened_then_addend = e[2].in[0] == e[1].out && e[2].in[1] == addend;
  const bool addend_then_widened = e[2].in[1] == e[1].out && e[2].in[0] == addend;
  EXPECT_TRUE(widened_then_addend || addend_then_widened)
      << std::hex << "added 0x" << e[2].in[0] << " and 0x" << e[2].in[1] << ", widened x is 0x" << e[1].out
      << ", addend 0x" << addend;
  EXPECT_EQ(e[3].in[0], e[2].out) << "narrowed something other than the sum";
}

TEST(CallSequence, EachClassBothEnds) {
  for (std::uint32_t w : words) {
    check_call(w);
    check_call(w | binary32::sign_mask);
  }
}

// The recorder must see what it is meant to see, or the test above proves
// nothing: the same chain written directly is recorded, in order.
TEST(CallSequence, RecorderSeesTheRuntime) {
  volatile float x = 2.5f;
  volatile double half = 0.5;
  trace::arm();
  const float y = static_cast<float>(static_cast<double>(x) + half);
  const trace::Log& log = trace::disarm();
  EXPECT_EQ(y, 3.0f);
  ASSERT_EQ(log.size, 3u) << show(log);
  EXPECT_EQ(log.events[0].kind, Kind::widen);
  EXPECT_EQ(log.events[1].kind, Kind::add);
  EXPECT_EQ(log.events[2].kind, Kind::narrow);
}

}  // namespace
