#include "frame/Exception.h"

// The frame's error as the host build has it: the texts these tests raise are ASCII, so the
// narrow text is the message character by character.
Exception::Exception(std::wstring message) : message_(std::move(message))
{
    for (wchar_t c : message_)
        narrow_ += static_cast<char>(c);
}
