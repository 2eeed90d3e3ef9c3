// Stands in for a game client the room starts. Beside itself it reads
// <its name>.script and appends to <its name>.record: first its command line,
// its working folder and the text of c:\param.txt ("-" when there is
// none); then, having connected to the port of its command line (its two
// bytes swapped back) and registered for the room with type 901, it plays
// the script and records every package it gets as "recv TYPE HEX".
//
// Script lines: "send HEX" (a whole package), "wait TYPE" (until such a
// package came; 10 s at most), "sleep MS", "hold MS" (receive until the
// lobby closes or MS pass), "exit CODE". Without a script it holds 10 s.
// For the relay's benchmark: "direct PORT USER" opens a connection of its
// own to a room server beside the lobby's (entering as the user); "bare
// PORT USER" one through a bare relay of its own (two threads passing the
// bytes on with blocking recv and send, no window: the least a relay in
// between costs); "bench BLOCKS ROUNDS BATCH" then times game packages over
// them in turn: after a warm-up, BLOCKS blocks of ROUNDS round trips one
// after another and one batch of BATCH packages sent at once and echoed,
// the connections taking turns to go first. It records, per block and path
// (lobby, direct, bare relay: 0 without one), the round trips' median in
// microseconds and the batch's packages per second (0 when a batch was
// cut), not the packages.
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

FILE* g_record = nullptr;
SOCKET g_socket = INVALID_SOCKET;
bool g_closed = false;
bool g_quiet = false;  // benchmarks record no packages

void Record(const std::string& line)
{
    fprintf(g_record, "%s\n", line.c_str());
    fflush(g_record);
}

std::string Hex(const std::vector<unsigned char>& bytes)
{
    std::string text;
    char pair[3];
    for (unsigned char byte : bytes) {
        snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

std::vector<unsigned char> Bytes(const std::string& hex)
{
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return bytes;
}

bool ReceiveAll(unsigned char* into, int count)
{
    while (count > 0) {
        const int got = recv(g_socket, reinterpret_cast<char*>(into), count, 0);
        if (got <= 0)
            return false;
        into += got;
        count -= got;
    }
    return true;
}

// One package within the time; its type, 0 on timeout, -1 when closed.
int ReceiveOne(DWORD milliseconds)
{
    if (g_closed)
        return -1;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(g_socket, &readable);
    timeval wait = {static_cast<long>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000};
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0)
        return 0;
    std::vector<unsigned char> bytes(9);
    if (!ReceiveAll(bytes.data(), 9)) {
        g_closed = true;
        Record("closed");
        return -1;
    }
    uint32_t length = 0;
    int32_t type = 0;
    memcpy(&length, bytes.data(), 4);
    memcpy(&type, bytes.data() + 4, 4);
    if (length < 9 || length > (1u << 20) || (bytes.resize(length), !ReceiveAll(bytes.data() + 9, length - 9))) {
        g_closed = true;
        Record("closed");
        return -1;
    }
    if (!g_quiet)
        Record("recv " + std::to_string(type) + " " + Hex(bytes));
    return type;
}

bool WaitFor(int type, DWORD milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    for (DWORD now = GetTickCount(); static_cast<int32_t>(end - now) > 0; now = GetTickCount()) {
        const int got = ReceiveOne(end - now);
        if (got == type)
            return true;
        if (got < 0)
            return false;
    }
    return false;
}

void Send(const std::vector<unsigned char>& bytes)
{
    send(g_socket, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
}

std::string ParamFile()
{
    std::ifstream file("c:\\param.txt", std::ios::binary);
    if (!file)
        return "-";
    std::ostringstream text;
    text << file.rdbuf();
    std::string value = text.str();
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = '|';
    return value;
}

std::vector<unsigned char> Package(int32_t type, const std::vector<unsigned char>& body)
{
    std::vector<unsigned char> bytes(9 + body.size(), 0);
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    memcpy(bytes.data(), &length, 4);
    memcpy(bytes.data() + 4, &type, 4);
    std::copy(body.begin(), body.end(), bytes.begin() + 9);
    return bytes;
}

double Seconds()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

constexpr int32_t kBenchType = 1200;
SOCKET g_lobby = INVALID_SOCKET;
SOCKET g_direct = INVALID_SOCKET;
SOCKET g_bare = INVALID_SOCKET;

// Seconds of one round trip on the current socket; negative when none came.
double TimeRoundTrip(const std::vector<unsigned char>& game)
{
    const double start = Seconds();
    Send(game);
    return WaitFor(kBenchType, 10000) ? Seconds() - start : -1;
}

// Packages per second of one batch sent at once and echoed; 0 when cut.
double TimeBatch(const std::vector<unsigned char>& batch, int count)
{
    const double start = Seconds();
    Send(batch);
    int echoed = 0;
    while (echoed < count && WaitFor(kBenchType, 10000))
        ++echoed;
    return echoed == count ? count / (Seconds() - start) : 0;
}

double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

// The paths in turn, each going first in turn, so that the machine's load
// falls on all alike; each block records every path's figures, which the
// lobby's side sums up.
void Bench(int blocks, int rounds, int batchCount)
{
    if (g_direct == INVALID_SOCKET) {
        Record("bench without direct");
        return;
    }
    const std::vector<unsigned char> game = Package(kBenchType, std::vector<unsigned char>(16, 7));
    std::vector<unsigned char> batch;
    for (int i = 0; i < batchCount; ++i)
        batch.insert(batch.end(), game.begin(), game.end());
    g_lobby = g_socket;
    const SOCKET paths[3] = {g_lobby, g_direct, g_bare};
    const int count = g_bare == INVALID_SOCKET ? 2 : 3;
    g_quiet = true;
    for (int block = -1; block < blocks && !g_closed; ++block) {
        std::vector<double> trips[3];
        double rates[3] = {0, 0, 0};
        for (int turn = 0; turn < count; ++turn) {
            const int path = (block + turn + count) % count;
            g_socket = paths[path];
            // Block -1 warms the paths up and is not counted.
            for (int i = 0; i < rounds; ++i) {
                const double trip = TimeRoundTrip(game);
                if (trip >= 0)
                    trips[path].push_back(trip * 1e6);
            }
            rates[path] = TimeBatch(batch, batchCount);
        }
        if (block < 0 || trips[0].empty() || trips[1].empty())
            continue;
        char line[200];
        snprintf(line, sizeof line, "bench block %d rtt %.0f %.0f %.0f rate %.0f %.0f %.0f", block,
                 Median(trips[0]), Median(trips[1]), Median(trips[2]), rates[0], rates[1], rates[2]);
        Record(line);
    }
    g_socket = g_lobby;
    g_quiet = false;
}

SOCKET ConnectLoopback(int port)
{
    SOCKET connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        closesocket(connection);
        return INVALID_SOCKET;
    }
    return connection;
}

// A room server connection of its own beside the lobby's, entered as the
// user; INVALID_SOCKET (and a record line naming `what`) when that fails.
SOCKET EnterRoomServer(int port, int32_t user, const std::string& what)
{
    SOCKET server = ConnectLoopback(port);
    if (server == INVALID_SOCKET) {
        Record(what + " failed");
        return INVALID_SOCKET;
    }
    const SOCKET lobby = g_socket;
    g_socket = server;
    // Enter: user, account, key, version, address, site.
    std::vector<unsigned char> enter(4 + 2 + 4 + 4 + 2 + 4, 0);
    memcpy(enter.data(), &user, 4);
    Send(Package(1, enter));
    const bool entered = WaitFor(2, 10000);
    g_socket = lobby;
    if (entered)
        return server;
    Record(what + " refused");
    closesocket(server);
    return INVALID_SOCKET;
}

struct stBareHop
{
    SOCKET from, to;
};

// One direction of the bare relay: whatever arrives goes on at once.
DWORD WINAPI PassOn(void* parameter)
{
    const stBareHop hop = *static_cast<stBareHop*>(parameter);
    delete static_cast<stBareHop*>(parameter);
    char buffer[64 * 1024];
    for (int got; (got = recv(hop.from, buffer, sizeof buffer, 0)) > 0;)
        for (int sent = 0, now; sent < got; sent += now)
            if ((now = send(hop.to, buffer + sent, got - sent, 0)) <= 0)
                return 0;
    return 0;
}

// Our connection through the bare relay: a loopback connection accepted by
// this program, whose two threads join it to a room server connection.
SOCKET Bare(int port, int32_t user)
{
    SOCKET server = EnterRoomServer(port, user, "bare");
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    SOCKET ours = INVALID_SOCKET, accepted = INVALID_SOCKET;
    if (server != INVALID_SOCKET && bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(listener, 1) == 0 && getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
        (ours = ConnectLoopback(ntohs(address.sin_port))) != INVALID_SOCKET)
        accepted = accept(listener, nullptr, nullptr);
    closesocket(listener);
    if (accepted == INVALID_SOCKET) {
        for (SOCKET left : {server, ours})
            if (left != INVALID_SOCKET)
                closesocket(left);
        Record("bare failed");
        return INVALID_SOCKET;
    }
    // As the lobby's sockets: what is passed on leaves at once.
    const BOOL noDelay = TRUE;
    for (SOCKET hop : {accepted, server})
        setsockopt(hop, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
    CloseHandle(CreateThread(nullptr, 0, PassOn, new stBareHop{accepted, server}, 0, nullptr));
    CloseHandle(CreateThread(nullptr, 0, PassOn, new stBareHop{server, accepted}, 0, nullptr));
    return ours;
}

}  // namespace

int main()
{
    char self[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string base(self, length);
    base.resize(base.rfind('.'));
    g_record = fopen((base + ".record").c_str(), "a");
    if (!g_record)
        return 98;
    const char* line = GetCommandLineA();
    char folder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, folder);
    Record(std::string("cmd ") + line);
    Record(std::string("cwd ") + folder);
    Record("param " + ParamFile());

    // "ROOM;PORT" after the quoted program path.
    const char* parameters = strrchr(line, ' ');
    int room = 0, port = 0;
    if (!parameters || sscanf(parameters + 1, "%d;%d", &room, &port) != 2)
        return 97;
    port = ((port & 0xFF) << 8) | ((port >> 8) & 0xFF);

    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    g_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in lobby = {};
    lobby.sin_family = AF_INET;
    lobby.sin_port = htons(static_cast<u_short>(port));
    lobby.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(g_socket, reinterpret_cast<sockaddr*>(&lobby), sizeof lobby) != 0)
        return 96;
    std::vector<unsigned char> login(13, 0);
    const uint32_t loginLength = 13;
    const int32_t loginType = 901;
    memcpy(login.data(), &loginLength, 4);
    memcpy(login.data() + 4, &loginType, 4);
    memcpy(login.data() + 9, &room, 4);
    Send(login);
    Record("connected");

    std::ifstream script(base + ".script");
    std::string step;
    int exitCode = 0;
    bool any = false;
    while (std::getline(script, step)) {
        std::istringstream words(step);
        std::string verb, value;
        words >> verb >> value;
        any = true;
        if (verb == "send") {
            Send(Bytes(value));
        } else if (verb == "wait") {
            if (!WaitFor(atoi(value.c_str()), 10000))
                Record("missed " + value);
        } else if (verb == "sleep") {
            Sleep(static_cast<DWORD>(atoi(value.c_str())));
        } else if (verb == "hold") {
            WaitFor(-2, static_cast<DWORD>(atoi(value.c_str())));
        } else if (verb == "bench") {
            int rounds = 0, batch = 0;
            words >> rounds >> batch;
            Bench(atoi(value.c_str()), rounds, batch);
        } else if (verb == "direct" || verb == "bare") {
            std::string user;
            words >> user;
            const int port = atoi(value.c_str());
            if (verb == "direct")
                g_direct = EnterRoomServer(port, atoi(user.c_str()), "direct");
            else
                g_bare = Bare(port, atoi(user.c_str()));
        } else if (verb == "exit") {
            exitCode = atoi(value.c_str());
            break;
        }
    }
    if (!any)
        WaitFor(-2, 10000);
    Record("exit " + std::to_string(exitCode));
    closesocket(g_socket);
    if (g_direct != INVALID_SOCKET)
        closesocket(g_direct);
    if (g_bare != INVALID_SOCKET)
        closesocket(g_bare);
    fclose(g_record);
    return exitCode;
}
