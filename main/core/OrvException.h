#pragma once
// The in-house exception family. Every class of the library reports a failure by throwing one
// of these by value; catchers select on the subclass and read the message text.
// Compiled once into tavocore (default visibility), so a plug-in's throw is caught by type in the host.

namespace Orvanda {

class OrvException {
public:
    explicit OrvException(const char* AMessage);
    OrvException(const OrvException& AOther);
    OrvException& operator=(const OrvException&) = delete;
    virtual ~OrvException();

    // The message as the catcher reads it; never null after construction.
    const char* Message() const { return FMessage; }

    void SetMessage(const char* AMessage);
    void ClearMessage();
    static unsigned TextLength(const char* AText);

private:
    char* FMessage = nullptr;
};

#define TAVO_DECLARE_ORV_EXCEPTION(Name, DefaultText)                           \
    class Name : public OrvException {                                          \
    public:                                                                     \
        explicit Name(const char* AMessage = DefaultText) : OrvException(AMessage) {} \
    };

TAVO_DECLARE_ORV_EXCEPTION(OrvEWrongOperation, "Wrong operation")
TAVO_DECLARE_ORV_EXCEPTION(OrvEOutOfRange, "Out of range")
TAVO_DECLARE_ORV_EXCEPTION(OrvEOperationAborted, "Operation aborted")
TAVO_DECLARE_ORV_EXCEPTION(OrvEIOError, "Input / Output error")
TAVO_DECLARE_ORV_EXCEPTION(OrvEConversionError, "Conversion error")
TAVO_DECLARE_ORV_EXCEPTION(OrvEEmptyString, "Empty string")
TAVO_DECLARE_ORV_EXCEPTION(OrvENullPointer, "NULL Pointer")

#undef TAVO_DECLARE_ORV_EXCEPTION

} // namespace Orvanda
