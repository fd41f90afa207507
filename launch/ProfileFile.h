#pragma once

// Sets one key of one section of an INI file; non-zero when the system wrote it.
int WriteProfileValue(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value);
