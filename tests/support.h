// SPDX-License-Identifier: MIT
// What the GoogleTest-only tests share: the routine reached as the checks
// reach it (checks/checks.h) and a word's description.
#ifndef LROUNDF_TESTS_SUPPORT_H
#define LROUNDF_TESTS_SUPPORT_H

#include <cstdint>
#include <string>

#include "checks/checks.h"

namespace support {

using checks::routine;

std::string describe(std::uint32_t w);  // "0x40200000 (0x1.4p+1)"

}  // namespace support

#endif
