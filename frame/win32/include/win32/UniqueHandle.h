#pragma once

#include <windows.h>

#include <utility>

// Owns one Win32 handle and gives it back to the system with Close when it goes.
// Move-only, so a handle has exactly one owner on every path, the exceptional one included.
template <typename Handle, auto Close, Handle Invalid = Handle{}>
class UniqueHandle {
public:
    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Invalid; }

    Handle release() noexcept { return std::exchange(handle_, Invalid); }
    void reset(Handle handle = Invalid) noexcept
    {
        if (handle_ != Invalid)
            Close(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = Invalid;
};

using UniqueHkey = UniqueHandle<HKEY, &RegCloseKey>;
using UniqueKernelHandle = UniqueHandle<HANDLE, &CloseHandle>;
using UniqueModule = UniqueHandle<HMODULE, &FreeLibrary>;
// Memory that a system call allocated with LocalAlloc for its caller.
using UniqueLocalMemory = UniqueHandle<HLOCAL, &LocalFree>;
