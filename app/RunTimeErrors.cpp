#include <bits/functexcept.h>

#include <exception>
#include <new>

// The run time's own versions of these build the standard error classes, whose message is a
// reference-counted string of the old library interface: with them come that string's whole
// instantiation, the random device that shares its file, and the ordinary string for that
// device, 89 KB, a third of the program. Wine keeps a program's image whole in memory, so each
// start pays for them. These throw the same texts with an error class of the program's own; the
// launcher catches none of these by class, and the frame shows any std::exception by its text.
namespace {

class LibraryLimitError : public std::exception {
public:
    explicit LibraryLimitError(const char* what) noexcept : what_(what) {}
    const char* what() const noexcept override { return what_; }

private:
    const char* what_;
};

} // namespace

namespace std {

void __throw_bad_alloc()
{
    throw bad_alloc();
}

void __throw_bad_array_new_length()
{
    throw bad_array_new_length();
}

void __throw_length_error(const char* what)
{
    throw LibraryLimitError(what);
}

void __throw_logic_error(const char* what)
{
    throw LibraryLimitError(what);
}

// The text is the format with its inserts unfilled: filling them is what brought a formatter in.
void __throw_out_of_range_fmt(const char* format, ...)
{
    throw LibraryLimitError(format);
}

} // namespace std
