/*
 * Both functions throw EJpegError, one with a fixed message, one naming the kind of picture.
 */
#include "JpegFailure.h"

#include "codec/JpegError.h"

#include <string>

void FailJpeg()
{
    throw EJpegError("The picture cannot be decoded");
}

void RefuseJpeg(const char* kind)
{
    std::string message = "The picture is ";
    message += kind;
    message += " and cannot be shown";
    throw EJpegError(std::move(message));
}
