#include <cstdlib>

// The run time's own handler for an exception that nothing catches writes the exception's
// demangled type to the standard error stream, which a window program does not have, and so
// brings the whole demangler and the C library's formatted printing into the program: a fifth
// of its size. This one ends the program the same way, without that text.
namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
} // namespace __gnu_cxx
