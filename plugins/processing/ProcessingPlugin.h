#ifndef TAVO_PROCESSING_PLUGIN_H
#define TAVO_PROCESSING_PLUGIN_H
/* The processing plug-in interface: the one header a processing plug-in includes (C or C++).
 *
 * A processing plug-in is a shared library named "qpl_<name>.so", found in the program's bundled
 * plug-in folder (<program folder>/plugins) or in the user's plug-in folder (the user's copy wins
 * when both hold the same name). It exports four plain C functions:
 *
 *   uint32_t PluginTest(void)
 *       the interface version the plug-in was built for; the host keeps the module only when
 *       (version & 0xFFFFFF00) <= TAVO_PLUGIN_INTERFACE_VERSION (unsigned comparison);
 *   void PluginInformation(ProcPluginInformation* AInfo)
 *       fills the zero-filled block with the plug-in's name, menu caption and kind;
 *   void PluginExecute(SeismogramData ATable)
 *       runs the plug-in's menu command;
 *   void PluginPreferences(SeismogramData ATable, int32_t AMode)
 *       shows the plug-in's properties (mode 1) or its information page (mode 2).
 *
 * Every call runs on the host's main thread inside a menu click; windows a plug-in shows are modal.
 * Unless the user asked the host to keep plug-ins loaded (or the plug-in is a Seismograms-menu
 * command), the module is loaded for each call and released right after it: it must keep no
 * state, thread, timer or window of its own between calls.
 *
 * Types: integers are int32_t, booleans uint8_t (0 false, 1 true), numbers double, texts
 * zero-terminated UTF-8 (texts of the information block may also be Windows-1250).
 *
 * The service table (SeismogramData) is the plug-in's only road to the host: 256 function
 * pointers, passed by value, filled afresh for each call. A null slot must not be called; slots
 * that need a seismogram window are null when none was active at the start of the call. Slots
 * report failures by throwing exceptions of the host's Orvanda family (main/core/OrvException.h,
 * in the shared library tavocore); a plug-in written in C++ may catch them, and whatever leaves
 * the plug-in is caught by the host and shown in a warning naming the plug-in. A plug-in written
 * in C cannot catch them and must be built with -fexceptions so that they pass through it.
 * Output texts go into a buffer the plug-in passes with its capacity in bytes (terminating zero
 * included); a text that does not fit throws OrvEOutOfRange and leaves the buffer untouched.
 */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define TAVO_PLUGIN_STATIC_ASSERT(ACondition, AMessage) static_assert(ACondition, AMessage)
#define TAVO_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
extern "C" {
#else
#define TAVO_PLUGIN_STATIC_ASSERT(ACondition, AMessage) _Static_assert(ACondition, AMessage)
#define TAVO_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

/* ---- versions and names ------------------------------------------------------------------ */

/* The interface version of this host; a plug-in's version may exceed it in the lowest byte only. */
#define TAVO_PLUGIN_INTERFACE_VERSION 0x00040000u
/* The file-name pattern of processing plug-ins. */
#define TAVO_PLUGIN_FILE_PATTERN "qpl_*.so"

#define TAVO_PLUGIN_TEST_NAME "PluginTest"
#define TAVO_PLUGIN_INFORMATION_NAME "PluginInformation"
#define TAVO_PLUGIN_EXECUTE_NAME "PluginExecute"
#define TAVO_PLUGIN_PREFERENCES_NAME "PluginPreferences"

/* ---- the information block (795 bytes, no padding, little-endian) ------------------------- */

/* MenuKind: where the plug-in's command goes. Any other value: no menu items at all. */
#define TAVO_PLUGIN_MENU_FILE 2        /* File menu, enabled with or without a seismogram window */
#define TAVO_PLUGIN_MENU_SEISMOGRAMS 3 /* Seismograms menu, enabled with a seismogram window */

/* Flags bits. */
#define TAVO_PLUGIN_HAS_PROPERTIES 0x1  /* a "Properties: " item in the Plugins menu (mode 1) */
#define TAVO_PLUGIN_HAS_INFORMATION 0x2 /* an "Information: " item in the Help menu (mode 2) */

/* Preferences modes. */
#define TAVO_PLUGIN_SHOW_PROPERTIES 1
#define TAVO_PLUGIN_SHOW_INFORMATION 2

#pragma pack(push, 1)
typedef struct ProcPluginInformation {
    char Name[64];         /* plug-in name (preferences list, "Information: " item) */
    char Author[128];      /* author (preferences list) */
    char Description[512]; /* description (preferences list) */
    int32_t MajorVersion;
    int32_t MinorVersion;
    int32_t Release;
    char MenuCaption[64];  /* caption of the command's menu item */
    uint8_t MenuKind;      /* TAVO_PLUGIN_MENU_FILE or TAVO_PLUGIN_MENU_SEISMOGRAMS */
    int32_t Flags;         /* TAVO_PLUGIN_HAS_PROPERTIES | TAVO_PLUGIN_HAS_INFORMATION */
    uint8_t Reserved[10];  /* not read by the host */
} ProcPluginInformation;
#pragma pack(pop)

TAVO_PLUGIN_STATIC_ASSERT(sizeof(ProcPluginInformation) == 795, "information block size");
TAVO_PLUGIN_STATIC_ASSERT(offsetof(ProcPluginInformation, Author) == 64, "Author offset");
TAVO_PLUGIN_STATIC_ASSERT(offsetof(ProcPluginInformation, Description) == 192, "Description offset");
TAVO_PLUGIN_STATIC_ASSERT(offsetof(ProcPluginInformation, MajorVersion) == 704, "MajorVersion offset");
TAVO_PLUGIN_STATIC_ASSERT(offsetof(ProcPluginInformation, MinorVersion) == 708, "MinorVersion offset");
TAVO_PLUGIN_STATIC_ASSERT(offsetof(ProcPluginInformation, Release) == 712, "Release offset");
TAVO_PLUGIN_STATIC_ASSERT(offsetof(ProcPluginInformation, MenuCaption) == 716, "MenuCaption offset");
TAVO_PLUGIN_STATIC_ASSERT(offsetof(ProcPluginInformation, MenuKind) == 780, "MenuKind offset");
TAVO_PLUGIN_STATIC_ASSERT(offsetof(ProcPluginInformation, Flags) == 781, "Flags offset");
TAVO_PLUGIN_STATIC_ASSERT(offsetof(ProcPluginInformation, Reserved) == 785, "Reserved offset");

/* ---- values the service slots take ------------------------------------------------------- */

/* A channel number that stands for the channel shown in the seismogram window. Other numbers
 * are the recording's channel numbers; the network configuration knows channel c as c + 1. */
#define TAVO_SHOWN_CHANNEL 0x7FFFFFFF

/* Trace codes (slot GetChannelBuffer takes one, CopySelection a sum of the selection codes). */
#define TAVO_TRACE_TIME 1                 /* time axis, seconds */
#define TAVO_TRACE_PROCESSED 2            /* processed trace (also any unlisted code) */
#define TAVO_TRACE_INTEGRATED 4           /* integrated trace */
#define TAVO_TRACE_SELECTION_TIME 8       /* the same three over the selected window */
#define TAVO_TRACE_SELECTION_PROCESSED 16
#define TAVO_TRACE_SELECTION_INTEGRATED 32

/* Component codes (slot GetChannelComponentCode). */
#define TAVO_COMPONENT_NONE 0x00
#define TAVO_COMPONENT_NS 0x01
#define TAVO_COMPONENT_EW 0x02
#define TAVO_COMPONENT_HORIZONTAL 0x03
#define TAVO_COMPONENT_VERTICAL 0x04
#define TAVO_COMPONENT_RADIAL 0x08
#define TAVO_COMPONENT_SV 0x10
#define TAVO_COMPONENT_SH 0x20
#define TAVO_COMPONENT_TRANSVERSE 0x30

/* Program information items (slot GetProgramInfo); any other item gives an empty text. */
#define TAVO_INFO_MAJOR_VERSION 1
#define TAVO_INFO_MINOR_VERSION 2
#define TAVO_INFO_RELEASE 3
#define TAVO_INFO_ARCHITECTURE 4
#define TAVO_INFO_LANGUAGE 5
#define TAVO_INFO_VERSION_TEXT 6
#define TAVO_INFO_OUTPUT_FOLDER 7
#define TAVO_INFO_INPUT_FOLDER 8
#define TAVO_INFO_PROGRAM_FOLDER 9
#define TAVO_INFO_NETWORK_FOLDER 10
#define TAVO_INFO_TEMPORARY_FOLDER 11

/* ---- the service slots ---------------------------------------------------------------------
 * "window": set only when a seismogram window was active at the start of the call; each call
 * checks again that it still is (OrvEWrongOperation "Seismogram window handle is not
 * available.") and then checks its channel (OrvEOutOfRange "Channel number if out of range."). */

/*  0 */ typedef void* (*GetApplicationHandleSlot)(void);              /* the host's QApplication */
/*  1 */ typedef void (*GetProgramInfoSlot)(uint8_t AItem, char* OBuffer, int32_t ACapacity);
/*  2 */ typedef void (*SelectFirstChannelSlot)(void);                 /* window */
/*  3 */ typedef void (*SelectLastChannelSlot)(void);                  /* window */
/*  4 */ typedef void (*SelectNextChannelSlot)(void);                  /* window */
/*  5 */ typedef void (*SelectPreviousChannelSlot)(void);              /* window */
/*  6 */ typedef double* (*GetChannelBufferSlot)(int32_t ATraceCode);  /* window; the document's array */
/*  7 */ typedef int32_t (*GetSignalLengthSlot)(void);                 /* window */
/*  8 */ typedef int32_t (*GetCurrentChannelSlot)(void);               /* window */
/*  9 */ typedef uint8_t (*IsSelectionAvailableSlot)(void);            /* window */
/* 10 */ typedef int32_t (*GetSelectionLengthSlot)(void);              /* window; 0 when lengths differ */
/* 11 */ typedef void (*SetMarkerSlot)(const char* AName, double ATime, int32_t AChannel); /* window */
/* 12 */ typedef void (*GetCurrentMarkerSlot)(char* OBuffer, int32_t ACapacity);
/* 13 */ typedef void (*ShowWarningMessageSlot)(const char* AText);
/* 14 */ typedef void (*ShowInformationMessageSlot)(const char* AText);
/* 15 */ typedef uint8_t (*AskQuestionSlot)(const char* AText);
/* 16 */ typedef void (*ShowProgressWindowSlot)(const char* ACaption, const char* ATitle, const char* AInfo,
                                               uint8_t ACancelEnabled, int32_t AMin, int32_t AMax);
/* 17 */ typedef uint8_t (*IsProgressCancelledSlot)(void);
/* 18 */ typedef void (*HideProgressWindowSlot)(void);
/* 19 */ typedef void (*SetProgressTextsSlot)(const char* AInfo, const char* ATitle);
/* 20 */ typedef void (*SetProgressWindowPositionSlot)(int32_t APosition, const char* AInfo);
/* 21 */ typedef void (*CreateSimpleGraphSlot)(const double* AX, const double* AY, int32_t ACount, int32_t AColor,
                                              uint8_t ALogX, uint8_t ALogY, const char* ATitle,
                                              const char* ALeftCaption, const char* ABottomCaption,
                                              const char* ACaption); /* AColor: 0x00BBGGRR */
/* 22 */ typedef uint8_t (*CopySelectionSlot)(int32_t ATraceCodes);   /* window */
/* 23 */ typedef int32_t (*GetPluginIntegerSlot)(const char* AName, int32_t ADefault);
/* 24 */ typedef double (*GetPluginFloatSlot)(const char* AName, double ADefault);
/* 25 */ typedef void (*GetPluginStringSlot)(const char* AName, const char* ADefault, char* OBuffer,
                                            int32_t ACapacity);
/* 26 */ typedef uint8_t (*SetPluginIntegerSlot)(const char* AName, int32_t AValue);
/* 27 */ typedef uint8_t (*SetPluginFloatSlot)(const char* AName, double AValue);
/* 28 */ typedef uint8_t (*SetPluginStringSlot)(const char* AName, const char* AValue);
/* 29 */ typedef uint8_t (*GetPluginBoolSlot)(const char* AName, uint8_t ADefault);
/* 30 */ typedef uint8_t (*SetPluginBoolSlot)(const char* AName, uint8_t AValue);
/* 31 */ typedef int32_t (*ShowOpenDialogSlot)(const char* ATitle, const char* AInitialFolder, const char* AFilter,
                                             const char* ADefaultExt, int32_t AFilterIndex, const char* AFileName,
                                             char* OOutputFilename, int32_t ACapacity); /* 1 chosen, 0 cancelled */
/* 32 */ typedef ShowOpenDialogSlot ShowSaveDialogSlot;
/* 33 */ typedef void (*CreateMatrixGraphSlot)(const double* AData, int32_t AWidth, int32_t AHeight,
                                              const char* AColorMap, const char* ATitle, const char* ALeftCaption,
                                              const char* ABottomCaption, const char* ACaption);
/* 34 */ typedef void (*GoToChannelSlot)(int32_t AChannel);            /* window */
/* 35 */ typedef int32_t (*GetStationXSlot)(int32_t AChannel);         /* window */
/* 36 */ typedef GetStationXSlot GetStationYSlot;                      /* window */
/* 37 */ typedef GetStationXSlot GetStationZSlot;                      /* window */
/* 38 */ typedef void (*GetStationXYZSlot)(int32_t* OX, int32_t* OY, int32_t* OZ, int32_t AChannel); /* window */
/* 39 */ typedef uint8_t (*GetChannelComponentCodeSlot)(int32_t AChannel); /* window */
/* 40 */ typedef void (*GetChannelNameSlot)(char* OName, int32_t ACapacity, int32_t AChannel); /* window */
/* 41 */ typedef int32_t (*GetChannelSamplingRateSlot)(int32_t AChannel);  /* window */
/* 42 */ typedef int32_t (*GetChannelDistanceSlot)(int32_t AChannel);      /* window */
/* 43 */ typedef double (*GetChannelAzimuthSlot)(int32_t AChannel);        /* window; degrees in [0, 360) */
/* 44 */ typedef int32_t (*GetLastChannelSlot)(void);                      /* window */
/* 45 */ typedef int32_t (*GetFirstChannelSlot)(void);                     /* window */

/* A reserved slot: always null. */
typedef void (*ReservedSlot)(void);

#define TAVO_PLUGIN_SLOT_COUNT 256
#define TAVO_PLUGIN_DEFINED_SLOTS 46

/* The service table: TAVO_PLUGIN_SLOT_COUNT function pointers; slot n is the n-th member. */
typedef struct SeismogramData {
    GetApplicationHandleSlot GetApplicationHandle;
    GetProgramInfoSlot GetProgramInfo;
    SelectFirstChannelSlot SelectFirstChannel;
    SelectLastChannelSlot SelectLastChannel;
    SelectNextChannelSlot SelectNextChannel;
    SelectPreviousChannelSlot SelectPreviousChannel;
    GetChannelBufferSlot GetChannelBuffer;
    GetSignalLengthSlot GetSignalLength;
    GetCurrentChannelSlot GetCurrentChannel;
    IsSelectionAvailableSlot IsSelectionAvailable;
    GetSelectionLengthSlot GetSelectionLength;
    SetMarkerSlot SetMarker;
    GetCurrentMarkerSlot GetCurrentMarker;
    ShowWarningMessageSlot ShowWarningMessage;
    ShowInformationMessageSlot ShowInformationMessage;
    AskQuestionSlot AskQuestion;
    ShowProgressWindowSlot ShowProgressWindow;
    IsProgressCancelledSlot IsProgressCancelled;
    HideProgressWindowSlot HideProgressWindow;
    SetProgressTextsSlot SetProgressTexts;
    SetProgressWindowPositionSlot SetProgressWindowPosition;
    CreateSimpleGraphSlot CreateSimpleGraph;
    CopySelectionSlot CopySelection;
    GetPluginIntegerSlot GetPluginInteger;
    GetPluginFloatSlot GetPluginFloat;
    GetPluginStringSlot GetPluginString;
    SetPluginIntegerSlot SetPluginInteger;
    SetPluginFloatSlot SetPluginFloat;
    SetPluginStringSlot SetPluginString;
    GetPluginBoolSlot GetPluginBool;
    SetPluginBoolSlot SetPluginBool;
    ShowOpenDialogSlot ShowOpenDialog;
    ShowSaveDialogSlot ShowSaveDialog;
    CreateMatrixGraphSlot CreateMatrixGraph;
    GoToChannelSlot GoToChannel;
    GetStationXSlot GetStationX;
    GetStationYSlot GetStationY;
    GetStationZSlot GetStationZ;
    GetStationXYZSlot GetStationXYZ;
    GetChannelComponentCodeSlot GetChannelComponentCode;
    GetChannelNameSlot GetChannelName;
    GetChannelSamplingRateSlot GetChannelSamplingRate;
    GetChannelDistanceSlot GetChannelDistance;
    GetChannelAzimuthSlot GetChannelAzimuth;
    GetLastChannelSlot GetLastChannel;
    GetFirstChannelSlot GetFirstChannel;
    ReservedSlot Reserved[TAVO_PLUGIN_SLOT_COUNT - TAVO_PLUGIN_DEFINED_SLOTS];
} SeismogramData;

TAVO_PLUGIN_STATIC_ASSERT(sizeof(SeismogramData) == TAVO_PLUGIN_SLOT_COUNT * sizeof(ReservedSlot),
                          "the service table holds 256 slots");
TAVO_PLUGIN_STATIC_ASSERT(offsetof(SeismogramData, GetCurrentMarker) == 12 * sizeof(ReservedSlot), "slot 12");
TAVO_PLUGIN_STATIC_ASSERT(offsetof(SeismogramData, CreateMatrixGraph) == 33 * sizeof(ReservedSlot), "slot 33");
TAVO_PLUGIN_STATIC_ASSERT(offsetof(SeismogramData, GetFirstChannel) == 45 * sizeof(ReservedSlot), "slot 45");
TAVO_PLUGIN_STATIC_ASSERT(offsetof(SeismogramData, Reserved) == TAVO_PLUGIN_DEFINED_SLOTS * sizeof(ReservedSlot),
                          "reserved slots follow slot 45");

/* ---- the four exports ---------------------------------------------------------------------- */

typedef uint32_t (*PluginTestFunction)(void);
typedef void (*PluginInformationFunction)(ProcPluginInformation* AInfo);
typedef void (*PluginExecuteFunction)(SeismogramData ATable);
typedef void (*PluginPreferencesFunction)(SeismogramData ATable, int32_t AMode);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TAVO_PROCESSING_PLUGIN_H */
