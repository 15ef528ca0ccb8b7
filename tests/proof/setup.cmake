# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# A run of the checks starts: the parts of any earlier run go, and the run
# gets its id, which each part it writes carries (part.cmake).
file(REMOVE_RECURSE ${PROOF}/parts)
string(TIMESTAMP now "%Y-%m-%dT%H:%M:%SZ" UTC)
string(RANDOM LENGTH 12 nonce)
file(WRITE ${PROOF}/run "${now}-${nonce}\n")
