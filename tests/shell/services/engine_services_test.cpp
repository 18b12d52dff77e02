// The engine services: the engine generator's seeding, the network error texts, the input-method text and the
// micro threads.
#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "shell/services/engine_services.hpp"

namespace {

TEST(SeedRandom, StandardInitialisation) {
    SeedRandom(5489);
    const uint32_t* mt = mt_state();
    EXPECT_EQ(mt[0], 5489u);
    EXPECT_EQ(mt[1], 1812433253u * (5489u ^ (5489u >> 30)) + 1u);
    EXPECT_EQ(mt[623], 79981964u);
    EXPECT_EQ(mt_index(), 624);
}

TEST(GameNetwork, ErrorTextsAndNoListeningSocket) {
    ASSERT_TRUE(GameNetwork::Initialize());
    struct Case {
        int code;
        const char* text;
    } cases[] = {{10000, "エラーは発生していない"},     {10035, "操作はブロッキングされる"},
                 {10048, "アドレスは既に使用中である"}, {10060, "接続要求がタイムアウトした"},
                 {10061, "接続が拒否された"},           {10093, "WinSockシステムが初期化されていない"},
                 {11001, "ホストが見つからない"},       {11004, "要求されたタイプのデータレコードが見つからない"}};
    for (const Case& c : cases) {
        GameNetwork::ErrorText(c.code);
        EXPECT_STREQ(GameNetwork::error_buffer(), c.text) << c.code;
    }
    GameNetwork::ErrorText(10052);
    std::string shared = GameNetwork::error_buffer();
    GameNetwork::ErrorText(10053);
    EXPECT_EQ(shared, GameNetwork::error_buffer());
    GameNetwork::ErrorText(12345); // unknown: unchanged
    EXPECT_EQ(shared, GameNetwork::error_buffer());

    EXPECT_FALSE(GameNetwork::Accept());
    EXPECT_EQ(GameNetwork::Send("x", 1, 99), 0);        // unknown socket
    GameNetwork::OnSocket(99, GameNetwork::kEventRead); // ignored
    EXPECT_EQ(GameNetwork::connection_count(), 0);
    GameNetwork::HOST_INFO host;
    ASSERT_TRUE(GameNetwork::ResolveHost("127.0.0.1", &host));
    EXPECT_STREQ(host.addresses[0], "127.0.0.1");
    EXPECT_EQ(host.first_address[0], 127);
    GameNetwork::CloseAll();
    GameNetwork::CloseClient();
}

GameNetwork::CONNECTION* closed_seen = nullptr;
int closed_sock = -1;

TEST(GameNetwork, SendAndCloseOnAConnectedRecord) {
    ASSERT_TRUE(GameNetwork::Initialize());
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    GameNetwork::CONNECTION rec{};
    rec.sock = pair[0];
    GameNetwork::AddConnection(rec);
    EXPECT_EQ(GameNetwork::connection_count(), 1);

    EXPECT_EQ(GameNetwork::Send("hello", 5, pair[0]), 0); // not writable until the write event
    GameNetwork::OnSocket(static_cast<uintptr_t>(pair[0]), GameNetwork::kEventWrite);
    EXPECT_EQ(GameNetwork::Send("hello", 5, pair[0]), 5);
    char got[8] = {};
    ASSERT_EQ(read(pair[1], got, sizeof(got)), 5);
    EXPECT_STREQ(got, "hello");

    GameNetwork::set_callbacks(nullptr, nullptr, nullptr, [](GameNetwork::CONNECTION* c) {
        closed_seen = c;
        closed_sock = c->sock;
    });
    close(pair[1]);
    GameNetwork::OnSocket(static_cast<uintptr_t>(pair[0]), GameNetwork::kEventClose);
    EXPECT_EQ(GameNetwork::connection_count(), 0);
    EXPECT_NE(closed_seen, nullptr);
    EXPECT_EQ(closed_sock, pair[0]); // the callback sees the record of the closed connection
    GameNetwork::set_callbacks(nullptr, nullptr, nullptr, nullptr);
}

std::string fep_text() {
    return std::string(FEP::text(), static_cast<size_t>(FEP::length()));
}

void type(const std::string& bytes) {
    for (unsigned char c : bytes) FEP::OnChar(c);
}

TEST(Fep, PairsBackspaceAndTheCarriageReturn) {
    FEP::Initialize(nullptr);
    type("ab\x01");
    EXPECT_EQ(fep_text(), "ab");
    type("ゲ"); // two bytes, the first a lead byte
    EXPECT_EQ(fep_text(), "abゲ");
    type("\x08");
    EXPECT_EQ(fep_text(), "ab");
    type("\x83\x5C\x08"); // a double-byte character whose second byte is a backslash
    EXPECT_EQ(fep_text(), "ab");
    type("\x0D"
         "c");
    EXPECT_EQ(fep_text(), "ab\x0D"
                          "c"); // the return waits and is stored with the next character
    type("\x08\x08\x08\x08");
    EXPECT_EQ(fep_text(), "");
}

TEST(Fep, TheBufferIsNeverOverrun) {
    FEP::Initialize(nullptr);
    type(std::string(FEP::kTextLimit - 1, 'x'));
    type("ゲ"); // would need two bytes where one is left
    EXPECT_EQ(FEP::length(), FEP::kTextLimit - 1);
    type("y");
    EXPECT_EQ(FEP::length(), FEP::kTextLimit);
    type("z");
    EXPECT_EQ(FEP::length(), FEP::kTextLimit);
    FEP::Release();
}

int counter = 0;
int ended = -1;

void counting() {
    for (;;) {
        ++counter;
        MicroThread::Switch();
    }
}

void short_lived() {
    ++counter;
}

TEST(MicroThread, TurnsEndsAndQuitReadiness) {
    ASSERT_TRUE(MicroThread::Initialize());
    MicroThread::StartMain();
    EXPECT_TRUE(MicroThread::IsQuitReady());
    counter = 0;
    int slot = MicroThread::Create(counting, [](int code) { ended = code; });
    ASSERT_EQ(slot, 0);
    EXPECT_FALSE(MicroThread::IsQuitReady());
    for (int i = 0; i < 3; ++i) MicroThread::Switch();
    EXPECT_EQ(counter, 3);
    MicroThread::Exit(); // the thread runs once more, sees that it must end, and ends
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(MicroThread::IsQuitReady());

    MicroThread::Create(short_lived, nullptr); // a thread whose function returns is ended by the main thread
    MicroThread::Switch();
    EXPECT_EQ(counter, 5);
    EXPECT_TRUE(MicroThread::IsQuitReady());
    MicroThread::Release();
}

} // namespace
