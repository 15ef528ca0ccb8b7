# SPDX-License-Identifier: MIT
"""lroundf's proof: the record its tests keep, the rules that read the
manual page's promises from it, and the checker of an object against it
(cli, installed as lroundf-verify).  The standard library alone."""
