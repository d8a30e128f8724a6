#!/usr/bin/env python3
"""Each folder includes only what it may use: our own folders as the table below says, and of the
system's only the libraries it names. Includes are written from the source root ("batch/PrintRun.h");
one that is not, or that names no file of the tree, is refused too. Word's object model is spelled
in the rooms that talk to Word by member name only: elsewhere a file neither includes the automation
values (Variant.h, Dispatch.h) nor sends a member by name. Prints every offending line and exits 1
when there is one.

Usage: check-includes.py SOURCE_ROOT"""
import os
import re
import sys

# A room is a folder, or one file that stands alone; a file belongs to the longest room that holds it.
# What each room may include besides itself: rooms, and "system" libraries by the names below.
MAY_USE = {
    "base": set(),
    "wordauto/automation": {"base", "wordauto/automation/com", "win32"},  # com: Windows' way to reach Word
    "wordauto/automation/com": {"base", "wordauto/automation", "win32"},
    "wordauto/WordConstants.h": set(),
    "wordauto": {"base", "wordauto/automation", "wordauto/WordConstants.h"},
    "batch": {"base", "files", "pictures", "wordauto", "wordauto/automation"},
    "files": {"base", "c", "win32"},
    "pictures": {"base", "files", "stb"},
    "wordserver/docx": {"base", "expat"},
    "wordserver/office": {"base", "files", "wordauto/automation", "uno", "c"},
    "wordserver/printers": {"base", "files", "wordauto/automation", "uno", "cups", "c"},
    "wordserver/model": {"base", "files", "wordauto/automation", "wordauto/WordConstants.h", "wordserver/docx",
                         "wordserver/office", "wordserver/printers", "uno", "c"},
    "wordserver": {"base", "files", "wordauto/automation", "wordserver/model", "wordserver/office", "uno", "c"},
    "app/form": {"base", "batch", "files", "wordauto/automation"},
    "app/gui/skin": {"base", "app/form", "qt"},
    "app/gui": {"base", "app/form", "app/gui/skin", "app/linux", "wordauto/automation", "wordserver", "qt", "c"},
    "app/win32": {"base", "app/form", "app/windows", "wordauto/automation", "wordauto/automation/com", "win32"},
    "app/linux": {"base", "c"},
    "app/windows": {"base", "win32"},
    "app/cli": {"base", "batch", "files", "wordauto/automation", "c", "win32"},
    "app/cli/linux": {"base", "app/cli", "app/linux", "batch", "files", "wordauto/automation", "wordserver", "c"},
    "app/cli/windows": {"base", "app/cli", "app/windows", "batch", "wordauto/automation", "wordauto/automation/com",
                        "win32", "c"},
    # what exercises or measures the rooms may use them all
    "bench": None,
    "fuzz": None,
    "tests": None,
}

SYSTEM = {
    "qt": re.compile(r"Q[A-Za-z]+$|Qt[A-Za-z]*/"),
    "uno": re.compile(r"(com/sun/star|osl|rtl|cppuhelper|cppu|uno|sal)/"),
    "cups": re.compile(r"cups/"),
    "expat": re.compile(r"expat\.h$"),
    "stb": re.compile(r"stb_image(_resize|_write)?\.h$"),
    "win32": re.compile(r"(windows|objbase|oaidl|oleauto|ole2|shellapi|commctrl|commdlg|wincodec|dwmapi|shlobj|"
                        r"shobjidl|unknwn|winerror|io)\.h$"),
    "c": re.compile(r"(sys/.*|unistd|signal|fcntl|pwd|pthread|poll|iconv|stdlib|stdio|spawn|dirent|errno)\.h$"),
}
# The rooms that send Word's members by name, or answer them; elsewhere the run asks wordauto for
# cells, pages and files and gets plain values back.
SPEAKS_WORD = {"wordauto", "wordauto/automation", "wordauto/automation/com", "wordserver", "wordserver/model",
               "wordserver/office", "wordserver/printers", "bench", "fuzz", "tests"}
AUTOMATION_VALUES = {"wordauto/automation/Variant.h", "wordauto/automation/Dispatch.h"}
BY_NAME = re.compile(r'\.(get|call|put|callDropping)\(u"')

STANDARD = re.compile(r"[a-z_]+$")  # <vector>, <cstdio>: the C++ standard library, everywhere

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def room_of(path):
    best = None
    for room in MAY_USE:
        if (path == room or path.startswith(room + "/")) and (best is None or len(room) > len(best)):
            best = room
    return best


def main(root):
    problems = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build")))
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            room = room_of(path)
            if room is None:
                continue
            allowed = MAY_USE[room]
            with open(os.path.join(root, path), encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    if room not in SPEAKS_WORD and BY_NAME.search(line):
                        problems.append(f"{path}:{number}: {line.strip()}: a member sent by name outside wordauto")
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    quoted, target = match.group(1) == '"', match.group(2)
                    where = f"{path}:{number}: {line.strip()}"
                    if quoted:
                        if not os.path.isfile(os.path.join(root, target)):
                            problems.append(f"{where}: not a path from the source root")
                            continue
                        used = room_of(target)
                        if room not in SPEAKS_WORD and target in AUTOMATION_VALUES:
                            problems.append(f"{where}: {room} may not use Word's automation values")
                        if allowed is not None and used not in (room, None) and used not in allowed:
                            problems.append(f"{where}: {room} may not use {used}")
                    elif allowed is not None and not STANDARD.match(target):
                        kinds = [kind for kind, pattern in SYSTEM.items() if pattern.match(target)]
                        if not kinds:
                            problems.append(f"{where}: a system header of no known library")
                        elif kinds[0] not in allowed:
                            problems.append(f"{where}: {room} may not use {kinds[0]}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
