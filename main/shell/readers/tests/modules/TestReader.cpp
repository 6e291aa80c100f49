// A reader plug-in for the host's tests, built in variants (see CMakeLists.txt). It reads nothing:
// GetPlugIn writes its name and the sample file name it was given to the log, then fails the way
// its variant says. READER_NO_GETPLUGIN leaves GetPlugIn out.
#include "plugins/readers/common/ReaderPlugin.h"

#include <stdexcept>

// The variants: name, masks, and how GetPlugIn fails (1 an Orvanda exception, 2 an int, 3 a
// standard exception).
#if READER_VARIANT == 1
#define READER_NAME "Family"
#define READER_MASKS "*.tst"
#define READER_FAILURE 1
#elif READER_VARIANT == 2
#define READER_NAME "Second"
#define READER_MASKS "*.tst;*.two"
#define READER_FAILURE 1
#elif READER_VARIANT == 3
#define READER_NAME "Spaced"
#define READER_MASKS "*.mbx ;*.mby; *.mbz"
#define READER_FAILURE 1
#elif READER_VARIANT == 4
#define READER_NAME "Int"
#define READER_MASKS "*.int"
#define READER_FAILURE 2
#elif READER_VARIANT == 5
#define READER_NAME "Std"
#define READER_MASKS "*.std"
#define READER_FAILURE 3
#else
#define READER_NAME "Half"
#define READER_MASKS "*.tst"
#define READER_NO_GETPLUGIN
#endif

extern "C" __attribute__((visibility("default"))) void RegisterPlugIn(Tavo::OrvPluginInfo* AInfo) {
    if (!AInfo) return;
    AInfo->Name = READER_NAME;
    AInfo->Description = "Test reader " READER_NAME;
    AInfo->MajorVersion = 2;
    AInfo->MinorVersion = 7;
    AInfo->Release = 11;
    AInfo->FileMasks = READER_MASKS;
    AInfo->FilterDescription = "Test files " READER_NAME;
}

#ifndef READER_NO_GETPLUGIN
extern "C" __attribute__((visibility("default"))) Tavo::signalprocessing* GetPlugIn(const char* AFileName,
                                                                                    const char* ATempFileName,
                                                                                    Tavo::LogList* ALog,
                                                                                    const char* /*ACommandLine*/) {
    if (ALog) {
        ALog->push_back(std::string("Reader ") + READER_NAME + " reads " + AFileName);
        ALog->push_back(std::string("Sample file ") + ATempFileName);
        ALog->push_back("ERROR: " READER_NAME " cannot read it");
    }
#if READER_FAILURE == 1
    throw Orvanda::OrvEIOError(READER_NAME "::Read(): Unexpected end of file.");
#elif READER_FAILURE == 2
    throw 7;
#else
    throw std::runtime_error(READER_NAME " ran out of memory");
#endif
}
#endif
