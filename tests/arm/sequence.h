// SPDX-License-Identifier: MIT
// What one call of the routine must call, as the recorder sees it (trace.h):
// on the small, integral and saturated classes the hook alone; on the adjusted
// class the hook, then the widening of x, the addition of +0.5 or -0.5 chosen
// by the sign bit, and the narrowing of that sum, in that order and nothing
// else.  Where a double-precision FPU does those three, the hook alone on
// every class (the object's instructions are checked apart).  Freestanding:
// the Linux and the bare-metal tests share it.
#ifndef LROUNDF_TESTS_SEQUENCE_H
#define LROUNDF_TESTS_SEQUENCE_H

#include <cstdint>

#include "arm/trace.h"
#include "binary32.h"

namespace sequence {

// Both ends of each class, and a halfway case; -x is checked too.
constexpr std::uint32_t words[] = {
    0x00000000, 0x00000001, 0x3EFFFFFF,                          // small
    0x3F000000, 0x40200000, 0x3F7FFFFF, 0x4AFFFFFF,              // adjusted
    0x4B000000, 0x4EFFFFFF,                                      // integral
    0x4F000000, 0x7F7FFFFF, 0x7F800000, 0x7FC00000, 0x7FA00000,  // saturated
};

// What is wrong with the calls that the routine made on the word w, or
// nullptr when they are right.
inline const char* fault(std::uint32_t w, const trace::Log& log) {
  using trace::Kind;
  // The adjusted class is the same for every result width.
  const bool adjusted = trace::records_runtime && binary32::class_of<std::int32_t>(w) == binary32::Class::adjusted;
  if (log.size != (adjusted ? 4u : 1u))
    return adjusted ? "not four calls: the hook, the widening, the addition, the narrowing" : "not the hook alone";
  const trace::Event* e = log.events;
  if (e[0].kind != Kind::hook)
    return "the hook was not called first";
  if (e[0].in[0] != w)
    return "the hook saw another first argument";
  if (!adjusted)
    return nullptr;
  if (e[1].kind != Kind::widen || e[2].kind != Kind::add || e[3].kind != Kind::narrow)
    return "the runtime calls are not the widening, the addition and the narrowing, in that order";
  if (e[1].in[0] != w)
    return "the argument changed past the hook";
  const std::uint64_t addend = 0x3FE0000000000000 | std::uint64_t{binary32::sign_of(w)} << 63;  // +-0.5
  const bool widened_then_addend = e[2].in[0] == e[1].out && e[2].in[1] == addend;
  const bool addend_then_widened = e[2].in[1] == e[1].out && e[2].in[0] == addend;
  if (!widened_then_addend && !addend_then_widened)
    return "the addition is not of the widened x and 0.5 with x's sign";
  if (e[3].in[0] != e[2].out)
    return "narrowed something other than the sum";
  return nullptr;
}

// The recorder must see what it is meant to see, or the check above proves
// nothing: the same chain written directly, recorded in order.
inline const char* recorder_fault() {
  volatile float x = 2.5f;
  volatile double half = 0.5;
  trace::arm();
  const float y = static_cast<float>(static_cast<double>(x) + half);
  const trace::Log& log = trace::disarm();
  if (y != 3.0f)
    return "the chain did not give 3";
  if (log.size != 3 || log.events[0].kind != trace::Kind::widen || log.events[1].kind != trace::Kind::add ||
      log.events[2].kind != trace::Kind::narrow)
    return "the widening, the addition and the narrowing were not recorded in order";
  return nullptr;
}

}  // namespace sequence

#endif
