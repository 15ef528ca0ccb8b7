# SPDX-License-Identifier: MIT
# The board runner runs the qemu-system-arm configure found, not the PATH's:
# PROGRAM runs under EMULATOR with a qemu-system-arm first on the PATH that
# only fails, also for the probe of one instruction per translation block.
file(REMOVE_RECURSE ${WORKDIR})
file(WRITE ${WORKDIR}/qemu-system-arm "#!/bin/sh\necho the PATH has run its qemu-system-arm >&2\nexit 3\n")
file(CHMOD ${WORKDIR}/qemu-system-arm PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{PATH} "${WORKDIR}:$ENV{PATH}")
set(ENV{QEMU_ONE_INSN_PER_TB} 1)
execute_process(COMMAND ${EMULATOR} ${PROGRAM} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE ${WORKDIR})
if(NOT rc STREQUAL "0" OR out MATCHES "the PATH has run its qemu-system-arm")
  message(FATAL_ERROR "with a failing qemu-system-arm first on the PATH, the program gave '${rc}':\n${out}")
endif()
string(REPLACE ";" " " emulator "${EMULATOR}")
message(STATUS "${emulator} ran the program with the qemu configure found")
