#include <cstdlib>

// The run time's own handler brings in the demangler to print to a standard error stream that a
// window program does not have; this one ends the program the same way without it.
namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
} // namespace __gnu_cxx
