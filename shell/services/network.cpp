// The engine's network service. It starts and stops with the engine; nothing in the game opens a connection,
// and no listening socket is ever made, so accepting always fails.
#include <cstdlib>
#include <cstring>

#include "platform/net.hpp"
#include "platform/text.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"
#include "shell/services/engine_services.hpp"

namespace GameNetwork {
namespace {

// Keeps connections in a linked list and turns socket events into calls to the callbacks. OnSocket
// finds the record for a socket, notes the error text, then updates the record's flags, sends its
// waiting data, or closes and removes it. AddConnection puts copies into the list and
// RemoveConnection frees them, with count kept in step. Socket errors leave their message in one
// shared buffer, which error_buffer hands out. Initialize has to run before the list is used, and
// CloseAll empties it.
struct ErrorEntry {
    int code;
    const char* text;
};

// The codes are WinSock error numbers and have gaps, so ErrorText searches the rows instead of
// indexing by code.
constexpr ErrorEntry kErrorTexts[] = {
    {10000, "エラーは発生していない"},
    {10004, "呼び出しが割り込みで中断された"},
    {10009, "ファイルハンドルが正しくない"},
    {10013, "アクセスが許可されていない"},
    {10014, "アドレスが正しくない"},
    {10022, "引数が正しくない"},
    {10024, "開いているソケットが多すぎる"},
    {10035, "操作はブロッキングされる"},
    {10036, "ブロッキング操作の実行中である"},
    {10037, "操作は既に実行中である"},
    {10038, "ソケットではないものに対する操作である"},
    {10039, "送り先のアドレスが必要である"},
    {10040, "メッセージが長すぎる"},
    {10041, "ソケットに合わない種類のプロトコルである"},
    {10042, "プロトコルのオプションが正しくない"},
    {10043, "プロトコルがサポートされていない"},
    {10044, "ソケットの種類がサポートされていない"},
    {10045, "操作がサポートされていない"},
    {10046, "プロトコルファミリがサポートされていない"},
    {10047, "アドレスファミリがサポートされていない"},
    {10048, "アドレスは既に使用中である"},
    {10049, "要求されたアドレスは使えない"},
    {10050, "ネットワークが停止している"},
    {10051, "ネットワークに届かない"},
    {10052, "接続が中断された"},
    {10053, "接続が中断された"},
    {10054, "接続が相手側からリセットされた"},
    {10055, "バッファが足りない"},
    {10056, "ソケットは既に接続されている"},
    {10057, "ソケットは接続されていない"},
    {10058, "ソケットは既にシャットダウンされている"},
    {10059, "参照が多すぎる"},
    {10060, "接続要求がタイムアウトした"},
    {10061, "接続が拒否された"},
    {10062, "名前を解決できない"},
    {10063, "名前が長すぎる"},
    {10064, "ホストが停止している"},
    {10065, "ホストへの経路がない"},
    {10066, "ディレクトリが空ではない"},
    {10067, "プロセスが多すぎる"},
    {10068, "ユーザーが多すぎる"},
    {10069, "ディスクの割り当てを超えた"},
    {10070, "ハンドルが古くなっている"},
    {10071, "項目はリモートにある"},
    {10091, "ネットワークシステムの準備ができていない"},
    {10092, "このバージョンはサポートされていない"},
    {10093, "WinSockシステムが初期化されていない"},
    {10101, "相手側が切断を始めた"},
    {10102, "これ以上の結果はない"},
    {10103, "呼び出しが取り消された"},
    {10104, "手続きの表が正しくない"},
    {10105, "サービスの提供元が正しくない"},
    {10106, "サービスの提供元の初期化に失敗した"},
    {10107, "システムの呼び出しに失敗した"},
    {10108, "サービスが見つからない"},
    {10109, "クラスの種類が見つからない"},
    {10111, "検索が取り消された"},
    {10112, "問い合わせが拒否された"},
    {11001, "ホストが見つからない"},
    {11002, "ホストが見つからない（再試行してください）"},
    {11003, "回復できないエラーが起きた"},
    {11004, "要求されたタイプのデータレコードが見つからない"},
};
// Codes 10052 and 10053 carry the same text. The check counts rows, so adding or removing one
// means changing the 62 as well.
static_assert(sizeof(kErrorTexts) / sizeof(kErrorTexts[0]) == 62, "62 codes with 61 texts: two codes share one");

char error_text_buffer[1024];
int client_sock = -1;
bool client_open = false;
int listen_sock = -1; // never opened
bool listen_open = false;
CONNECTION* connections = nullptr;
int count = 0;
// Static storage, so cb_close can still read the record after the listed one is freed. The next
// close event overwrites it.
CONNECTION last_closed;
void (*cb_read)(CONNECTION*) = nullptr;
void (*cb_write)(CONNECTION*) = nullptr;
void (*cb_accept)(CONNECTION*) = nullptr;
void (*cb_close)(CONNECTION*) = nullptr;

CONNECTION* find(int sock) {
    for (CONNECTION* c = connections; c; c = c->next)
        if (c->sock == sock) return c;
    return nullptr;
}

// Ends sending first, then reads and discards until net_recv gives 0 or an error. Closing a TCP
// socket with unread data can reset the connection, and the peer may then lose the last bytes sent
// to it.
void graceful_close(int sock) {
    if (sock < 0) return;
    plat::net_shutdown_send(sock);
    char drain[64];
    while (plat::net_recv(sock, drain, sizeof(drain)) > 0) {}
    plat::net_shutdown_both(sock);
    plat::net_close(sock);
}

void free_pending(CONNECTION* c) {
    std::free(c->pending);
    c->pending = nullptr;
    c->pending_size = 0;
}

// cap must be at least 1, because cap - 1 would wrap round at 0. Longer text is cut: with cap 64,
// a 70-byte string gives 63 bytes and a zero at dst[63].
void copy_text(char* dst, size_t cap, const std::string& s) {
    size_t n = s.size() < cap - 1 ? s.size() : cap - 1;
    std::memcpy(dst, s.data(), n);
    dst[n] = 0;
}

} // namespace

// Drops the list head without freeing the records, so a restart needs CloseAll first.
bool Initialize() {
    std::memset(error_text_buffer, 0, sizeof(error_text_buffer));
    connections = nullptr;
    count = 0;
    listen_sock = -1;
    listen_open = false;
    Reset();
    return true;
}

// Only forgets the client socket. CloseClient closes an open one before it calls this.
void Reset() {
    client_sock = -1;
    client_open = false;
}

// A null out just asks whether the name resolves. On failure out is left untouched and the reason
// is in the error buffer.
bool ResolveHost(const char* host, HOST_INFO* out) {
    plat::NetHost h;
    int err = 0;
    if (!plat::net_resolve(host, &h, &err)) {
        ErrorText(err);
        return false;
    }
    if (!out) return true;
    // Leaves unused alias and address slots as empty strings, and first_address as zeros when no
    // dotted address can be read.
    std::memset(out, 0, sizeof(*out));
    copy_text(out->name, sizeof(out->name), h.name);
    for (size_t i = 0; i < h.aliases.size() && i < 16; ++i) copy_text(out->aliases[i], 256, h.aliases[i]);
    for (size_t i = 0; i < h.addresses.size() && i < 16; ++i) copy_text(out->addresses[i], 64, h.addresses[i]);
    out->addr_type = 2; // IPv4
    out->addr_length = 4;
    if (!h.addresses.empty()) {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (std::sscanf(h.addresses[0].c_str(), "%u.%u.%u.%u", &a, &b, &c, &d) == 4) {
            out->first_address[0] = static_cast<uint8_t>(a);
            out->first_address[1] = static_cast<uint8_t>(b);
            out->first_address[2] = static_cast<uint8_t>(c);
            out->first_address[3] = static_cast<uint8_t>(d);
        }
    }
    return true;
}

void OnSocket(uintptr_t sock, intptr_t event) {
    CONNECTION* c = find(static_cast<int>(sock));
    if (!c) return;
    // The upper 16 bits of event hold the error and the lower 16 the event code: 0x27460001 gives
    // error 0x2746 = 10054 and code 1. An error of 0 has no row in the table, so the previous text
    // stays.
    ErrorText(static_cast<int>((event >> 16) & 0xFFFF));
    switch (event & 0xFFFF) {
    case kEventRead:
        c->readable = 1;
        if (cb_read) cb_read(c);
        break;
    case kEventWrite:
        c->writable = 1;
        if (c->pending)
            Send(c->pending, static_cast<int>(c->pending_size), c->sock);
        else if (cb_write)
            cb_write(c);
        break;
    case kEventAccept:
        if (Accept() && cb_accept) cb_accept(c);
        break;
    case kEventClose: {
        // RemoveConnection frees c, so the copy has to be made before it. The copy's pending is
        // nulled because that block is freed along with the record.
        last_closed = *c;
        last_closed.next = nullptr;
        last_closed.pending = nullptr;
        graceful_close(c->sock);
        RemoveConnection(c);
        if (cb_close) cb_close(&last_closed);
        break;
    }
    default:
        break;
    }
}

bool Accept() {
    if (!listen_open || listen_sock < 0) {
        ErrorText(plat::kNetErrNotSocket);
        return false;
    }
    return false;
}

// Returns the bytes sent, 0 for an unknown or unwritable socket, -1 on a send error and -2 when
// the line is cut. Both failures return before free_pending, so waiting data stays with the
// record.
int Send(const void* data, int length, int sock) {
    CONNECTION* c = find(sock);
    if (!c || !c->writable) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    int sent = 0;
    int result;
    for (;;) {
        if (sent >= length) {
            result = sent;
            break;
        }
        int err = 0;
        int n = plat::net_send(sock, p + sent, length - sent, &err);
        if (n < 0 && err == plat::kNetErrWouldBlock) {
            // Blocks further sends on this socket until OnSocket sees a write event and sets the
            // flag again.
            c->writable = 0;
            result = sent;
            break;
        }
        if (n < 0) {
            ErrorText(err);
            return -1;
        }
        if (n == 0) {
            std::strcpy(error_text_buffer, "回線は切断されました");
            return -2;
        }
        sent += n;
    }
    free_pending(c);
    return result;
}

// The copy is shallow, so the list takes over record.pending, which must come from malloc because
// free_pending uses std::free. If memory runs out, nothing is added and count stays as it was.
void AddConnection(const CONNECTION& record) {
    auto* c = static_cast<CONNECTION*>(std::malloc(sizeof(CONNECTION)));
    if (!c) return;
    *c = record;
    c->next = nullptr;
    CONNECTION** tail = &connections;
    while (*tail) tail = &(*tail)->next;
    *tail = c;
    ++count;
}

// Walks the links rather than the records, so the head needs no special case. A pointer that is
// not in the list is neither read nor freed.
void RemoveConnection(CONNECTION* record) {
    for (CONNECTION** p = &connections; *p; p = &(*p)->next) {
        if (*p != record) continue;
        *p = record->next;
        free_pending(record);
        std::free(record);
        --count;
        return;
    }
}

void CloseClient() {
    if (client_open) graceful_close(client_sock);
    Reset();
}

// Each pass removes the head, which moves connections on until it is null. cb_close is not called
// for these.
void CloseAll() {
    while (connections) {
        graceful_close(connections->sock);
        RemoveConnection(connections);
    }
    if (listen_open) graceful_close(listen_sock);
    listen_sock = -1;
    listen_open = false;
}

// An unknown code keeps the earlier message. strncpy stops one byte short of the end, so the zero
// set there by Initialize still ends the text.
void ErrorText(int code) {
    for (const ErrorEntry& e : kErrorTexts) {
        if (e.code != code) continue;
        std::strncpy(error_text_buffer, e.text, sizeof(error_text_buffer) - 1);
        return;
    }
}

const char* error_buffer() {
    return error_text_buffer;
}
int connection_count() {
    return count;
}
void Cleanup() {}

// Replaces all four together. A null pointer turns off that notification.
void set_callbacks(void (*on_read)(CONNECTION*), void (*on_write)(CONNECTION*), void (*on_accept)(CONNECTION*),
                   void (*on_close)(CONNECTION*)) {
    cb_read = on_read;
    cb_write = on_write;
    cb_accept = on_accept;
    cb_close = on_close;
}

} // namespace GameNetwork
