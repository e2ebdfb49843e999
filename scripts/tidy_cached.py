#!/usr/bin/env python3
"""Runs clang-tidy over the sources of a compilation database, skipping each translation unit whose
analysis input is unchanged since a run that found nothing in it.

The key of a translation unit is its preprocessed text with comments kept (so a changed NOLINT
counts), its compile command, the clang-tidy version and configuration, and the header filter; paths
under the checkout are made relative first, so a fresh clone in another folder reuses the entries.
Only clean results are remembered: a file with findings is analysed again on every run.

    tidy_cached.py BUILD_DIR ROOT JOBS FILE_REGEX HEADER_REGEX

HEADER_REGEX and FILE_REGEX are relative to ROOT ("(src|tests)/"). The cache lives in
$WEAVER_TIDY_CACHE, else $XDG_CACHE_HOME/weaver-tidy, else ~/.cache/weaver-tidy. Prints every
finding and exits 1 when there is one.
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from pathlib import Path

# Raise when the way keys are made changes, so entries of the old kind are never matched.
KEY_FORMAT = b"weaver-tidy-key 1\n"


def cache_dir():
    if os.environ.get("WEAVER_TIDY_CACHE"):
        return Path(os.environ["WEAVER_TIDY_CACHE"])
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(Path.home(), ".cache")
    return Path(base) / "weaver-tidy"


def configuration_key(root, header_regex):
    digest = hashlib.sha256(KEY_FORMAT)
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, check=True)
    digest.update(version.stdout)
    digest.update(header_regex.encode())
    listed = subprocess.run(["git", "ls-files", "*.clang-tidy", ".clang-tidy"], cwd=root,
                            capture_output=True, text=True, check=True).stdout.split()
    for name in sorted(set(listed)):
        digest.update(name.encode() + b"\0" + (root / name).read_bytes())
    return digest.digest()


def preprocess_command(entry):
    """The entry's compile command, made to write its preprocessed text with comments to stdout."""
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg == "-o":
            skip = True
            continue
        if arg == "-c":
            continue
        out.append(arg)
    return out + ["-E", "-C", "-o", "-"]


def unit_key(config_key, root, entry):
    """The entry's key, or None when it cannot be preprocessed (then it is always analysed)."""
    prefix = str(root).encode()
    command = preprocess_command(entry)
    result = subprocess.run(command, cwd=entry["directory"], capture_output=True)
    if result.returncode != 0:
        return None
    text = result.stdout
    digest = hashlib.sha256(config_key)
    digest.update(" ".join(command).encode().replace(prefix, b"."))
    digest.update(b"\0")
    digest.update(text.replace(prefix, b"."))
    return digest.hexdigest()


def analyse(build_dir, header_filter, entry):
    result = subprocess.run(
        ["clang-tidy", "-quiet", "-p", str(build_dir), "-header-filter=" + header_filter,
         entry["file"]],
        capture_output=True, text=True)
    output = result.stdout + result.stderr
    finding = re.search(r"(warning|error):", output) is not None
    return finding, output


def main():
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir = Path(sys.argv[1]).resolve()
    root = Path(sys.argv[2]).resolve()
    jobs = int(sys.argv[3])
    file_regex = re.compile("^" + re.escape(str(root)) + "/" + sys.argv[4])
    header_filter = "^" + re.escape(str(root)) + "/" + sys.argv[5]
    entries = [e for e in json.loads((build_dir / "compile_commands.json").read_text())
               if file_regex.match(e["file"])]
    config_key = configuration_key(root, sys.argv[5])
    cache = cache_dir()
    cache.mkdir(parents=True, exist_ok=True)

    def check(entry):
        key = unit_key(config_key, root, entry)
        if key is not None and (cache / key).exists():
            return "skipped", ""
        finding, output = analyse(build_dir, header_filter, entry)
        if finding:
            return "finding", output
        if key is not None:
            (cache / key).touch()
        return "clean", ""

    counts = {"skipped": 0, "clean": 0, "finding": 0}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for entry, (outcome, output) in zip(entries, pool.map(check, entries)):
            counts[outcome] += 1
            if outcome == "finding":
                print(f"-- {os.path.relpath(entry['file'], root)}")
                print(output.strip())
    print(f"clang-tidy: {len(entries)} files, {counts['clean'] + counts['finding']} analysed, "
          f"{counts['skipped']} unchanged since a clean run, {counts['finding']} with findings")
    return 1 if counts["finding"] else 0


if __name__ == "__main__":
    sys.exit(main())
