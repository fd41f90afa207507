#!/usr/bin/python3
"""The product check refuses a file that lacks one of its properties, and names that one alone:
    check-product-test.py EXE ARCH FOLDER
Each row takes the good file, changes one thing in its header as a linker without the flag would
have written it, puts the header's checksum right again (but for the checksum's own row) and runs
the check on the copy. The link-map rows put the good file beside a link map that names a member
of the run time that the program keeps out."""
import os
import re
import subprocess
import sys

import pefile

DLL = pefile.DLL_CHARACTERISTICS
SECTION = pefile.SECTION_CHARACTERISTICS


def clear_dll_flag(name):
    def change(pe):
        pe.OPTIONAL_HEADER.DllCharacteristics &= ~DLL[name]
    return change


def set_subsystem_version(pe):
    pe.OPTIONAL_HEADER.MajorSubsystemVersion, pe.OPTIONAL_HEADER.MinorSubsystemVersion = 4, 0


def clear_large_address_aware(pe):
    pe.FILE_HEADER.Characteristics &= ~pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_LARGE_ADDRESS_AWARE"]


def set_time_stamp(pe):
    pe.FILE_HEADER.TimeDateStamp = 0x5F000000


def writable_code(pe):
    pe.sections[0].Characteristics |= SECTION["IMAGE_SCN_MEM_WRITE"]


def console_program(pe):
    pe.OPTIONAL_HEADER.Subsystem = pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"]


def wrong_checksum(pe):
    pe.OPTIONAL_HEADER.CheckSum ^= 1


# (property the check must name, the change, the processors it applies to)
ROWS = [
    ("NO_SEH", clear_dll_flag("IMAGE_DLLCHARACTERISTICS_NO_SEH"), ("i686",)),
    ("high-entropy ASLR", clear_dll_flag("IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA"), ("x86_64",)),
    ("terminal-server-aware", clear_dll_flag("IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE"), ("i686", "x86_64")),
    ("DEP", clear_dll_flag("IMAGE_DLLCHARACTERISTICS_NX_COMPAT"), ("i686", "x86_64")),
    ("ASLR", clear_dll_flag("IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE"), ("i686", "x86_64")),
    ("large-address-aware", clear_large_address_aware, ("i686", "x86_64")),
    ("subsystem version 6.0", set_subsystem_version, ("i686", "x86_64")),
    ("GUI subsystem", console_program, ("i686", "x86_64")),
    ("no link time stamp", set_time_stamp, ("i686", "x86_64")),
    ("no writable and executable section", writable_code, ("i686", "x86_64")),
    ("valid checksum", wrong_checksum, ("i686", "x86_64")),
]


# (property the check must name, the archive member that the map beside the copy names)
MAP_ROWS = [
    ("own error throwers", "functexcept.o"),
    ("own error throwers", "cow-string-inst.o"),
    ("own terminate handler", "vterminate.o"),
]


def link_map_naming(member):
    return ("Archive member included to satisfy reference by file (symbol)\n\n"
            f"/usr/lib/gcc/mingw32/12/libstdc++.a({member})\n"
            "                              main.o (std::__throw_logic_error(char const*))\n\n"
            "Discarded input sections\n")


def named_failures(check, copy, arch):
    result = subprocess.run([check, copy, arch], capture_output=True, text=True)
    return result.returncode, re.findall(r'fails "([^"]+)"', result.stderr)


def main():
    exe, arch, folder = sys.argv[1:4]
    check = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools/check-product.py")
    os.makedirs(folder, exist_ok=True)
    failures = 0
    good = subprocess.run([check, exe, arch], capture_output=True, text=True)
    if good.returncode != 0:
        print(f"FAILED: the good file does not pass:\n{good.stderr}")
        sys.exit(1)
    for name, change, arches in ROWS:
        if arch not in arches:
            continue
        copy = os.path.join(folder, name.replace(" ", "-") + ".exe")
        pe = pefile.PE(exe)
        change(pe)
        pe.write(copy)
        if change is not wrong_checksum:
            pe = pefile.PE(copy)
            pe.OPTIONAL_HEADER.CheckSum = pe.generate_checksum()
            pe.write(copy)
        status, named = named_failures(check, copy, arch)
        if status != 0 and named == [name]:
            print(f"ok: without \"{name}\" the check fails and names it")
        else:
            print(f"FAILED: without \"{name}\" the check exits {status} and names {named}")
            failures += 1
    for name, member in MAP_ROWS:
        copy = os.path.join(folder, member + ".exe")
        with open(exe, "rb") as source, open(copy, "wb") as target:
            target.write(source.read())
        with open(copy + ".map", "w") as link_map:
            link_map.write(link_map_naming(member))
        status, named = named_failures(check, copy, arch)
        if status != 0 and named == [name]:
            print(f"ok: with {member} linked in the check fails and names \"{name}\"")
        else:
            print(f"FAILED: with {member} linked in the check exits {status} and names {named}")
            failures += 1
    print(f"check-product-test: {failures} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
