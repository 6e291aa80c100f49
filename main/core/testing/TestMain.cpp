// main() of every test executable. Each process gets its own folder tree so that tests running
// in parallel under CTest never share settings, data, cache or temporary files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef TAVO_TESTING_WITH_QT
#include "main/core/testing/ModalDialogGuard.h"

#include <QApplication>
#endif

namespace {

std::filesystem::path MakePrivateRoot() {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    std::string tmpl = (base / "tavo-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        perror("mkdtemp");
        std::exit(2);
    }
    return tmpl;
}

void SetFolder(const char* AVariable, const std::filesystem::path& APath) {
    std::filesystem::create_directories(APath);
    setenv(AVariable, APath.c_str(), 1);
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path root = MakePrivateRoot();
    setenv("TAVO_TEST_ROOT", root.c_str(), 1);
    SetFolder("HOME", root / "home");
    SetFolder("XDG_CONFIG_HOME", root / "config");
    SetFolder("XDG_CACHE_HOME", root / "cache");
    SetFolder("XDG_DATA_HOME", root / "data");
    SetFolder("TAVO_HOME", root / "tavo-home");

    ::testing::InitGoogleTest(&argc, argv);
    int rc;
    {
#ifdef TAVO_TESTING_WITH_QT
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QApplication app(argc, argv);
        // A modal dialog no script answers fails its case instead of waiting for ever.
        Tavo::Testing::ModalDialogGuard guard(Tavo::Testing::ModalDialogGuard::DefaultLimitMs());
#endif
        rc = RUN_ALL_TESTS();
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return rc;
}
