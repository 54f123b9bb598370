#!/usr/bin/env python3
"""Names the code behind the addresses in fuzz_driver output: every
eight-digit address after "called from" or in "exception ... at ADDR" is
looked up in the driver's symbol table.

    symbolize.py FUZZ_DRIVER.exe < OUTPUT
"""
import bisect
import re
import subprocess
import sys


def symbols(exe):
    out = subprocess.run(["i686-w64-mingw32-nm", "-C", "--numeric-sort", exe],
                         capture_output=True, text=True, check=True).stdout
    table = []
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1] in "tT":
            table.append((int(parts[0], 16), parts[2]))
    return table


def main():
    table = symbols(sys.argv[1])
    starts = [a for a, _ in table]
    seen = set()
    for line in sys.stdin:
        m = re.search(r"called from((?: [0-9A-F]{8})+)|exception [0-9A-F]{8} at ([0-9A-F]{8})", line)
        if not m:
            continue
        addrs = (m.group(1) or m.group(2)).split()
        for a in addrs:
            if a in seen:
                continue
            seen.add(a)
            v = int(a, 16)
            i = bisect.bisect_right(starts, v) - 1
            if i >= 0:
                print(f"fuzz:   {a} is {table[i][1]} +{v - table[i][0]:#x}")


if __name__ == "__main__":
    main()
