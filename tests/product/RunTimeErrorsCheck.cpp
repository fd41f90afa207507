// The program's own error throwers (app/RunTimeErrors.cpp), linked in as in the launcher: an index
// out of range still raises an error that the frame shows by its text, which is the run time's
// format with its inserts unfilled (the program's thrower, not the run time's). Exit code 0 when so.
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

int wmain()
{
    const std::vector<int> empty;
    try {
        static_cast<void>(empty.at(3));
        std::puts("FAILED: nothing was raised");
        return 1;
    } catch (const std::exception& error) {
        const char* expected = "vector::_M_range_check: __n (which is %zu) >= this->size() (which is %zu)";
        if (std::strcmp(error.what(), expected) != 0) {
            std::printf("FAILED: raised \"%s\"\n", error.what());
            return 1;
        }
        std::printf("ok: raised \"%s\"\n", error.what());
        return 0;
    }
}
