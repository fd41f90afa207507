/*
 * Maps the launcher as a data file, so none of its code runs, and hands out views straight into
 * that mapping, valid only while the module stays loaded.
 */
#include "ProgramResources.h"

#include "TestPaths.h"

UniqueModule LauncherAsData()
{
    return UniqueModule(LoadLibraryExW(Programs().launcher.c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

std::string_view Resource(HMODULE module, const wchar_t* name, const wchar_t* type)
{
    HRSRC found = FindResourceW(module, name, type);
    if (!found)
        return {};
    return {static_cast<const char*>(LockResource(LoadResource(module, found))), SizeofResource(module, found)};
}
