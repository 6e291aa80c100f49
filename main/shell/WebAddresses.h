#pragma once
// The web addresses of the build (CMake cache strings TAVO_WEBSITE_URL, TAVO_AUTHOR_URL and
// TAVO_VIDEO1_URL .. TAVO_VIDEO4_URL, empty by default). A command or link whose address is empty
// is disabled.
#ifndef TAVO_WEBSITE_URL
#define TAVO_WEBSITE_URL ""
#endif
#ifndef TAVO_AUTHOR_URL
#define TAVO_AUTHOR_URL ""
#endif
#ifndef TAVO_VIDEO1_URL
#define TAVO_VIDEO1_URL ""
#endif
#ifndef TAVO_VIDEO2_URL
#define TAVO_VIDEO2_URL ""
#endif
#ifndef TAVO_VIDEO3_URL
#define TAVO_VIDEO3_URL ""
#endif
#ifndef TAVO_VIDEO4_URL
#define TAVO_VIDEO4_URL ""
#endif

// The project's web page (command "TAVO Website").
inline constexpr const char* TavoWebSiteAddress = TAVO_WEBSITE_URL;
// The author's "about" page (command "Author's Website").
inline constexpr const char* AuthorWebSiteAddress = TAVO_AUTHOR_URL;
// The four video clips of the welcome window: the station influence test, the focal mechanism in
// general, semi-automatic picking of P onsets, and an introduction to the spectral module.
inline constexpr const char* VideoAddresses[4] = {TAVO_VIDEO1_URL, TAVO_VIDEO2_URL, TAVO_VIDEO3_URL, TAVO_VIDEO4_URL};
