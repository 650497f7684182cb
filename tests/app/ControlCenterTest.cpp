// The game against a loopback control center: one GET at start-up, the gift's alert, OK by the
// Return key, the coins in the saved wallet; the return from pause asks again and the used
// message is not granted twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/storage/SqlitePreferences.h"
#include "platform/Encryptor.h"
#include "support/FloeRun.h"
#include "support/NetTest.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Larkspire::Encryptor;

constexpr const char* kKey = "floe-test-key-16";

// Reads the coin count from the saved wallet, a flat array of alternating ids and counts. A wallet
// without a coin entry gives -1, which can't be mistaken for a balance of 0.
int Coins(const fs::path& data) {
    auto prefs = engine::SqlitePreferences::Open(data / "preferences.db");
    const auto wallet = nlohmann::json::parse(prefs->GetString("wallet_inventory", "[]"));
    for (size_t i = 0; i + 1 < wallet.size(); i += 2)
        if (wallet[i] == "coin") return wallet[i + 1].get<int>();
    return -1;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    // Moving on by one character also counts overlapping matches: "aa" occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(ControlCenterApp, ALoopbackGiftReachesTheWalletOnce) {
    // The handler below decrypts and encrypts in this process, so the key is set here as well as
    // in the settings file the game reads.
    Encryptor::SetProtocolKey(std::string(kKey));
    support::TempDir dir("floe-cc");
    support::TestCertificates certs;
    // The game is pointed at this file through caBundle, so that it can verify the loopback
    // server's test certificate.
    certs.WriteCaPem(dir / "ca.pem");
    support::LoopbackServer<httplib::SSLServer> server(certs.server(), certs.serverKey());
    std::mutex mutex;
    std::vector<std::string> heard;
    // Bit 29 of the level keeps the debug lines in the log.
    const nlohmann::json reply = {{"userLv", 536870912 + 5},
                                  {"message",
                                   {{{"idx", "gift1"},
                                     {"title", "A+gift"},
                                     {"desc", "Thank+you"},
                                     {"item", "coin"},
                                     {"amount", "100"}}}}};
    server.server.Get("/api/v1/profile", [&](const httplib::Request& req, httplib::Response& res) {
        // Requests are handled on the server's side while the test thread waits for the game, so
        // heard is shared and guarded by the mutex.
        std::lock_guard lock(mutex);
        heard.push_back(Encryptor::Decrypt(req.get_param_value("data")));
        // Every request gets the same reply, so the one after the pause offers gift1 again and
        // puts the single grant to the test.
        res.set_content(Encryptor::Encrypt(reply.dump()), "text/plain");
    });
    server.Start();

    const fs::path data = dir / "data";
    fs::create_directories(data / "settings");
    // Written at run time because the port is asked of the server object.
    std::ofstream(data / "settings" / "ControlCenter.json") << nlohmann::json{
        {"host", "127.0.0.1"},
        {"port", server.port()},
        {"protocolKey", kKey},
        {"caBundle", (dir / "ca.pem").string()},
        {"timeoutSeconds", 20}}.dump();
    std::ofstream(dir / "script.txt")
        << "1 wait SystemAlert/Positive\n+10 key Return\n+60 pause\n+20 resume\n";
    const support::FloeRun run = support::RunFloe(
        dir.Path(), data,
        "--headless --realtime --frames 900 --script '" + (dir / "script.txt").string() + "'");
    server.Stop();
    // The key is shared by the whole process, so it is cleared before the first ASSERT, which
    // would leave the test early and keep it set for later ones.
    Encryptor::SetProtocolKey(std::nullopt);
    ASSERT_EQ(run.code, 0) << run.err;

    const std::string log = run.out + run.err;
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(heard.size(), 2u) << "one GET at start-up, one at the return from pause";
        EXPECT_EQ(heard[0].rfind("protocolVer=2.1&appId=floe&UUID=", 0), 0u) << heard[0];
        // The pause must not change the parameters, so the UUID has to stay the same too.
        EXPECT_EQ(heard[1], heard[0]);
    }
    EXPECT_EQ(Occurrences(log, "ControlCenter.ShowMessage - gift1"), 1u) << log;
    EXPECT_EQ(Occurrences(log, "ControlCenter.UseMessage - gift1"), 1u);
    // Together with the two counts above, this shows the repeated gift arriving and being turned
    // away, not merely missing.
    EXPECT_EQ(Occurrences(log, "ControlCenter.ValidateMessage already use message - gift1"), 1u);
    EXPECT_EQ(Occurrences(log, "wallet.Gain : coin  count:100"), 1u);
    EXPECT_EQ(log.find("UUID="), std::string::npos) << "the parameters never reach the log";
    // The shipped catalogue starts a wallet with 500 coins.
    EXPECT_EQ(Coins(data), 600);
}

}  // namespace
