#include "ProcessList.h"

#include "win32/UniqueHandle.h"

bool AnyProcessListed(const std::function<bool(const PROCESSENTRY32W&)>& matches)
{
    const UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = snapshot && Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry))
        if (matches(entry))
            return true;
    return false;
}
