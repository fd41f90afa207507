#pragma once

// Sets one key of one section of an INI file through the system's profile writer. An existing
// file is replaced only by a complete copy that holds the new value, and keeps its attributes;
// a link is followed to the file it names, which is updated while the link stays. A file the
// writer would misread, one held open against replacing, or a path too long for the writer, is
// not touched.
// Gives non-zero when the value was written and zero when the file was left as it was; it
// raises nothing, so a caller that goes on either way may drop the result.
int WriteProfileValue(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value);
