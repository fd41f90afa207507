#pragma once

#include <windows.h>

#include <utility>

template <typename Handle>
constexpr Handle NullHandle() noexcept
{
    return Handle{};
}

// CreateFileW's "no handle", which is not null.
inline HANDLE InvalidFileHandle() noexcept
{
    return INVALID_HANDLE_VALUE;
}

// Owns one Win32 handle and gives it back to the system with Closer when it goes; NoHandle() is the
// value that the system gives for no handle. Move-only, so a handle has exactly one owner on
// every path, the exceptional one included.
template <typename Handle, auto Closer, auto NoHandle = &NullHandle<Handle>>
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
    explicit operator bool() const noexcept { return handle_ != NoHandle(); }

    Handle release() noexcept { return std::exchange(handle_, NoHandle()); }
    void reset(Handle handle = NoHandle()) noexcept
    {
        if (handle_ != NoHandle())
            Closer(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = NoHandle();
};

using UniqueHkey = UniqueHandle<HKEY, &RegCloseKey>;
using UniqueKernelHandle = UniqueHandle<HANDLE, &CloseHandle>;
// What CreateFileW opens.
using UniqueFile = UniqueHandle<HANDLE, &CloseHandle, &InvalidFileHandle>;
using UniqueModule = UniqueHandle<HMODULE, &FreeLibrary>;
using UniqueWindow = UniqueHandle<HWND, &DestroyWindow>;
// Memory that a system call allocated with LocalAlloc for its caller.
using UniqueLocalMemory = UniqueHandle<HLOCAL, &LocalFree>;
