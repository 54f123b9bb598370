#!/usr/bin/env python3
"""The fuzz dictionary and the seeds know every key the player reads.

The keys are taken from the player's own sources: every string literal of
the form "Name=" in the code (comments left out) of src/character,
src/skin and src/player, those of the menu parser as menu keys, the rest as
keys of the main text. Each must start an entry of MAIN_KEYS or MENU_KEYS
in the mutator, and stand in the seeds' source; the seeds must also hold a
menu marked as UTF-8. A key added to a parser and not to the fuzzer fails
here.

    keys_check.py SOURCE_DIR
"""
import pathlib
import re
import sys

MENU_PARSERS = {"MenuConfig.cpp", "MenuConfig.h"}
# What a change to the scan must still find: the oldest keys of each text.
MUST_FIND_MAIN = {"VerMajor", "VerMinor", "Menu", "Top", "PicMain", "PicCap", "PicNum", "Pic"}
MUST_FIND_MENU = {"Ver", "MenuUI", "PicNum"}
UTF8_MARK = r"\xEF\xBB\xBF"


def code_only(text):
    """The text with its comments blanked, string literals kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif text[i] in "\"'":
            q = text[i]
            j = i + 1
            while j < n and text[j] != q:
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def literals(text):
    return re.findall(r'"((?:[^"\\\n]|\\.)*)"', code_only(text))


def player_keys(src):
    main, menu = set(), set()
    for folder in ("character", "skin", "player"):
        for f in sorted((src / "src" / folder).glob("*.[ch]*")):
            for lit in literals(f.read_text(errors="replace")):
                m = re.fullmatch(r"([A-Za-z][A-Za-z0-9]*)=", lit)
                if m:
                    (menu if f.name in MENU_PARSERS else main).add(m.group(1))
    return main, menu


def dictionary(mutator, name):
    m = re.search(r"\b" + name + r"\[\]\s*=\s*\{(.*?)\};", code_only(mutator), re.S)
    if not m:
        sys.exit(f"keys_check: no {name} in the mutator")
    entries, end = [], None
    for lit in re.finditer(r'"((?:[^"\\\n]|\\.)*)"', m.group(1)):
        text = lit.group(1).replace('\\"', '"')
        # Literals with nothing but blanks between them are one string.
        if end is not None and not m.group(1)[end:lit.start()].strip():
            entries[-1] += text
        else:
            entries.append(text)
        end = lit.end()
    return entries


def main():
    src = pathlib.Path(sys.argv[1])
    main_keys, menu_keys = player_keys(src)
    failures = []
    for must, found, what in ((MUST_FIND_MAIN, main_keys, "main"),
                              (MUST_FIND_MENU, menu_keys, "menu")):
        if not must <= found:
            failures.append(f"the scan of the player's sources missed {what} keys "
                            f"{sorted(must - found)}: keys_check.py reads them wrong")
    mutator = (src / "tools" / "skinkit" / "Mutator.cpp").read_text()
    seeds = code_only((src / "tests" / "fuzz" / "FuzzSeeds.cpp").read_text())
    for keys, table in ((main_keys, "MAIN_KEYS"), (menu_keys, "MENU_KEYS")):
        entries = dictionary(mutator, table)
        for key in sorted(keys):
            if not any(e.startswith(key + "=") for e in entries):
                failures.append(f"{table} has no entry for {key}=, which the player reads")
            if key + "=" not in seeds:
                failures.append(f"no seed in FuzzSeeds.cpp uses {key}=, which the player reads")
    if UTF8_MARK not in seeds:
        failures.append("no seed in FuzzSeeds.cpp has a menu marked as UTF-8")
    for f in failures:
        print("keys_check:", f)
    if failures:
        return 1
    print(f"keys_check: {len(main_keys)} keys of the main text and {len(menu_keys)} of the "
          "menu, each in the dictionary and the seeds: " +
          " ".join(sorted(main_keys)) + "; " + " ".join(sorted(menu_keys)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
