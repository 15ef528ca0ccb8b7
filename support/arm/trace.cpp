// SPDX-License-Identifier: MIT
#include "trace.h"

#include <bit>

#include "binary32.h"

// Everything here is integer work: a floating-point operation in a wrapper
// would itself call the runtime.

namespace trace {
namespace {

Log log_{};
bool armed = false;

void record(Kind kind, std::uint64_t a, std::uint64_t b, std::uint64_t out) {
  if (!armed)
    return;
  if (log_.size < Log::capacity)
    log_.events[log_.size] = Event{kind, {a, b}, out};
  ++log_.size;
}

}  // namespace

void arm() {
  log_.size = 0;
  armed = true;
}

const Log& disarm() {
  armed = false;
  return log_;
}

const char* name(Kind kind) {
  switch (kind) {
    case Kind::hook: return "__gnu_mcount_nc";
    case Kind::widen: return "__aeabi_f2d";
    case Kind::add: return "__aeabi_dadd";
    case Kind::narrow: return "__aeabi_d2f";
  }
  return "?";
}

}  // namespace trace

extern "C" {

void lroundf_trace_hook(std::uint32_t r0) { trace::record(trace::Kind::hook, r0, 0, 0); }

#if LROUNDF_TRACE_RUNTIME

// The runtime's routines take and return their values in core registers, the
// base convention, under the hard-float one too; so must what stands in for
// them.
#define RUNTIME_PCS [[gnu::pcs("aapcs")]]

RUNTIME_PCS double __real___aeabi_f2d(float);
RUNTIME_PCS double __real___aeabi_dadd(double, double);
RUNTIME_PCS float __real___aeabi_d2f(double);

RUNTIME_PCS double __wrap___aeabi_f2d(float x) {
  const double r = __real___aeabi_f2d(x);
  trace::record(trace::Kind::widen, binary32::word_of(x), 0, std::bit_cast<std::uint64_t>(r));
  return r;
}

RUNTIME_PCS double __wrap___aeabi_dadd(double a, double b) {
  const double r = __real___aeabi_dadd(a, b);
  trace::record(trace::Kind::add, std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b),
                std::bit_cast<std::uint64_t>(r));
  return r;
}

RUNTIME_PCS float __wrap___aeabi_d2f(double x) {
  const float r = __real___aeabi_d2f(x);
  trace::record(trace::Kind::narrow, std::bit_cast<std::uint64_t>(x), 0, binary32::word_of(r));
  return r;
}

#endif

}  // extern "C"
