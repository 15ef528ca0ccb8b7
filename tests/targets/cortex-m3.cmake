# SPDX-License-Identifier: MIT
# What the tests expect of the module on a bare-metal Cortex-M3 (Thumb-2,
# software floating point), run on qemu's MPS2 AN385.  Its sweep takes the
# Thumb-2 hook; the recorder is the Thumb-1 one, which runs here too.
set(clang_target thumbv7m-none-eabi)
include(${CMAKE_CURRENT_LIST_DIR}/cortex-m.cmake)
set(linker_script board/mps2-an385.ld)
set(passthrough_hook arm/passthrough_hook.S)
