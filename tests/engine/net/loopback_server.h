#pragma once
// An HTTP(S) server on 127.0.0.1 and a free port, run on its own thread for
// the length of a test. Handlers that must hang (time-outs) wait on Held()
// until the server is torn down, so teardown never waits long.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace nettest {

// A self-signed certificate and its key, made fresh for a test.
struct TestCertificate {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;

    // subjectAltName is in OpenSSL's form, e.g. "IP:127.0.0.1".
    explicit TestCertificate(const std::string& subjectAltName) {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("loopback test"), -1, -1,
                                   0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, subjectAltName.c_str()},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(cert, key, EVP_sha256());
    }
    ~TestCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    // Writes the certificate as PEM (it is its own authority).
    bool WritePem(const std::string& path) const {
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (!f) return false;
        bool ok = PEM_write_X509(f, cert) == 1;
        std::fclose(f);
        return ok;
    }
};

class LoopbackServer {
public:
    // Plain HTTP.
    LoopbackServer() : server_(std::make_unique<httplib::Server>()) {}
    // HTTPS with the given certificate.
    explicit LoopbackServer(const TestCertificate& certificate)
        : server_(std::make_unique<httplib::SSLServer>(certificate.cert, certificate.key)) {}

    ~LoopbackServer() {
        held_ = false;
        // A stop before the thread began listening does nothing, and the thread
        // would then listen for ever: stop only a running server.
        if (thread_.joinable()) AwaitRunning();
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }

    httplib::Server& operator*() { return *server_; }
    httplib::Server* operator->() { return server_.get(); }

    // Binds and starts serving; returns the base address ("http://127.0.0.1:PORT").
    std::string Start() {
        // One request per connection, so a kept-alive socket never delays teardown.
        server_->set_keep_alive_max_count(1);
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        AwaitRunning();
        bool tls = dynamic_cast<httplib::SSLServer*>(server_.get()) != nullptr;
        return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
    }

    int port() const { return port_; }

    // Waits (for at most the given time) until the server is torn down.
    void Hold(std::chrono::milliseconds most) const {
        auto end = std::chrono::steady_clock::now() + most;
        while (held_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

private:
    void AwaitRunning() const {
        for (int i = 0; i < 5000 && !server_->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> held_{true};
};

// A port on 127.0.0.1 that nothing listens on: bound once, then released.
inline int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace nettest
