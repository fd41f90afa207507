#!/usr/bin/python3
"""The product check refuses a file that lacks one of its properties, and names that one alone:
    check-product-test.py EXE ARCH FOLDER
Each row makes a copy of the good file that lacks one property and runs the check on it: most
change one thing in its header, as a linker without the flag would have written it, and put the
header's checksum right again (but for the checksum's own row); the link-map rows put the file
beside a link map that names a member of the run time that the program keeps out."""
import os
import re
import runpy
import subprocess
import sys

import pefile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools/check-product.py")


def budgets():
    """The check's own budgets, so that the rows below follow them."""
    return runpy.run_path(CHECK)["BUDGETS"]


def just_over(size):
    """The least size above SIZE that a file's sections, 512 bytes each, can make."""
    return (size // 512 + 1) * 512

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


def header(change, checksum_right=True):
    """A copy of the file whose header the change made; its checksum put right again unless told."""
    def make(exe, copy):
        pe = pefile.PE(exe)
        change(pe)
        pe.write(copy)
        if checksum_right:
            pe = pefile.PE(copy)
            pe.OPTIONAL_HEADER.CheckSum = pe.generate_checksum()
            pe.write(copy)
    return make


def loading(name, instead):
    """The file with the UTF-16 name of a DLL that it loads changed to another of the same length."""
    def make(exe, copy):
        data = open(exe, "rb").read()
        wide, other = name.encode("utf-16-le"), instead.encode("utf-16-le")
        assert wide in data and len(other) == len(wide)
        pe = pefile.PE(data=data.replace(wide, other))
        pe.OPTIONAL_HEADER.CheckSum = pe.generate_checksum()
        pe.write(copy)
    return make


def real_gcc(exe):
    """The major version of the GCC that the link map beside the good file names."""
    return re.search(r"/lib/gcc/[^/\s]+/(\d+)", open(exe + ".map", encoding="latin-1").read()).group(1)


def link_map(copy, member, gcc):
    with open(copy + ".map", "w") as written:
        written.write("Archive member included to satisfy reference by file (symbol)\n\n"
                      f"/usr/lib/gcc/i686-w64-mingw32/{gcc}-win32/libstdc++.a({member})\n"
                      "                              main.o (std::__throw_logic_error(char const*))\n\n"
                      "Discarded input sections\n")


def linked(member):
    """The file as it is, beside a link map that names the run time's archive member."""
    def make(exe, copy):
        with open(exe, "rb") as source, open(copy, "wb") as target:
            target.write(source.read())
        link_map(copy, member, real_gcc(exe))
    return make


def grown(size, gcc):
    """The file with bytes appended after its image up to SIZE (as it is where it is larger), beside
    a link map of that GCC."""
    def make(exe, copy):
        data = open(exe, "rb").read()
        pe = pefile.PE(data=data + bytes(max(0, size - len(data))))
        pe.OPTIONAL_HEADER.CheckSum = pe.generate_checksum()
        pe.write(copy)
        link_map(copy, "eh_alloc.o", gcc)
    return make


BOTH = ("i686", "x86_64")
# (property the check must name, what the copy lacks, how it is made, the processors it applies to)
ROWS = [
    ("NO_SEH", "the flag", header(clear_dll_flag("IMAGE_DLLCHARACTERISTICS_NO_SEH")), ("i686",)),
    ("high-entropy ASLR", "the flag", header(clear_dll_flag("IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA")), ("x86_64",)),
    ("terminal-server-aware", "the flag", header(clear_dll_flag("IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE")), BOTH),
    ("DEP", "the flag", header(clear_dll_flag("IMAGE_DLLCHARACTERISTICS_NX_COMPAT")), BOTH),
    ("ASLR", "the flag", header(clear_dll_flag("IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE")), BOTH),
    ("large-address-aware", "the flag", header(clear_large_address_aware), BOTH),
    ("subsystem version 6.0", "version 6.0 (4.0)", header(set_subsystem_version), BOTH),
    ("GUI subsystem", "the GUI subsystem (console)", header(console_program), BOTH),
    ("no link time stamp", "a zero time stamp", header(set_time_stamp), BOTH),
    ("no writable and executable section", "read-only code", header(writable_code), BOTH),
    ("valid checksum", "its checksum", header(wrong_checksum, checksum_right=False), BOTH),
    ("loads only system DLLs when needed", "hid.dll loaded by name (hxd.dll)", loading("hid.dll", "hxd.dll"), BOTH),
    ("own error throwers", "functexcept.o kept out", linked("functexcept.o"), BOTH),
    ("own error throwers", "cow-string-inst.o kept out", linked("cow-string-inst.o"), BOTH),
    ("own terminate handler", "vterminate.o kept out", linked("vterminate.o"), BOTH),
    ("no string of the run time's own", "wstring-inst.o kept out", linked("wstring-inst.o"), BOTH),
] + [("size budget", f"GCC {gcc}'s budget ({just_over(budget):,} bytes)", grown(just_over(budget), gcc), BOTH)
      for gcc, budget in budgets().items() if gcc in (12, 14)]


def main():
    exe, arch, folder = sys.argv[1:4]
    os.makedirs(folder, exist_ok=True)
    good = subprocess.run([CHECK, exe, arch], capture_output=True, text=True)
    if good.returncode != 0:
        print(f"FAILED: the good file does not pass:\n{good.stderr}")
        sys.exit(1)
    failures = 0
    for number, (name, lacking, make, arches) in enumerate(ROWS):
        if arch not in arches:
            continue
        copy = os.path.join(folder, f"{number:02}.exe")
        # A link map that an earlier run left beside a copy of this number would be read with it.
        if os.path.exists(copy + ".map"):
            os.remove(copy + ".map")
        make(exe, copy)
        result = subprocess.run([CHECK, copy, arch], capture_output=True, text=True)
        named = re.findall(r'fails "([^"]+)"', result.stderr)
        if result.returncode != 0 and named == [name]:
            print(f"ok: without {lacking}, the check fails and names \"{name}\"")
        else:
            print(f"FAILED: without {lacking}, the check exits {result.returncode} and names {named}, not \"{name}\"")
            failures += 1
    print(f"check-product-test: {failures} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
