// SPDX-License-Identifier: MIT
#include "lroundf.h"

#include "lroundf_core.h"

// The width of long sets where results start to saturate.
long lroundf(float x) noexcept { return lroundf_core::round_to_nearest<long>(x); }
