// The update client's reading of what a server sends: listing lines, remote names, the choice of
// newer files, the descriptions file and the size texts.
#include "main/core/helpers/Versions.h"
#include "main/shell/update/UpdateClient.h"
#include "main/shell/update/UpdateNames.h"

#include <gtest/gtest.h>

using namespace Tavo;
using namespace std::string_literals;

// Each line is tried as MLSD first and then as LIST, as a mixed listing would be. MLSD facts may
// come in any order and in any letter case, a trailing CR is dropped, and the size must be a plain
// non-negative number. LIST lines accept a missing group, names with double blanks and an ACL "+";
// a symbolic link is not a file and its name stops before " -> "; an unknown month, a size that is
// not a number, or a missing name refuses the line.
TEST(UpdateNames, ListingLinesInBothForms) {
    struct Case {
        const char* Line;
        bool Parses;
        const char* Name;
        bool IsFile;
        std::uint64_t Size;
    };
    const Case cases[] = {
        {"type=file;size=2047;modify=20240101120000; asc2sig2-1.0.4-x86-en.so", true, "asc2sig2-1.0.4-x86-en.so", true, 2047},
        {"Type=FILE;Size=12; name with blanks.txt\r", true, "name with blanks.txt", true, 12},
        {"type=dir;modify=20240101120000; 4.0.x", true, "4.0.x", false, 0},
        {"type=cdir; .", true, ".", false, 0},
        {"modify=20240101120000;perm=r;size=5;type=file;unique=801g1; a", true, "a", true, 5},
        {"type=file;size=-5; a", false, "", false, 0},
        {"type=file;size=5 a", false, "", false, 0},
        {"size=5; no-type", false, "", false, 0},
        {"-rw-r--r--   1 owner group   2047 Jan 01 12:00 asc2sig2-1.0.4-x86-en.so", true, "asc2sig2-1.0.4-x86-en.so", true, 2047},
        {"-rw-r--r--   1 owner   2047 Dec 31  2023 two  blanks", true, "two  blanks", true, 2047},
        {"drwxr-xr-x   2 root root 4096 Dec 17 06:40 4.0.x", true, "4.0.x", false, 4096},
        {"lrwxrwxrwx   1 root root 7 Dec 17 06:40 link2sig-1.0.0-x86-en.so -> target", true, "link2sig-1.0.0-x86-en.so", false, 7},
        {"-rw-r--r--+  1 owner group 10 Feb 29 2024 acl", true, "acl", true, 10},
        {"-rw-r--r-- 1 owner group 10 Foo 29 2024 bad-month", false, "", false, 0},
        {"-rw-r--r-- 1 owner group ten Jan 29 2024 bad-size", false, "", false, 0},
        {"-rw-r--r-- 1 owner group 10 Jan 29 2024", false, "", false, 0},
        {"garbage", false, "", false, 0},
        {"\x01\x02\xff binary", false, "", false, 0},
    };
    for (const Case& c : cases) {
        std::optional<RemoteEntry> entry = ParseMlsdLine(c.Line);
        if (!entry) entry = ParseListLine(c.Line);
        ASSERT_EQ(entry.has_value(), c.Parses) << c.Line;
        if (!entry) continue;
        EXPECT_EQ(entry->Name, c.Name) << c.Line;
        EXPECT_EQ(entry->IsFile, c.IsFile) << c.Line;
        EXPECT_EQ(entry->Size, c.Size) << c.Line;
    }

    std::vector<RemoteEntry> entries;
    std::string bad;
    // "total 8" and the empty line are skipped, and both forms may appear in one listing, so only
    // x and y become entries.
    EXPECT_TRUE(ParseListing("total 8\r\n-rw-r--r-- 1 a b 1 Jan 01 12:00 x\r\n\r\ntype=file;size=2; y\n", entries, bad));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].Name, "y");
    // One line that is neither form fails the whole listing and is handed back in bad.
    EXPECT_FALSE(ParseListing("type=file;size=2; y\r\nnot a listing line\r\n", entries, bad));
    EXPECT_EQ(bad, "not a listing line");
}

// A name may hold blanks, a leading dot or ".." inside it; it may not be empty, "." or "..", hold
// a slash, a backslash or a control character, or be 256 characters long.
TEST(UpdateNames, OnlyPlainFileNamesBecomeLocalPaths) {
    for (const char* name : {"asc2sig2-1.0.4-x86-en.so", "a b", ".hidden", "x..y"})
        EXPECT_TRUE(IsPlainPrintableFileName(name)) << name;
    for (const char* name : {"", ".", "..", "../../evil2sig1-9.9.9-x86-en.so", "sub/x", "a\\b", "tab\there", "nl\n"})
        EXPECT_FALSE(IsPlainPrintableFileName(name)) << name;
    EXPECT_FALSE(IsPlainPrintableFileName(std::string(256, 'a')));
    // Each control character becomes one blank, so CR LF give two blanks and ESC one.
    EXPECT_EQ(PrintableText("a\r\nb\x1b"), "a  b ");
    // Long text is cut: 300 characters come back as 203.
    EXPECT_EQ(PrintableText(std::string(300, 'x')).size(), 203u);
}

// Installed are asc2sig2 1.0.3 and qpl_aramis 0.9.9; the comments on the cases give the reason for
// each refused file.
TEST(UpdateNames, NewerFilesAreTheOnesOffered) {
    const std::vector<PluginFiles> installed = {{"asc2sig2", 1, 0, 3}, {"qpl_aramis", 0, 9, 9}};
    struct Case {
        const char* Name;
        bool Offered;
    };
    const Case cases[] = {
        {"asc2sig2-1.0.4-x86-en.so", true},
        {"asc2sig2-1.0.3-x86-en.so", false},
        {"asc2sig2-1.0.2-x86-en.so", false},
        {"ASC2SIG2-1.0.1-x86-en.so", true},   // another letter case counts as not installed
        {"asc2sig2-1.0.5-x86-pl.so", false},  // another language
        {"emag2sig2-0.0.1-x86-en.so", true},  // not installed
        {"qpl_aramis-0.9.9-x86-en.so", false},
        {"qpl_aramis-1.0.0-x86-en.so", true},
        {"TAVO-3.9.3-x86-en.deb", false},     // this build
        {"TAVO-3.9.4-amd64-en.deb", false},   // not the program's architecture code
        {"TAVO-3.9.4-x86-en.deb", true},
        {"TAVO_qpl-3.9.4-x86-en.so", false},  // an installer must be of kind 3
    };
    for (const Case& c : cases) {
        const ModuleFileInfo info = ParseModuleFileName(c.Name);
        // The name is parsed first; IsNewerFile then takes its parts together with the program's
        // language "en" and the installed list.
        EXPECT_EQ(IsNewerFile(c.Name, info.BaseName, info.Major, info.Minor, info.Release, info.Language, info.Kind,
                              "en", installed),
                  c.Offered)
            << c.Name;
    }
}

// A bare CR ends a line just as LF or CR LF does. The description is the text inside the first
// "@en{" ... "}" on the first line starting with the caption, matched regardless of letter case; a
// line with no closing brace, or with no "@en{", gives an empty description.
TEST(UpdateNames, DescriptionsOfRows) {
    const std::vector<std::string> lines = DescriptionLines(
        "old-mac @en{Ends with a bare CR}\r"
        "asc2sig2 @pl{Czytnik ASCII} @en{Reader of ASCII recordings} more\r\n"
        "emag2sig2 without a description\r\n"
        "qsf2sig2 @en{never closed\n"
        "mbi2sig2 @en no brace}\n"
        "\xff\xfe\x00\x01 binary @en{\x01odd\x02}\n"
        "qpl_aramis @en{Polish \xb9\xea}\n"s);
    struct Case {
        const char* Caption;
        const char* Description;
    };
    const Case cases[] = {
        {"old-mac", "Ends with a bare CR"},
        {"ASC2SIG2", "Reader of ASCII recordings"}, // a line of its own after the bare CR
        {"emag2sig2", ""},  // the first line holding the caption has no description
        {"qsf2sig2", ""},   // no closing brace
        {"mbi2sig2", ""},   // no "@en{"
        {"binary", " odd "},
        {"qpl_aramis", "Polish \xc4\x85\xc4\x99"}, // Windows-1250 read as such
        {"unknown", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DescriptionFor(lines, c.Caption), c.Description) << c.Caption;
    // No lines at all gives an empty description rather than an error.
    EXPECT_EQ(DescriptionFor({}, "asc2sig2"), "");
}

TEST(UpdateNames, SizesAndDigestTexts) {
    // Sizes are cut down to whole kilobytes before the ".0" is added: 2047 / 1024 = 1.999 gives
    // "1.0kB", and 1023 gives "0.0kB".
    EXPECT_EQ(SizeText(2047), "1.0kB");
    EXPECT_EQ(SizeText(1023), "0.0kB");
    EXPECT_EQ(SizeText(5 * 1024 + 1), "5.0kB");
    // Only exactly 32 lower-case hex digits count as a digest; upper case, an empty text and 31
    // digits do not.
    EXPECT_TRUE(IsDigestText("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_FALSE(IsDigestText("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_FALSE(IsDigestText(""));
    EXPECT_FALSE(IsDigestText("d41d8cd98f00b204e9800998ecf8427"));
}

// A host is a name or a bracketed IPv6 address, with blanks around it trimmed and port 21 when
// none is given; a port must be 1 to 65535 digits-only, and a scheme, a blank, a slash or an "@"
// makes the setting unusable.
TEST(UpdateNames, HostSettingsAndAddresses) {
    struct Case {
        const char* Host;
        bool Usable;
        const char* Url; // of the folder "/www/ftp/tavo"
    };
    const Case cases[] = {
        {"ftp.example.org", true, "ftp://ftp.example.org:21/%2fwww/ftp/tavo/"},
        {" ftp.example.org:2121 ", true, "ftp://ftp.example.org:2121/%2fwww/ftp/tavo/"},
        {"[::1]:2121", true, "ftp://[::1]:2121/%2fwww/ftp/tavo/"},
        {"", false, ""},
        {"ftp.example.org:", false, ""},
        {"ftp.example.org:0", false, ""},
        {"ftp.example.org:65536", false, ""},
        {"ftp.example.org:21x", false, ""},
        {"ftp://ftp.example.org", false, ""},
        {"a b", false, ""},
        {"host/path", false, ""},
        {"user@host", false, ""},
    };
    for (const Case& c : cases) {
        UpdateClient client;
        EXPECT_EQ(client.ConfigureConnection({c.Host, "u", "p", "/www/ftp/tavo", ""}, {}, "en", "/tmp/x"), c.Usable)
            << c.Host;
        if (c.Usable) {
            // The leading slash of the folder is encoded as %2f, so the path starts at the
            // server's root; true adds the trailing slash of a folder.
            EXPECT_EQ(client.RemoteUrl("/www/ftp/tavo", true), c.Url) << c.Host;
        }
    }
    // Segments are percent-encoded: nothing in a name can add a folder, a query or a dot segment.
    UpdateClient client;
    ASSERT_TRUE(client.ConfigureConnection({"h", "u", "p", "/f", ""}, {}, "en", "/tmp/x"));
    // Blank, "#", "?" and "%" are encoded, so none of them can start a query or a fragment or form
    // a new escape.
    EXPECT_EQ(client.RemoteUrl("/f/a b#c?d%e.so", false), "ftp://h:21/%2ff/a%20b%23c%3fd%25e.so");
    // A ".." segment becomes %2e%2e, so it is sent as a name and cannot climb a folder.
    EXPECT_EQ(client.RemoteUrl("f/../x", false), "ftp://h:21/f/%2e%2e/x");
    EXPECT_EQ(client.RemoteUrl("", true), "ftp://h:21/");
}
