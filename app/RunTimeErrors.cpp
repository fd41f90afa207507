#include <bits/functexcept.h>

#include <exception>
#include <new>

// The run time's own throwers would bring in the old reference-counted string with all that its
// file holds, which every start would load (docs/shipped-file.md says how much).
// These throw the same texts as an error of the program's own, which the frame shows by its text.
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
