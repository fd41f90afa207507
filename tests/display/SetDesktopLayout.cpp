// Lays out the monitors of a TigerVNC X server, as a VNC viewer with several screens asks it to:
//   set-desktop-layout SOCKET WIDTHxHEIGHT+X+Y ...
// It speaks just enough of the VNC protocol (RFB 3.8, no authentication) to send one
// SetDesktopSize message with one screen per monitor, and ends when the server has answered
// with the ExtendedDesktopSize status: 0 when the layout was taken. The server makes one RandR
// output a screen (VNC-0 for the first) and keeps the layout after this client has gone.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kRawEncoding = 0;
// Negative, so it travels as two's complement: -308 is sent as the bytes FF FF FE CC and cast back
// to signed on reading.
constexpr std::int32_t kExtendedDesktopSize = -308;
// Limits each wait for more bytes, not the whole exchange.
constexpr int kAnswerTimeoutMs = 10000;

// The order here is that of the layout message, not of the command line, where the size comes
// first.
struct Screen {
    std::uint16_t x, y, width, height;
};

// Owns the socket and closes it, hence no copies: two owners would close the same descriptor.
// Reads consume the stream in order, so a caller must take or skip every byte of a message before
// the next one can be understood.
class Connection {
public:
    explicit Connection(const std::string& path) : socket_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must leave room for its terminating zero, which the copy below takes along.
        if (socket_ < 0 || path.size() >= sizeof(address.sun_path))
            throw std::runtime_error("cannot make a socket for " + path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
            throw std::runtime_error("cannot connect to " + path + ": " + std::strerror(errno));
    }
    ~Connection() { close(socket_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::vector<std::uint8_t> Read(std::size_t count)
    {
        std::vector<std::uint8_t> bytes(count);
        // A stream socket may hand over fewer bytes than asked for, so this goes on until the
        // count is complete. A count of 0 returns at once without touching the socket.
        for (std::size_t done = 0; done < count;) {
            pollfd ready{socket_, POLLIN, 0};
            if (poll(&ready, 1, kAnswerTimeoutMs) != 1)
                throw std::runtime_error("the server did not answer in time");
            const ssize_t got = recv(socket_, bytes.data() + done, count - done, 0);
            if (got <= 0)
                throw std::runtime_error("the server closed the connection");
            done += static_cast<std::size_t>(got);
        }
        return bytes;
    }
    // Discards in pieces, so that a large picture needs no buffer of its size: 100000 bytes go as
    // 65536 and then 34464.
    void Skip(std::size_t count)
    {
        constexpr std::size_t kChunk = 1 << 16;
        for (; count > 0; count -= std::min(count, kChunk))
            Read(std::min(count, kChunk));
    }
    std::uint8_t U8() { return Read(1)[0]; }
    std::uint16_t U16()
    {
        const auto b = Read(2);
        return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
    }
    std::uint32_t U32()
    {
        const auto b = Read(4);
        // Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more
        // would be shifted into the sign bit.
        return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
    }
    void Write(const std::vector<std::uint8_t>& bytes)
    {
        // MSG_NOSIGNAL turns a connection closed by the server into an error here, where SIGPIPE
        // would end the process without a message. A partial send counts as a failure too.
        if (send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("cannot write to the server");
    }

private:
    int socket_;
};

// Messages are big-endian.
class Message {
public:
    Message& U8(std::uint8_t value)
    {
        bytes_.push_back(value);
        return *this;
    }
    Message& U16(std::uint16_t value) { return U8(value >> 8).U8(value & 0xFF); }
    Message& U32(std::uint32_t value) { return U16(value >> 16).U16(value & 0xFFFF); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

Screen ParseScreen(const char* text)
{
    unsigned width = 0, height = 0, x = 0, y = 0;
    char end = 0;
    // The fifth conversion catches trailing characters: "800x600+0+0z" yields 5 instead of 4 and
    // is refused. The far edges are checked because the desktop's size travels in 16 bits: 60000
    // wide at 10000 would end at 70000, above 65535.
    if (std::sscanf(text, "%ux%u+%u+%u%c", &width, &height, &x, &y, &end) != 4 || width == 0 || height == 0 ||
        width + x > 0xFFFF || height + y > 0xFFFF)
        throw std::runtime_error(std::string("not a monitor WIDTHxHEIGHT+X+Y: ") + text);
    return {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(width),
            static_cast<std::uint16_t>(height)};
}

// Returns the bytes a pixel of the server's format.
std::size_t Handshake(Connection& server)
{
    const auto version = server.Read(12);
    if (std::memcmp(version.data(), "RFB 003.", 8) != 0)
        throw std::runtime_error("not a VNC server");
    const std::string mine = "RFB 003.008\n";
    server.Write({mine.begin(), mine.end()});
    // The server sends a count and then that many one-byte security types; type 1 means no
    // authentication.
    const auto types = server.Read(server.U8());
    if (std::ranges::find(types, std::uint8_t{1}) == types.end())
        throw std::runtime_error("the server asks for authentication");
    server.Write({1});
    if (server.U32() != 0)
        throw std::runtime_error("the server refused the connection");
    server.Write({1});  // shared: other clients stay
    server.Skip(2 + 2); // the framebuffer's size
    // The pixel format is 16 bytes and starts with the bits per pixel: 32 gives 4 bytes. The other
    // 15 are skipped next.
    const std::size_t bytesPerPixel = server.U8() / 8;
    server.Skip(15);
    server.Skip(server.U32()); // the desktop's name
    return bytesPerPixel;
}

// Reads the server's messages until it answers this client's layout; returns the status.
std::uint16_t AwaitLayoutAnswer(Connection& server, std::size_t bytesPerPixel, const Message& update)
{
    for (;;) {
        // Nothing in the stream marks where a message ends, so each branch has to consume its
        // message exactly, or the next type would be read from the middle of one.
        const std::uint8_t type = server.U8();
        if (type == 0) { // a framebuffer update
            server.Skip(1);
            const std::uint16_t rectangles = server.U16();
            for (std::uint16_t i = 0; i < rectangles; ++i) {
                // Separate declarators are evaluated left to right, which keeps the reads in wire
                // order. In a layout rectangle the first two fields, otherwise the position, carry
                // the reason and the status.
                const std::uint16_t reason = server.U16(), status = server.U16(), width = server.U16(),
                                    height = server.U16();
                const auto encoding = static_cast<std::int32_t>(server.U32());
                if (encoding == kExtendedDesktopSize) {
                    const std::uint8_t screens = server.U8();
                    // Three bytes of padding, then 16 for each screen: two screens make 35 bytes.
                    server.Skip(3 + 16 * std::size_t{screens});
                    // Layout rectangles with another reason, such as the one that tells of the
                    // current layout, are passed over.
                    if (reason == 1) // the answer to this client's request
                        return status;
                } else if (encoding == kRawEncoding) {
                    server.Skip(std::size_t{width} * height * bytesPerPixel);
                } else {
                    // The length of an unknown encoding cannot be told, so the rest of the stream
                    // could not be followed.
                    throw std::runtime_error("an encoding that was not asked for: " + std::to_string(encoding));
                }
            }
            // The server sends updates only on request, and the answer arrives inside one, so
            // every update without it is followed by a new request.
            server.Write(update.Bytes());
        } else if (type == 1) { // colour map entries
            server.Skip(3);
            server.Skip(6 * std::size_t{server.U16()});
        } else if (type == 2) { // bell
        } else if (type == 3) { // cut text
            server.Skip(3);
            server.Skip(server.U32());
        } else {
            throw std::runtime_error("a message of unknown type " + std::to_string(type));
        }
    }
}

} // namespace

// All arguments are parsed before connecting, so a malformed monitor leaves the server untouched.
// Exit codes are 2 for wrong usage and 1 for a failure or a refused layout.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOCKET WIDTHxHEIGHT+X+Y ...\n", argv[0]);
        return 2;
    }
    try {
        std::vector<Screen> screens;
        for (int i = 2; i < argc; ++i)
            screens.push_back(ParseScreen(argv[i]));
        // The message holds the number of screens in one byte.
        if (screens.size() > 255)
            throw std::runtime_error("too many monitors");
        // The desktop reaches from 0,0 to the furthest edges: 800x600+0+0 with 1024x768+800+0
        // gives 1824x768.
        std::uint16_t width = 0, height = 0;
        for (const Screen& s : screens) {
            width = std::max<std::uint16_t>(width, s.x + s.width);
            height = std::max<std::uint16_t>(height, s.y + s.height);
        }

        Connection server(argv[1]);
        const std::size_t bytesPerPixel = Handshake(server);
        // Raw pixels, for the one-pixel updates asked for below, and the layout's answers.
        Message encodings;
        // Must go out before the layout: a server sends ExtendedDesktopSize only to clients that
        // have listed it.
        encodings.U8(2).U8(0).U16(2).U32(kRawEncoding).U32(static_cast<std::uint32_t>(kExtendedDesktopSize));
        server.Write(encodings.Bytes());
        Message layout;
        layout.U8(251).U8(0).U16(width).U16(height).U8(static_cast<std::uint8_t>(screens.size())).U8(0);
        for (std::size_t i = 0; i < screens.size(); ++i)
            layout.U32(static_cast<std::uint32_t>(i + 1))
                .U16(screens[i].x)
                .U16(screens[i].y)
                .U16(screens[i].width)
                .U16(screens[i].height)
                .U32(0);
        server.Write(layout.Bytes());
        Message update;
        // The 0 after the type asks for a full update instead of an incremental one, so the server
        // need not wait for a change on the screen; one pixel keeps the reply small.
        update.U8(3).U8(0).U16(0).U16(0).U16(1).U16(1);
        server.Write(update.Bytes());

        const std::uint16_t status = AwaitLayoutAnswer(server, bytesPerPixel, update);
        if (status != 0) {
            std::fprintf(stderr, "set-desktop-layout: the server refused the layout (status %u)\n", status);
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "set-desktop-layout: %s\n", error.what());
        return 1;
    }
}
