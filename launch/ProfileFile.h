#pragma once

// Sets one key of one section of an INI file through the system's profile writer; non-zero when
// it was written. An existing file is replaced only by a complete copy that holds the new value;
// a file the writer would misread, or a path too long for it, is not touched.
int WriteProfileValue(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value);
