#!/usr/bin/python3
"""Checks the shipped launcher's file, or its twin for x86_64 that the tests run where 32-bit
programs cannot, against what Windows' own checkers and the project ask of it:
    check-product.py EXE [i686|x86_64]   (i686 by default)
Each property below carries its reason; a failure names the property. Debian's python3-pefile
reads the file (hence /usr/bin/python3, not whatever python3 comes first on the PATH)."""
import os
import re
import sys

import pefile

# The size budget, by the major version of the GCC that linked the file: 8 to 16 KB above the
# file's real size (the README's Performance table gives it), so that a change that brings much in
# is seen; why GCC 13 and later build the same sources larger is in docs/shipped-file.md. A file
# without its link map gets the largest.
BUDGETS = {12: 276_000, 13: 284_000, 14: 284_000}
SYSTEM_DLLS = {"ntdll.dll", "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "comctl32.dll",
               "shell32.dll", "msvcrt.dll"}
# The system DLLs that the program loads by name only when it needs them, each from the system's
# folder, and why. Every Windows 10 and 11 has them.
LOADED_WHEN_NEEDED = {
    "oleaut32.dll": "a registry value's text converted to a number, as the frame converts variants",
    "shell32.dll": "the player's Documents folder, found when a launch writes the per-user engine file",
    "hid.dll": "the HID parser, for a game pad's reports, loaded on the first report of a pad",
}
MACHINES = {"i686": (pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"], pefile.OPTIONAL_HEADER_MAGIC_PE),
            "x86_64": (pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"], pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS)}
DLL = pefile.DLL_CHARACTERISTICS
IMAGE = pefile.IMAGE_CHARACTERISTICS
SECTION = pefile.SECTION_CHARACTERISTICS


def dll_flag(name):
    return lambda f: bool(f.pe.OPTIONAL_HEADER.DllCharacteristics & DLL[name])


# Members of the run time's archives that the program's own versions keep out: the throwers and
# what they bring (the old reference-counted string, the random device in its file, a formatter
# for the texts' inserts), and the verbose terminate handler with its demangler.
THROWER_MEMBERS = {"functexcept.o", "cow-stdexcept.o", "cow-string-inst.o", "random.o", "snprintf_lite.o"}
TERMINATE_MEMBERS = {"vterminate.o", "cp-demangle.o"}
STRING_MEMBERS = {"string-inst.o", "wstring-inst.o"}


class File:
    def __init__(self, path, arch):
        self.path, self.arch = path, arch
        self.bytes = open(path, "rb").read()
        self.pe = pefile.PE(data=self.bytes)
        self.text = strings(self.bytes)
        self.members, self.compiler = linked_members(path + ".map")
        self.budget = BUDGETS.get(self.compiler, max(BUDGETS.values()))

    def compiler_name(self):
        if self.compiler is None:
            return "compiler unknown without its link map"
        return f"GCC {self.compiler}" + ("" if self.compiler in BUDGETS else ", a version without a budget of its own")

    def links_none_of(self, members, text):
        """From the link map beside the file where the build left one, else from the file's texts."""
        if self.members is None:
            return text not in self.text
        return not self.members & members

    def imports(self):
        return [entry.dll.decode() for entry in getattr(self.pe, "DIRECTORY_ENTRY_IMPORT", [])]

    def has_resource(self, kind):
        resources = getattr(self.pe, "DIRECTORY_ENTRY_RESOURCE", None)
        return resources is not None and any(e.id == pefile.RESOURCE_TYPE[kind] for e in resources.entries)


def linked_members(map_path):
    """The names of the libstdc++ and libsupc++ archive members that the link took in, and the major
    version of the GCC whose libraries they are, from its map (None, None without one)."""
    if not os.path.exists(map_path):
        return None, None
    included = open(map_path, encoding="latin-1").read().split("Discarded input sections")[0]
    version = re.search(r"/lib/gcc/[^/\s]+/(\d+)[^/\s]*/", included)
    return (set(re.findall(r"lib(?:stdc|supc)\+\+\.a\(([^)]+)\)", included)),
            int(version.group(1)) if version else None)


def loaded_dlls(f):
    """The DLL names among the file's UTF-16 texts, which LoadLibraryExW takes. The decoding runs
    through the bytes before a text too, so a name may come with stray characters before it: it
    counts as the allowed name that it ends with."""
    names = re.findall(r"[A-Za-z0-9_.-]+\.dll", wide_texts(f.bytes), re.IGNORECASE)
    allowed = SYSTEM_DLLS | LOADED_WHEN_NEEDED.keys()
    return sorted({name.lower() for name in names if not any(name.lower().endswith(a) for a in allowed)})


def wide_texts(data):
    """The file's UTF-16 texts, at even and at odd offsets."""
    return data.decode("utf-16-le", "replace") + "\n" + data[1:].decode("utf-16-le", "replace")


def strings(data):
    """The file's texts, narrow and UTF-16, for the checks of what must not stand in it."""
    return data.decode("latin-1") + "\n" + wide_texts(data)


def sections_that_are(f, *flags):
    mask = sum(SECTION[flag] for flag in flags)
    return [s.Name.rstrip(b"\0").decode() for s in f.pe.sections if s.Characteristics & mask == mask]


def wx_sections(f):
    return sections_that_are(f, "IMAGE_SCN_MEM_WRITE", "IMAGE_SCN_MEM_EXECUTE")


def shared_writable_sections(f):
    return sections_that_are(f, "IMAGE_SCN_MEM_WRITE", "IMAGE_SCN_MEM_SHARED")


def relocatable(f):
    relocations = f.pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]]
    return (dll_flag("IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE")(f) and relocations.Size > 0
            and not f.pe.FILE_HEADER.Characteristics & IMAGE["IMAGE_FILE_RELOCS_STRIPPED"])


def folders(f):
    named = {os.path.dirname(os.path.abspath(f.path)), os.path.dirname(os.path.dirname(os.path.abspath(__file__)))}
    return [folder for folder in named if folder in f.text]


# (property, the processors it applies to, test, reason)
BOTH = tuple(MACHINES)
PROPERTIES = [
    ("format", BOTH,
     lambda f: (f.pe.FILE_HEADER.Machine, f.pe.OPTIONAL_HEADER.Magic) == MACHINES[f.arch],
     "a PE32 file for i386 (PE32+ for the x86_64 twin): the game and its players are 32-bit"),
    ("GUI subsystem", BOTH,
     lambda f: f.pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"],
     "a window program, which opens no console"),
    ("subsystem version 6.0", BOTH,
     lambda f: (f.pe.OPTIONAL_HEADER.MajorSubsystemVersion, f.pe.OPTIONAL_HEADER.MinorSubsystemVersion) == (6, 0),
     "below 6.0 Windows gives the window the legacy frame metrics; 10.0 would want a load-configuration "
     "cookie that GNU ld does not write, and the file would not start"),
    ("ASLR", BOTH, relocatable,
     "dynamic base with its relocations kept, so the system loads the image at a random address"),
    ("high-entropy ASLR", ("x86_64",), dll_flag("IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA"),
     "a 64-bit image takes its random address from the whole address space"),
    ("DEP", BOTH, dll_flag("IMAGE_DLLCHARACTERISTICS_NX_COMPAT"),
     "data pages are never executed"),
    ("NO_SEH", ("i686",), dll_flag("IMAGE_DLLCHARACTERISTICS_NO_SEH"),
     "GNU ld writes no SafeSEH table, so the image declares that it registers no exception handler of "
     "its own: its C++ exceptions unwind through DWARF tables (x86_64 unwinds through its .pdata "
     "tables, where the flag has no meaning)"),
    ("large-address-aware", BOTH,
     lambda f: bool(f.pe.FILE_HEADER.Characteristics & IMAGE["IMAGE_FILE_LARGE_ADDRESS_AWARE"]),
     "the program handles addresses above 2 GB, which 64-bit Windows gives a 32-bit program that says so"),
    ("terminal-server-aware", BOTH, dll_flag("IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE"),
     "under Remote Desktop the system does not redirect the program's folders and registry keys"),
    ("no writable and executable section", BOTH, lambda f: not wx_sections(f),
     "a page is either code or data, never both"),
    ("no shared writable section", BOTH, lambda f: not shared_writable_sections(f),
     "no other process can write into the program's data"),
    ("imports only system DLLs", BOTH, lambda f: all(dll.lower() in SYSTEM_DLLS for dll in f.imports()),
     "the program runs wherever Windows runs, with the C and C++ run time linked in"),
    ("loads only system DLLs when needed", BOTH, lambda f: not loaded_dlls(f),
     "what it loads by name is the system's: " +
     "; ".join(f"{name}, {why}" for name, why in LOADED_WHEN_NEEDED.items())),
    ("no link time stamp", BOTH, lambda f: f.pe.FILE_HEADER.TimeDateStamp == 0,
     "the same sources give the same file"),
    ("valid checksum", BOTH, lambda f: f.pe.OPTIONAL_HEADER.CheckSum == f.pe.generate_checksum(),
     "the header's checksum is that of the file, as signing tools and some scanners check"),
    ("version resource", BOTH, lambda f: f.has_resource("RT_VERSION"),
     "the file names its product, publisher and version in Explorer and to antivirus programs"),
    ("size budget", BOTH, lambda f: len(f.bytes) <= f.budget,
     lambda f: f"at most {f.budget:,} bytes for {f.compiler_name()}: Wine keeps the whole image in memory at every start"),
    ("win32 thread model", BOTH, lambda f: "winpthreads" not in f.text,
     "the posix thread model links the winpthreads library in, which names its sources"),
    ("own terminate handler", BOTH, lambda f: f.links_none_of(TERMINATE_MEMBERS, "terminate called after throwing"),
     "the run time's verbose handler for an uncaught exception brings the demangler"),
    ("own error throwers", BOTH, lambda f: f.links_none_of(THROWER_MEMBERS, "random_device"),
     "the run time's throwers bring the old reference-counted string and, in its file, the random device"),
    ("no string of the run time's own", BOTH, lambda f: f.links_none_of(STRING_MEMBERS, "_M_replace_cold"),
     "for _M_replace_cold, which assigning, inserting or prepending a text reaches (appending does not), "
     "GCC 13 and later link the run time's std::wstring object, with all its members (31 KB)"),
    ("no build folder inside", BOTH, lambda f: not folders(f),
     "the file is the same whichever folder it was built in"),
]


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] not in MACHINES):
        sys.exit("usage: check-product.py EXE [i686|x86_64]")
    arch = sys.argv[2] if len(sys.argv) == 3 else "i686"
    f = File(sys.argv[1], arch)
    failed = []
    for name, applies, holds, reason in PROPERTIES:
        if arch in applies:
            ok = holds(f)
            print(f"{'ok    ' if ok else 'FAILED'} {name}: {reason(f) if callable(reason) else reason}")
            if not ok:
                failed.append(name)
    details = {"imports only system DLLs": ", ".join(f.imports()),
               "loads only system DLLs when needed": ", ".join(loaded_dlls(f)),
               "no writable and executable section": ", ".join(wx_sections(f)),
               "no shared writable section": ", ".join(shared_writable_sections(f)),
               "no build folder inside": ", ".join(folders(f)),
               "size budget": f"{len(f.bytes):,} bytes, {f.compiler_name()}'s budget {f.budget:,}"}
    if failed:
        for name in failed:
            print(f"check-product: {sys.argv[1]} fails \"{name}\"" +
                  (f" ({details[name]})" if details.get(name) else ""), file=sys.stderr)
        sys.exit(1)
    members = "from its link map" if f.members is not None else "from its texts, with no link map beside it"
    print(f"check-product: {sys.argv[1]} ({arch}, {len(f.bytes):,} bytes, {f.compiler_name()}) has every property; "
          f"the run time's members read {members}")


if __name__ == "__main__":
    main()
