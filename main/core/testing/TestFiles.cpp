#include "main/core/testing/TestFiles.h"

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Tavo::Testing {

std::filesystem::path TestRoot() {
    const char* root = std::getenv("TAVO_TEST_ROOT");
    if (!root) throw std::runtime_error("TAVO_TEST_ROOT is not set: link the tavotesting main");
    return root;
}

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    FPath = TestRoot() / ("scratch-" + std::to_string(++counter));
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directories(FPath);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
}

void WriteBytes(const std::string& AFile, const std::vector<std::uint8_t>& ABytes) {
    std::ofstream out(AFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(ABytes.data()), static_cast<std::streamsize>(ABytes.size()));
    if (!out) throw std::runtime_error("cannot write " + AFile);
}

void WriteText(const std::string& AFile, const std::string& AText) {
    WriteBytes(AFile, std::vector<std::uint8_t>(AText.begin(), AText.end()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& AFile) {
    std::ifstream in(AFile, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + AFile);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& AFile) {
    const auto bytes = ReadBytes(AFile);
    return std::string(bytes.begin(), bytes.end());
}

void WithFileSizeLimit(std::size_t ABytes, const std::function<void()>& AAction) {
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = ABytes;
    setrlimit(RLIMIT_FSIZE, &small);
    try {
        AAction();
    } catch (...) {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        throw;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

} // namespace Tavo::Testing
