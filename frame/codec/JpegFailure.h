#pragma once

// How decoding fails, with the EJpegError that the user reads.

// Data that cannot be a picture.
[[noreturn]] void FailJpeg();
// A kind of picture that encoders write but the decoder does not show, named ("a lossless JPEG").
[[noreturn]] void RefuseJpeg(const char* kind);
