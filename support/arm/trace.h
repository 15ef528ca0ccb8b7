// SPDX-License-Identifier: MIT
// A record of what one call of the routine calls: the profiler hook (from
// recording_hook.S or thumb1_hook.S) and, where the module calls them, the
// runtime's widening, addition and narrowing (interposed with the linker's
// --wrap).  Only the calls made while armed are kept, so nothing the harness
// does itself is recorded.
#ifndef LROUNDF_SUPPORT_TRACE_H
#define LROUNDF_SUPPORT_TRACE_H

#include <cstddef>
#include <cstdint>

namespace trace {

enum class Kind { hook, widen, add, narrow };

struct Event {
  Kind kind;
  std::uint64_t in[2];  // argument bits: the hook's r0, a float, or doubles
  std::uint64_t out;    // result bits (none for the hook)
};

struct Log {
  static constexpr std::size_t capacity = 8;
  Event events[capacity];
  std::size_t size;  // events recorded, even past capacity
};

// Whether the runtime is interposed: with a double-precision FPU the module
// calls none of it, and the hook is all there is to record.  The build says
// which (LROUNDF_TRACE_RUNTIME, from the target's runtime calls).
inline constexpr bool records_runtime = LROUNDF_TRACE_RUNTIME;

void arm();
const Log& disarm();

const char* name(Kind kind);  // the ABI names: "__gnu_mcount_nc", "__aeabi_f2d", ...

}  // namespace trace

#endif
