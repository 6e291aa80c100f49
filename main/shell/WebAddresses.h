#pragma once
// The web addresses of the build (CMake cache strings TAVO_WEBSITE_URL and TAVO_AUTHOR_URL, empty
// by default). A command whose address is empty is disabled.
#ifndef TAVO_WEBSITE_URL
#define TAVO_WEBSITE_URL ""
#endif
#ifndef TAVO_AUTHOR_URL
#define TAVO_AUTHOR_URL ""
#endif

// The project's web page (command "TAVO Website").
inline constexpr const char* TavoWebSiteAddress = TAVO_WEBSITE_URL;
// The author's "about" page (command "Author's Website").
inline constexpr const char* AuthorWebSiteAddress = TAVO_AUTHOR_URL;
