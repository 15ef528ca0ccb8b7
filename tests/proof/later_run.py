# SPDX-License-Identifier: MIT
"""The record and report a test of the report reads: the later run's."""
import os
import sys


def record_and_report(record):
    """Given the whole run's record: a partial run (ctest -L quick) leaves its
    record and its report beside the whole one's, and the later run's are
    read (lroundf.proof[.partial].json and .html).  Exits naming the one
    missing."""
    records = [r for r in (record, record.replace(".proof.json", ".proof.partial.json")) if os.path.isfile(r)]
    record = max(records, key=os.path.getmtime) if records else record
    report = record[:-len(".json")] + ".html"
    for path in (report, record):
        if not os.path.isfile(path):
            sys.exit(f"no {path}: the run before this test writes it")
    return record, report
