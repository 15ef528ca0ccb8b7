# SPDX-License-Identifier: MIT
"""Files the record's programs read and write: digests and JSON."""
import datetime
import hashlib
import json
import os


def sha256_of(path):
    if not path or not os.path.isfile(path):
        return None
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            digest.update(chunk)
    return digest.hexdigest()


def now():
    return datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".new", "w") as f:
        json.dump(value, f, indent=1, sort_keys=False)
        f.write("\n")
    os.replace(path + ".new", path)


def read_json(path):
    with open(path) as f:
        return json.load(f)
