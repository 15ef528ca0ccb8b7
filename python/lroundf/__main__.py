# SPDX-License-Identifier: MIT
import sys

from lroundf.cli import main

sys.exit(main(sys.argv[1:]))
